// stinta_b: the menu-screen program. It reads no command line; the
// environment chooses the screen (STINTA_SCREEN, STINTA_KEYS) and
// STINTA_NO_PAUSE drops the wait before each sim start. On Windows it is a
// window program: its farewell and messages go to the console it was
// started from, if any.
#include <cstdlib>

#include "dos/menu.h"
#include "platform/gfx/display.h"
#include "platform/host/files.h"
#include "platform/host/process.h"
#include "report/season_page.h"

int main() {
  stintor::host::UseStartingConsole();
  stintor::host::CatchFileSizeSignal();
  // The menu-screen program plays the DOS sim, whose names are in code page 437.
  stintor::RegisterReportWriter(stintor::SeasonPageWriter(stintor::CodePage::Dos437));
  stintor::dos::StintaB program(stintor::gfx::ProgramDisplay());
  if (const char* noPause = std::getenv("STINTA_NO_PAUSE"); noPause != nullptr && *noPause != 0) {
    program.ui.simStartPause = 0;
  }
  return stintor::dos::RunStintaB(program);
}
