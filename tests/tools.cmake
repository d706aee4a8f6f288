# The stand-in sim and the demo generator, run as the programs they are.
stintor_add_test(tools_tests tools_tests.cpp)
target_compile_definitions(tools_tests PRIVATE
  STINTOR_SIM_PATH="${test_drive}$<TARGET_FILE:stintor_sim>"
  STINTOR_DEMO_PATH="${test_drive}$<TARGET_FILE:stintor_demo>")
add_dependencies(tools_tests stintor_sim stintor_demo)
