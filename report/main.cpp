// stintor_report [--check | --rebuild] [utility folder]; see --help.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/files.h"
#include "report/report.h"
#include "report/season_page.h"

int main(int argc, char** argv) {
  stintor::host::CatchFileSizeSignal();
  // Its own page takes --code-page (report.cpp); a standings step that a
  // start finishes is only ever a program's, which writes its own page.
  stintor::RegisterReportWriter(stintor::SeasonPageWriter(stintor::CodePage::Windows1252));
  const std::vector<std::string> args(argv + 1, argv + argc);
  return stintor::report::RunReport(args, stdout, stderr);
}
