# Faults that must lose nothing: full and read-only directories, a sim that
# crashes or is killed, car files that change, damaged files.
stintor_add_test(fault_tests fault_tests.cpp)
target_compile_definitions(fault_tests PRIVATE STINTOR_SIM_PROGRAM="$<TARGET_FILE:stintor_sim>")
add_dependencies(fault_tests stintor_sim)

# The journal and the start's claim against what outside hands could leave.
stintor_add_test(journal_tests journal_tests.cpp)

# The start's table: one case per state of the utility folder.
stintor_add_test(start_tests start_tests.cpp)
add_dependencies(start_tests stintor_portable_sim)
target_compile_definitions(start_tests PRIVATE
  STINTOR_PORTABLE_SIM="$<TARGET_FILE:stintor_portable_sim>")
