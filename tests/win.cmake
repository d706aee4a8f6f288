# Suites of the main-window program: its message table, its window model, and
# the real window driven offscreen through race weekends with the stand-in sim.
stintor_add_test(win_messages_tests win_messages_tests.cpp LIBS stintor_win_text)
# The window's behaviour and form data, with no toolkit linked.
stintor_add_test(win_model_tests win_model_tests.cpp LIBS stintor_win_model)

# The Windows build's windows are read back from the real programs; they
# are driven whole through the demo season by scripts/compare-windows-season.
# The suites below drive the Qt build's widgets.
if(WIN32)
  stintor_add_test(win_form_windows_tests win_form_windows_tests.cpp LIBS stintor_win_ui)
  target_compile_definitions(win_form_windows_tests PRIVATE
    STINTORW_PROGRAM="${test_drive}$<TARGET_FILE:stintorw>"
    STINTORB_PROGRAM="${test_drive}$<TARGET_FILE:stintorb>"
    STINTOR_DEMO_PROGRAM="${test_drive}$<TARGET_FILE:stintor_demo>")
  add_dependencies(win_form_windows_tests stintorw stintorb stintor_demo)
  return()
endif()

add_library(stintor_win_test_support STATIC win_weekend.cpp)
target_link_libraries(stintor_win_test_support PUBLIC stintor_win_ui stintor_test_support)
target_include_directories(stintor_win_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(stintor_win_test_support PUBLIC
  STINTOR_SIM_PROGRAM="$<TARGET_FILE:stintor_sim>"
  STINTOR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots"
  STINTOR_ICON_THEME_DIR="${CMAKE_SOURCE_DIR}/packaging/icons/hicolor"
  STINTORW_PROGRAM="$<TARGET_FILE:stintorw>"
  STINTORB_PROGRAM="$<TARGET_FILE:stintorb>"
  STINTOR_DEMO_PROGRAM="$<TARGET_FILE:stintor_demo>")
add_dependencies(stintor_win_test_support stintor_sim stintor_demo stintorw stintorb)

foreach(suite win_platform_tests win_main_form_tests win_session_tests win_program_tests)
  stintor_add_test(${suite} ${suite}.cpp LIBS stintor_win_test_support)
endforeach()
