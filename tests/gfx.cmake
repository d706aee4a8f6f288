# Suites of the menu-screen drawing layer and the DOS screen and dialogs.
# They draw through a scripted presenter and read the screens they write
# back through the system's own PNG decoder: libpng, or on Windows the
# Windows Imaging Component.
if(WIN32)
  set(png_reader ole32 windowscodecs)
else()
  find_package(PNG REQUIRED)
  set(png_reader PNG::PNG)
endif()

function(stintor_add_gfx_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE stintor_dos_screen stintor_gfx stintor_test_support
    ${png_reader} GTest::gtest_main)
  # Screens the suites draw are kept here for people to look at.
  target_compile_definitions(${name} PRIVATE
    STINTOR_TEST_OUTPUT_DIR="${test_drive}${CMAKE_CURRENT_BINARY_DIR}/screens")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

stintor_add_gfx_test(gfx_tests gfx_tests.cpp)
stintor_add_gfx_test(dos_screen_tests dos_screen_tests.cpp)
stintor_add_gfx_test(dos_dialog_tests dos_dialog_tests.cpp)

# Only the Linux build has SDL2 and libpng: its SDL window, and the Windows
# build's uncompressed PNG writer read back through libpng. The Windows
# window has a suite of its own (dos.cmake).
if(NOT WIN32)
  stintor_add_gfx_test(sdl_presenter_tests sdl_presenter_tests.cpp)
  target_link_libraries(sdl_presenter_tests PRIVATE PkgConfig::SDL2)

  add_executable(png_stored_tests png_stored_tests.cpp
    ${CMAKE_SOURCE_DIR}/platform/gfx/png_stored.cpp ${CMAKE_SOURCE_DIR}/platform/gfx/framebuffer.cpp)
  target_include_directories(png_stored_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(png_stored_tests PRIVATE stintor_test_support PNG::PNG GTest::gtest_main)
  gtest_discover_tests(png_stored_tests DISCOVERY_TIMEOUT 30)
endif()
