// Scoring of the stored race result: reading its result lines, and the
// points rule that turns them into the race's rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/records.h"

namespace stintor {

namespace host {
class TextReader;
}

// What a result line of the stored race result holds.
struct RaceResultLine {
  std::int32_t finishPos = 0;
  std::int32_t startPos = 0;
  std::int32_t carNumber = 0;
  std::string driverName;
  std::int32_t lapsCompleted = 0;
  std::int32_t lapsLed = 0;
  std::string status = {};  // "Running", or why the car went out; empty when the line holds none
};

// How a race scores: base points by result line (not by the finishing
// position the line states) and the two lap-leader bonuses.
struct PointsRule {
  std::array<std::int32_t, MaxEntries> pointsTable{};
  std::int32_t ledLapBonus = 0;   // for leading at least one lap
  std::int32_t mostLedBonus = 0;  // for the most laps led, ties included
  // The last rows in laps-led order that the search for ties on the most
  // laps led never reaches; the first row always gets the bonus.
  std::int32_t mostLedUnreachedRows = 0;
};

// The points rule of every season. The search for ties on the most laps led
// stops before the last row: a driver who ties for them (everybody, when
// nobody led a lap) misses the bonus when the laps-led sort leaves him last.
// Every season table played so far was scored so.
inline constexpr PointsRule SeasonPointsRule{
    .pointsTable = {175, 170, 165, 160, 155, 150, 146, 142, 138, 134, 130, 127, 124, 121,
                    118, 115, 112, 109, 106, 103, 100, 97,  94,  91,  88,  85,  82,  79,
                    76,  73,  70,  67,  64,  61,  58,  55,  52,  49,  46,  43},
    .ledLapBonus = 5,
    .mostLedBonus = 5,
    .mostLedUnreachedRows = 1,
};

// What ScoreRace did. Every failure has been shown; the first two changed
// nothing, and only a missing race result calls for the front end's own
// follow-up.
inline constexpr int ScoreDone = 0;
inline constexpr int ScoreNoRaceResult = 1;      // the stored race result cannot be opened
inline constexpr int ScoreTableNotReplaced = 2;  // the old season table stays
// The race is in the season table, but its standings report could not be
// written: the journal keeps the race's mark, and the next start writes it.
inline constexpr int ScoreReportNotWritten = 3;

// Scores the stored race result, merges it into the season table and
// writes the standings report.
int ScoreRace(Engine& engine);
// Leaves the stored race result's rows in raceRows, scored by
// SeasonPointsRule with the race's corrections (corrections.h) and sorted
// by points; 1 when the result cannot be opened (shown; raceRows stays as
// it was). Corrections left out are shown and change nothing.
int ScoreRaceRows(Engine& engine);
// The rows of race's stored race result, scored and sorted as ScoreRaceRows
// leaves them before the corrections, whichever race is current; nothing
// when the result cannot be opened. Shows nothing.
std::optional<RaceRows> ScoredRaceRows(const Workspace& workspace, const CurrentRace& race);

// The result lines of a stored race result, in the order of the file: the
// lines after its seven headings, blank lines not counted, at most lineCap.
std::vector<RaceResultLine> ReadRaceResultLines(host::TextReader& file, int lineCap);
// The race's rows from its result lines (at most MaxEntries), scored by the
// rule and sorted by points; equal points stay in laps-led order, and equal
// laps led in the order of the lines.
RaceRows ApplyPoints(const PointsRule& rule, std::span<const RaceResultLine> lines);

void SortByLapsLed(std::span<RaceRow> rows, int first, int n);
void SortByPoints(std::span<RaceRow> rows, int first, int n);
void SortByPoints(std::span<SeasonRow> rows, int first, int n);

// The exchange sort of every row order: for a from first to n - 2, for j
// from n - 1 down to a + 1, rows j - 1 and j change places when
// exchange(row j, row j - 1) holds. Which rows tie and in what order they
// end up follows from this exact order of exchanges.
template <typename Row>
using RowExchange = bool (*)(const Row& later, const Row& earlier);
template <typename Row>
void ExchangeSort(std::type_identity_t<std::span<Row>> rows, int first, int n,
                  RowExchange<Row> exchange) {
  first = std::max(first, 0);
  n = std::min(n, static_cast<int>(rows.size()));
  for (int a = first; a <= n - 2; ++a) {
    for (int j = n - 1; j >= a + 1; --j) {
      if (exchange(rows[j], rows[j - 1])) std::swap(rows[j], rows[j - 1]);
    }
  }
}

}  // namespace stintor
