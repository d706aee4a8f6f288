# Entry table, car files and the race folder install.
stintor_add_test(entry_table_tests entry_table_tests.cpp)
stintor_add_test(race_folder_tests race_folder_tests.cpp LIBS stintor_win_text)
