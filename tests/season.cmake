# A whole demo season through each kind of program that is built: the demo
# generator writes the workspace, the stand-in sim saves the results.
if(STINTOR_BUILD_WIN OR STINTOR_BUILD_DOS)
  stintor_add_test(season_tests season_tests.cpp LIBS stintor_sim_formats)
  target_compile_definitions(season_tests PRIVATE
    STINTOR_SEASON_SIM="${test_drive}$<TARGET_FILE:stintor_sim>"
    STINTOR_SEASON_DEMO="${test_drive}$<TARGET_FILE:stintor_demo>"
    STINTOR_REPORT_PROGRAM="${test_drive}$<TARGET_FILE:stintor_report>"
    STINTOR_PAGE_SCREENSHOT="${CMAKE_BINARY_DIR}/screenshots/season.png")
  add_dependencies(season_tests stintor_sim stintor_demo stintor_report)
  if(WIN32)
    add_executable(stintor_season_sim support/season_sim.cpp)
    target_link_libraries(stintor_season_sim PRIVATE stintor_host)
    add_dependencies(season_tests stintor_season_sim)
    target_compile_definitions(season_tests PRIVATE
      STINTOR_SEASON_START_FILE="${test_drive}$<TARGET_FILE:stintor_season_sim>")
  endif()
  # In process, with the Qt build's scripted user.
  if(STINTOR_BUILD_WIN AND NOT WIN32)
    target_link_libraries(season_tests PRIVATE stintor_win_test_support)
    target_compile_definitions(season_tests PRIVATE STINTOR_SEASON_STINTORW)
  endif()
  if(STINTOR_BUILD_DOS)
    target_compile_definitions(season_tests PRIVATE STINTOR_SEASON_STINTA_B="${test_drive}$<TARGET_FILE:stinta_b>")
    add_dependencies(season_tests stinta_b)
  endif()
endif()
