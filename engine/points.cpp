/*
 * Turns a race's result lines into scored rows and puts race and season rows in order. ApplyPoints
 * fills the rows in line order, sorts them by laps led to hand out the most-led bonus, then sorts
 * them by points. Each sort starts from the order the one before it left.
 */
#include "engine/points.h"

namespace stintor {
namespace {

// The race's figures of a line, before its points.
void FillRaceRow(RaceRow& row, const RaceResultLine& line) {
  row.finishPos = line.finishPos;
  row.startPos = line.startPos;
  row.status = line.status;
  row.poles = line.startPos == 1 ? 1 : 0;
  row.carNumber = line.carNumber;
  row.driverName = line.driverName;
  row.lapsCompleted = line.lapsCompleted;
  row.lapsLed = line.lapsLed;
  row.wins = row.finishPos == 1 ? 1 : 0;
  row.starts = 1;
  // A finishing position of 0 or less counts for neither the top five nor the top ten.
  row.top5 = row.finishPos >= 1 && row.finishPos <= 5 ? 1 : 0;
  row.top10 = row.finishPos >= 1 && row.finishPos <= 10 ? 1 : 0;
  row.bestFinish = row.finishPos;
  row.worstFinish = row.finishPos;
}

// Strictly greater, so rows with equal laps never change places and keep their line order.
bool MoreLapsLed(const RaceRow& later, const RaceRow& earlier) {
  return later.lapsLed > earlier.lapsLed;
}
template <typename Row>
bool MorePoints(const Row& later, const Row& earlier) {
  return later.points > earlier.points;
}

}  // namespace

void SortByLapsLed(std::span<RaceRow> rows, int first, int n) {
  ExchangeSort<RaceRow>(rows, first, n, MoreLapsLed);
}

void SortByPoints(std::span<RaceRow> rows, int first, int n) {
  ExchangeSort<RaceRow>(rows, first, n, MorePoints<RaceRow>);
}

void SortByPoints(std::span<SeasonRow> rows, int first, int n) {
  ExchangeSort<SeasonRow>(rows, first, n, MorePoints<SeasonRow>);
}

RaceRows ApplyPoints(const PointsRule& rule, std::span<const RaceResultLine> lines) {
  RaceRows race;
  const std::size_t count = std::min(lines.size(), race.rows.size());
  for (std::size_t k = 0; k < count; ++k) {
    RaceRow& row = race.rows[k];
    FillRaceRow(row, lines[k]);
    row.ledLapBonus = row.lapsLed > 0 ? rule.ledLapBonus : 0;
    // Must come before any sort, while k is still the line's index.
    row.points = rule.pointsTable[k] + row.ledLapBonus;
  }
  const int n = static_cast<int>(count);
  race.count = n;

  // No result lines: nobody to give a bonus to.
  if (n > 0) {
    SortByLapsLed(race.rows, 0, n);
    const std::int32_t mostLed = race.rows[0].lapsLed;
    auto giveMostLed = [&rule](RaceRow& row) {
      row.points += rule.mostLedBonus;
      row.mostLedBonus = rule.mostLedBonus;
    };
    giveMostLed(race.rows[0]);
    // Ties are looked for short of the rule's last rows, which never get
    // the bonus however many laps they led.
    const int tiesEnd = std::clamp(n - rule.mostLedUnreachedRows, 1, n);
    // With 40 rows and one unreached, tiesEnd is 39 and row 39 is never compared; a single row
    // skips the loop.
    for (int j = 1; j < tiesEnd; ++j) {
      if (race.rows[j].lapsLed == mostLed) giveMostLed(race.rows[j]);
    }
  }
  // Runs last because bonuses can change the order: a second line with 170 + 5 + 5 = 180 passes a
  // first line that led no lap and has 175.
  SortByPoints(race.rows, 0, n);
  return race;
}

}  // namespace stintor
