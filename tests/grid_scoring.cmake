# Suites of the starting grid, the race scoring and the season table.
stintor_add_test(qualifying_tests qualifying_tests.cpp LIBS stintor_win_text)
stintor_add_test(scoring_tests scoring_tests.cpp LIBS stintor_win_text)
stintor_add_test(corrections_tests corrections_tests.cpp)
stintor_add_test(season_table_tests season_table_tests.cpp LIBS stintor_win_text)
stintor_add_test(layouts_tests layouts_tests.cpp)
