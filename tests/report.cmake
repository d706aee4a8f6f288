# The page's HTML writer, the season page from the engine's rows, the
# season table's audit, and stintor_report run as the program it is.
stintor_add_test(html_writer_tests html_writer_tests.cpp)
stintor_add_test(season_page_tests season_page_tests.cpp)
stintor_add_test(season_view_tests season_view_tests.cpp)
stintor_add_test(standings_gaps_tests standings_gaps_tests.cpp)
stintor_add_test(season_export_tests season_export_tests.cpp)
stintor_add_test(season_replay_tests season_replay_tests.cpp)
stintor_add_test(kept_replay_tests kept_replay_tests.cpp)
stintor_add_test(code_page_tests code_page_tests.cpp)
stintor_add_test(table_audit_tests table_audit_tests.cpp LIBS stintor_report_program)
stintor_add_test(report_tests report_tests.cpp LIBS stintor_report_program)
target_compile_definitions(report_tests PRIVATE
  STINTOR_REPORT_PROGRAM="${test_drive}$<TARGET_FILE:stintor_report>")
add_dependencies(report_tests stintor_report)
