// stintor_report [--check | --rebuild] [utility folder]; see --help.
#include <cstdio>
#include <string>
#include <vector>

#include "host/files.h"
#include "report.h"
#include "season_page.h"

int main(int argc, char** argv) {
  stintor::host::CatchFileSizeSignal();
  stintor::RegisterReportWriter(stintor::SeasonPageWriter());
  const std::vector<std::string> args(argv + 1, argv + argc);
  return stintor::report::RunReport(args, stdout, stderr);
}
