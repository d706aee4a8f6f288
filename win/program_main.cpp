// One source, two programs: the build names the window build it compiles in.
#include "report/season_page.h"
#include "win/run_program.h"
#include "win/window_build.h"

#ifndef STINTOR_WINDOW_BUILD
#error "STINTOR_WINDOW_BUILD names the WindowBuild of this program"
#endif

int main(int argc, char** argv) {
  // The window programs play the Windows sim, whose names are in code page 1252.
  stintor::RegisterReportWriter(stintor::SeasonPageWriter(stintor::CodePage::Windows1252));
  return stintor::win::RunProgram(stintor::win::STINTOR_WINDOW_BUILD, argc, argv);
}
