// The reports written from the season's rows once a race is scored (the
// season page, and any later one). The engine knows none of them: a
// program registers the writers of the reports it keeps, and the standings
// step announces each scored race to them.
#pragma once

#include "engine/records.h"

namespace stintor {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  // The standings of engine.race are in engine.seasonTable; a grid built in
  // this run (engine.gridBuilt) is this race's qualifying. Writes the report
  // and shows through engine.ui when it could not; false then, so that the
  // journal keeps the race's mark and the next start writes it again.
  virtual bool RaceScored(Engine& engine) = 0;
};

// Adds a writer for the rest of the run; a writer registered already is
// not added again.
void RegisterReportWriter(ReportWriter& writer);
// Announces the scored race to every registered writer in turn; false when
// any of them did not write its report.
bool WriteRaceReports(Engine& engine);

}  // namespace stintor
