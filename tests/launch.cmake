# Sim launches and the race configuration patch.
stintor_add_test(launch_tests launch_tests.cpp LIBS stintor_win_text stintor_dos_text)
# The sessions of a race weekend over the launches, and where the season files lie.
stintor_add_test(session_tests session_tests.cpp)
stintor_add_test(weekend_tests weekend_tests.cpp)
