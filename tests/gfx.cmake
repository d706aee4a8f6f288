# Suites of the menu-screen drawing layer and the DOS screen and dialogs.
find_package(PNG REQUIRED)

function(stintor_add_gfx_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE stintor_dos_screen stintor_gfx PkgConfig::SDL2 PNG::PNG
    GTest::gtest_main)
  # Screens the suites draw are kept here for people to look at.
  target_compile_definitions(${name} PRIVATE
    STINTOR_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screens")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

stintor_add_gfx_test(gfx_tests gfx_tests.cpp)
stintor_add_gfx_test(dos_screen_tests dos_screen_tests.cpp)
stintor_add_gfx_test(dos_dialog_tests dos_dialog_tests.cpp)

# The Windows build's uncompressed PNG writer, built here on its own to be
# read back through libpng.
add_executable(png_stored_tests png_stored_tests.cpp ${CMAKE_SOURCE_DIR}/platform/gfx/png_stored.cpp
  ${CMAKE_SOURCE_DIR}/platform/gfx/framebuffer.cpp)
target_include_directories(png_stored_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(png_stored_tests PRIVATE stintor_test_support PNG::PNG GTest::gtest_main)
gtest_discover_tests(png_stored_tests DISCOVERY_TIMEOUT 30)
