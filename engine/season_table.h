// The season points table and the standings report.
#pragma once

#include <string>

#include "records.h"

namespace stintor {

// Merges the race rows into the season table and leaves the whole table in
// resultRows (at most MaxResultRows of it), sorted by points. The table is
// replaced by renaming a fully written temporary table over it. 1 when that
// was not possible (shown; the old table stays as it was), else 0.
int UpdateSeasonTable(Engine& engine);
// A report that cannot be written is shown.
void WriteStandingsReport(Engine& engine);
// The car number field of the table and the report: 107 stands for 07.
std::string CarNumberField(std::int32_t carNumber, const char* plainFormat);

// printf-style text of the reports. Only whole numbers and names go through
// it, so no locale changes a byte.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace stintor
