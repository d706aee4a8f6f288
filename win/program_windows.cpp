// The start of the main-window program on Windows and its message loop.
#include <cstdio>

#include "platform/host/files.h"
#include "platform/win/application_windows.h"
#include "platform/win/unattended_buttons.h"
#include "win/about_box_windows.h"
#include "win/main_form_windows.h"
#include "win/run_program.h"
#include "win/win_messages.h"

namespace stintor::win {

int RunProgram(const WindowBuild& build, int& /*argc*/, char** /*argv*/) {
  host::CatchFileSizeSignal();
  if (!OpenApplication()) {
    std::fprintf(stderr, "%s\n", DisplayUnreachableText(build.engine).c_str());
    return 1;
  }
  // The main window is built (workspace and current race) before the about
  // box; the race folder is installed before either shows.
  TMainForm mainForm(build);
  if (mainForm.StartedUp()) mainForm.FormCreate();
  if (!mainForm.StartedUp()) return 1;
  TAboutBox aboutBox(build);
  mainForm.UseAboutBox(aboutBox);
  mainForm.Show();
  PressUnattendedButtons(PressableWindow(mainForm.Window()));
  RunMessages(mainForm.Window());
  return 0;
}

}  // namespace stintor::win
