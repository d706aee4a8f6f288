// The points rule and the row orders: pure, from result lines to the
// race's rows and from rows to their order. No file is read here.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/records.h"

namespace stintor {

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
