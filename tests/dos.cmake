# Suites of the menu-screen program stinta_b: its flows in process with
# scripted keys, and the real program run headless.
add_library(stintor_dos_test_support STATIC dos_weekend.cpp)
target_link_libraries(stintor_dos_test_support PUBLIC stintor_test_support)
target_compile_definitions(stintor_dos_test_support PRIVATE
  STINTOR_SIM_PROGRAM="$<TARGET_FILE:stintor_sim>")
add_dependencies(stintor_dos_test_support stintor_sim)

stintor_add_test(dos_program_tests dos_program_tests.cpp LIBS stintor_dos_test_support)
add_dependencies(dos_program_tests stinta_b)
target_compile_definitions(dos_program_tests PRIVATE
  STINTA_B_PROGRAM="$<TARGET_FILE:stinta_b>"
  STINTOR_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screens")

stintor_add_test(dos_menu_tests dos_menu_tests.cpp LIBS stintor_dos_test_support stintor_dos)
target_compile_definitions(dos_menu_tests PRIVATE
  STINTOR_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screens")

stintor_add_test(dos_messages_tests dos_messages_tests.cpp LIBS stintor_dos_text)
