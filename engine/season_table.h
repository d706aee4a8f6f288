// The season points table and the standings report.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace stintor {

// Merges raceRows into the season table and leaves the whole table in
// seasonTable (at most MaxResultRows of it), sorted by points; the first
// race's table is the race's rows. The table is replaced by renaming a
// fully written temporary table over it. 1 when that was not possible
// (shown; the old table and seasonTable stay as they were), else 0.
int UpdateSeasonTable(Engine& engine);

// The standings report before its text: the values of its heading and the
// season table's rows in points order (the row at k stands at position
// k + 1). A view or a page of the season reads these, not the file.
struct StandingsReport {
  std::string raceNumberText;
  std::string eventName;
  std::string trackName;
  std::vector<ResultRow> rows;
};
StandingsReport StandingsReportRows(const Engine& engine);
// Writes the text of StandingsReportRows; a report that cannot be written
// is shown.
void WriteStandingsReport(Engine& engine);
// The car number field of the table and the report: 107 stands for 07.
std::string CarNumberField(std::int32_t carNumber, const char* plainFormat);

// printf-style text of the reports. Only whole numbers and names go through
// it, so no locale changes a byte.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace stintor
