# Entry table, car files and the race folder install.
stintor_add_test(entry_table_tests entry_table_tests.cpp)
