// Scoring of the stored race result: reading its result lines, scoring them
// by the points rule (points.h) with the race's corrections, and the merge
// into the season table.
#pragma once

#include <optional>
#include <vector>

#include "engine/points.h"
#include "engine/records.h"

namespace stintor {

namespace host {
class TextReader;
}

// What ScoreRace did. Every failure has been shown; the first two changed
// nothing, and only a missing race result calls for the front end's own
// follow-up.
enum class ScoreOutcome {
  Done = 0,
  NoRaceResult = 1,      // the stored race result cannot be opened
  TableNotReplaced = 2,  // the old season table stays
  // The race is in the season table, but its standings report could not be
  // written: the journal keeps the race's mark, and the next start writes it.
  ReportNotWritten = 3,
};

// Scores the stored race result, merges it into the season table and
// writes the standings report.
ScoreOutcome ScoreRace(Engine& engine);
// Leaves the stored race result's rows in raceRows, scored by
// SeasonPointsRule with the race's corrections (corrections.h) and sorted
// by points; Shown when the result cannot be opened (raceRows stays as it
// was). Corrections left out are shown and change nothing.
StepOutcome ScoreRaceRows(Engine& engine);
// The rows of race's stored race result, scored and sorted as ScoreRaceRows
// leaves them before the corrections, whichever race is current; nothing
// when the result cannot be opened. Shows nothing.
std::optional<RaceRows> ScoredRaceRows(const Workspace& workspace, const CurrentRace& race);

// The result lines of a stored race result, in the order of the file: the
// lines after its seven headings, blank lines not counted, at most lineCap.
std::vector<RaceResultLine> ReadRaceResultLines(host::TextReader& file, int lineCap);

}  // namespace stintor
