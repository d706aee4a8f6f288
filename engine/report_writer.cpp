/*
 * Keeps one list of report writers for the whole process and calls them in the order they were
 * registered.
 */
#include "engine/report_writer.h"

#include <algorithm>
#include <vector>

namespace stintor {
namespace {

std::vector<ReportWriter*>& Writers() {
  // The list holds bare pointers, so a registered writer has to outlive the last WriteRaceReports.
  static std::vector<ReportWriter*> writers;
  return writers;
}

}  // namespace

void RegisterReportWriter(ReportWriter& writer) {
  std::vector<ReportWriter*>& writers = Writers();
  if (std::find(writers.begin(), writers.end(), &writer) == writers.end()) {
    writers.push_back(&writer);
  }
}

bool WriteRaceReports(Engine& engine) {
  bool written = true;
  for (ReportWriter* writer : Writers()) {
    // A failure does not end the loop: the writers after it still run.
    if (!writer->RaceScored(engine)) written = false;
  }
  return written;
}

}  // namespace stintor
