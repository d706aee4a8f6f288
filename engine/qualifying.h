// The player's lap and the real qualifying list make the starting grid and
// the qualifying report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layouts.h"
#include "engine/records.h"

namespace stintor {

// Reads the player's figure from the saved qualifying result; a figure of 0
// is left when the player's line is missing (ReadRealQualifying tells).
void ReadUserQualifying(Engine& engine);
// Done when every line of the real list belonged to an entry, every entry
// was named with a figure and the player's lap was found, so the grid can be
// built; Shown otherwise (each problem has been shown).
StepOutcome ReadRealQualifying(Engine& engine);
// Done when the grid was written to the saved game and the report written
// from QualifyingReportRows; Shown when the saved game holds no lap for the
// player or a file could not be written. Expects ReadRealQualifying to have
// been Done.
StepOutcome BuildStartingGrid(Engine& engine);
void SortQualifyingOrder(RaceWeekend& weekend, int first, int count);

// The qualifying report before its text: the values of its heading and the
// sorted qualifying order as BuildStartingGrid leaves it, one row per
// entry. A view or a page of the season reads these, not the file.
struct QualifyingReport {
  std::string raceNumberText;
  std::string trackName;
  bool bySpeed = true;
  std::vector<QualifyingReportRow> rows;
};
QualifyingReport QualifyingReportRows(const Engine& engine);
// The rows of the qualifying report of race as written earlier (engine.race
// when none is given); nothing when the file is missing or is not such a
// report. Lines that do not hold a row are left out.
std::optional<QualifyingReport> ReadQualifyingReport(const Workspace& workspace,
                                                     const CurrentRace& race);
std::optional<QualifyingReport> ReadQualifyingReport(const Engine& engine);
// Seconds of a lap text: "49.421" or "1:02.345".
double TimeNotation(std::string_view text);

}  // namespace stintor
