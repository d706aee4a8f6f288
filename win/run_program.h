// The whole main-window program, in the toolkit of its build: program.cpp
// (Qt) or program_windows.cpp (the Windows API).
#pragma once

#include "win/window_build.h"

namespace stintor::win {

// The exit code: 0, or 1 after a start-up failure.
int RunProgram(const WindowBuild& build, int& argc, char** argv);

}  // namespace stintor::win
