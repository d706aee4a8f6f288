// Scoring of the stored race result.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "records.h"

namespace stintor {

inline constexpr std::array<std::int32_t, 40> pointsTable{
    175, 170, 165, 160, 155, 150, 146, 142, 138, 134, 130, 127, 124, 121,
    118, 115, 112, 109, 106, 103, 100, 97,  94,  91,  88,  85,  82,  79,
    76,  73,  70,  67,  64,  61,  58,  55,  52,  49,  46,  43};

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
// Leaves the stored race result's rows in raceRows, sorted by points; 1 when
// the result cannot be opened (shown; raceRows stays as it was).
int ScoreRaceRows(Engine& engine);
void SortByLapsLed(std::span<ResultRow> rows, int first, int n);
void SortByPoints(std::span<ResultRow> rows, int first, int n);

// The exchange sort of every row order: for a from first to n - 2, for j
// from n - 1 down to a + 1, rows j - 1 and j change places when
// exchange(row j, row j - 1) holds. Which rows tie and in what order they
// end up follows from this exact order of exchanges.
using RowExchange = bool (*)(const ResultRow& later, const ResultRow& earlier);
void ExchangeSort(std::span<ResultRow> rows, int first, int n, RowExchange exchange);

}  // namespace stintor
