# The desktop launcher through its cases, with scripted dialogs and fake
# programs; the desktop entries that start it.
add_test(NAME stintor_start_cases
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/stintor_start_tests.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:stintor_demo>)
set_tests_properties(stintor_start_cases PROPERTIES TIMEOUT 120)

# The package made from this build unpacks into a scratch root: Debian's
# checks accept it (lintian, desktop-file-validate, appstreamcli, man), its
# launcher writes the demo season and starts stinta_b in it, and what it
# installed plays a demo weekend headless.
if(STINTOR_BUILD_WIN AND STINTOR_BUILD_DOS AND NOT STINTOR_SANITIZE)
  set(check_dir ${CMAKE_BINARY_DIR}/package-check)
  add_test(NAME package_installs_and_plays_a_weekend
           COMMAND sh -c "rm -rf '${check_dir}' && cpack --config '${CMAKE_BINARY_DIR}/CPackConfig.cmake' -B '${check_dir}' > /dev/null && '${CMAKE_SOURCE_DIR}/scripts/check-package' '${check_dir}'/stintor_*.deb")
  set_tests_properties(package_installs_and_plays_a_weekend PROPERTIES TIMEOUT 300)
endif()
