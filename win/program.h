// The start of the main-window program and its message loop.
#pragma once

#include <memory>

#include "win/about_box.h"
#include "win/main_form.h"
#include "win/run_program.h"
#include "win/window_build.h"

namespace stintor::win {

// The windows a run creates, in the order it creates them.
struct Program {
  std::unique_ptr<TMainForm> mainForm;
  std::unique_ptr<TAboutBox> aboutBox;
};

// Sets the title, builds the main window (workspace and current race),
// installs the race folder, creates the about box and shows the main
// window. False after a start-up failure; then nothing is left shown.
bool StartProgram(const WindowBuild& build, Program& program);

// With the application object made: starts and runs until the main window
// closes. The exit code: 0, or 1 after a start-up failure.
int RunMessageLoop(const WindowBuild& build);

}  // namespace stintor::win
