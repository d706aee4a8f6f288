// One source, two programs: the build names the configuration it compiles in.
#include "build_config.h"
#include "program.h"
#include "season_page.h"

#ifndef STINTOR_BUILD_CONFIG
#error "STINTOR_BUILD_CONFIG names the BuildConfig of this program"
#endif

int main(int argc, char** argv) {
  stintor::RegisterReportWriter(stintor::SeasonPageWriter());
  return stintor::win::RunProgram(stintor::STINTOR_BUILD_CONFIG, argc, argv);
}
