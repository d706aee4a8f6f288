# Suites of the menu-screen program stinta_b: its flows in process with
# scripted keys, and the real program run headless.
add_library(stintor_dos_test_support STATIC dos_weekend.cpp)
target_link_libraries(stintor_dos_test_support PUBLIC stintor_test_support)
target_compile_definitions(stintor_dos_test_support PRIVATE
  STINTOR_SIM_PROGRAM="${test_drive}$<TARGET_FILE:stintor_sim>")
add_dependencies(stintor_dos_test_support stintor_sim)
if(WIN32)
  add_dependencies(stintor_dos_test_support stintor_season_sim)
  target_compile_definitions(stintor_dos_test_support PRIVATE
    STINTOR_WEEKEND_START_FILE="${test_drive}$<TARGET_FILE:stintor_season_sim>")
endif()

stintor_add_test(dos_menu_tests dos_menu_tests.cpp LIBS stintor_dos_test_support stintor_dos)
target_compile_definitions(dos_menu_tests PRIVATE
  STINTOR_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screens")

stintor_add_test(dos_messages_tests dos_messages_tests.cpp LIBS stintor_dos_text)

# The kill loop: each program killed at random moments of a weekend, then
# run again (scripts/kill-loop for a longer run). Under wine it kills
# stinta_b.exe, whose start file there is the season tests' one.
stintor_add_test(kill_loop_tests kill_loop_tests.cpp LIBS stintor_dos_test_support)
add_dependencies(kill_loop_tests stinta_b stintor_sim stintor_report)
# The sanitizer build runs each program several times slower, and wine
# takes a good part of a second for each process start: fewer kills keep a
# shard well inside its timeout there.
if(STINTOR_SANITIZE)
  set(kills_per_shard 15)
elseif(WIN32)
  set(kills_per_shard 20)
else()
  set(kills_per_shard 60)
endif()
target_compile_definitions(kill_loop_tests PRIVATE
  STINTA_B_PROGRAM="${test_drive}$<TARGET_FILE:stinta_b>"
  STINTOR_SIM_PROGRAM="${test_drive}$<TARGET_FILE:stintor_sim>"
  STINTOR_REPORT_PROGRAM="${test_drive}$<TARGET_FILE:stintor_report>"
  STINTOR_KILLS_PER_SHARD=${kills_per_shard})
if(STINTOR_BUILD_WIN AND NOT WIN32)
  add_dependencies(kill_loop_tests stintorw stintorb)
  target_compile_definitions(kill_loop_tests PRIVATE
    STINTORW_PROGRAM="$<TARGET_FILE:stintorw>"
    STINTORB_PROGRAM="$<TARGET_FILE:stintorb>")
endif()

# On Windows the window of the Windows API, under wine on a virtual X
# server of the test's own (its tests skip, saying why, where none starts),
# in a wine prefix with wine's own display drivers. One at a time: each
# finds the window by its class.
if(WIN32)
  stintor_add_test(dos_window_tests dos_window_tests.cpp LIBS stintor_dos_test_support stintor_gfx
    gdi32 user32 PROPERTIES RUN_SERIAL TRUE
    RUN_WITH ${CMAKE_CURRENT_SOURCE_DIR}/support/with-x-server)
  stintor_add_test(dos_no_display_tests dos_window_tests.cpp LIBS stintor_dos_test_support
    stintor_gfx gdi32 user32 PROPERTIES RUN_SERIAL TRUE
    RUN_WITH ${CMAKE_CURRENT_SOURCE_DIR}/support/with-x-server --none)
  target_compile_definitions(dos_no_display_tests PRIVATE STINTOR_WITHOUT_DISPLAY)
  foreach(suite dos_window_tests dos_no_display_tests)
    add_dependencies(${suite} stinta_b)
    target_compile_definitions(${suite} PRIVATE
      STINTA_B_PROGRAM="${test_drive}$<TARGET_FILE:stinta_b>")
  endforeach()
endif()

# The program run headless (on Linux its window through SDL2 too).
stintor_add_test(dos_program_tests dos_program_tests.cpp LIBS stintor_dos_test_support)
add_dependencies(dos_program_tests stinta_b)
target_compile_definitions(dos_program_tests PRIVATE
  STINTA_B_PROGRAM="${test_drive}$<TARGET_FILE:stinta_b>"
  STINTOR_TEST_OUTPUT_DIR="${test_drive}${CMAKE_CURRENT_BINARY_DIR}/screens")
