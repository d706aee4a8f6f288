# The season's folder: the settings file, the calendar and the next season.
stintor_add_test(settings_tests settings_tests.cpp)
stintor_add_test(calendar_tests calendar_tests.cpp)
stintor_add_test(new_season_tests new_season_tests.cpp)
