// The season points table and the standings report.
#pragma once

#include <string>

#include "records.h"

namespace stintor {

// Merges the race rows into the season table and leaves the whole table in
// resultRows, sorted by points.
void UpdateSeasonTable(Engine& engine);
void WriteStandingsReport(Engine& engine);
// The car number field of the table and the report: 107 stands for 07.
std::string CarNumberField(std::int32_t carNumber, const char* plainFormat);

}  // namespace stintor
