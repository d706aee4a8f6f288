# The sim started through the real compatibility layers, wine and DOSBox.
# The scratch wine prefix is made once per test run by the wine_prefix
# fixture (wine's first start takes a while) and removed after the tests;
# they skip, saying why, where wine, DOSBox or the cross compiler is missing.
set(STINTOR_WINE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
add_test(NAME wine_prefix
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/make-wine-prefix ${STINTOR_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
add_test(NAME wine_prefix_removed
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/make-wine-prefix --remove ${STINTOR_WINE_PREFIX})
set_tests_properties(wine_prefix_removed PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)

stintor_add_test(compat_layers_tests compat_layers_tests.cpp
  LIBS stintor_win_test_support stintor_dos_test_support
  PROPERTIES FIXTURES_REQUIRED wine_prefix)
add_dependencies(compat_layers_tests stinta_b stintor_portable_sim)
target_compile_definitions(compat_layers_tests PRIVATE
  STINTA_B_PROGRAM="$<TARGET_FILE:stinta_b>"
  STINTOR_PORTABLE_SIM="$<TARGET_FILE:stintor_portable_sim>"
  STINTOR_WINE_PREFIX="${STINTOR_WINE_PREFIX}"
  STINTOR_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screens")
if(TARGET stintor_portable_sim_exe)
  add_dependencies(compat_layers_tests stintor_portable_sim_exe)
  target_compile_definitions(compat_layers_tests PRIVATE
    STINTOR_PORTABLE_SIM_WIN="$<TARGET_PROPERTY:stintor_portable_sim_exe,PROGRAM_FILE>")
endif()
