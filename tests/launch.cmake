# Sim launches and the race configuration patch.
stintor_add_test(launch_tests launch_tests.cpp LIBS stintor_win_text)
