// stintor_report [--check | --rebuild] [utility folder]; see --help.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/files.h"
#include "report/report.h"
#include "report/season_page.h"

int main(int argc, char** argv) {
  stintor::host::CatchFileSizeSignal();
  stintor::RegisterReportWriter(stintor::SeasonPageWriter());
  const std::vector<std::string> args(argv + 1, argv + argc);
  return stintor::report::RunReport(args, stdout, stderr);
}
