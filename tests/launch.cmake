# Sim launches and the race configuration patch.
stintor_add_test(launch_tests launch_tests.cpp LIBS stintor_win_text stintor_dos_text)
# The sessions of a race weekend over the launches, and where the season files lie.
stintor_add_test(session_tests session_tests.cpp)
stintor_add_test(weekend_tests weekend_tests.cpp)
# Links planted in the season and the sim folders, made on the disk.
stintor_add_test(planted_link_tests planted_link_tests.cpp)
# Their sim is the portable stand-in, a program of the target: on Linux run
# by a shell script, on Windows the start file itself.
foreach(suite launch_tests session_tests)
  add_dependencies(${suite} stintor_portable_sim)
  target_compile_definitions(${suite} PRIVATE
    STINTOR_PORTABLE_SIM="${test_drive}$<TARGET_FILE:stintor_portable_sim>")
endforeach()
