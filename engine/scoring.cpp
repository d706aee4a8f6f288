#include "scoring.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/columns.h"
#include "host/text_file.h"
#include "season_files.h"
#include "season_table.h"

namespace stintor {
namespace {

constexpr std::size_t LineLimit = 149;
constexpr int HeadingLines = 7;
constexpr std::int32_t LeaderBonus = 5;

void FillRaceRow(ResultRow& row, std::string_view line, int lineIndex) {
  row.finishPos = host::NumberAt(line, 0);
  row.poles = host::NumberAt(line, 3) == 1 ? 1 : 0;
  row.carNumber = host::NumberAt(line, 8);
  row.driverName = host::NameAt(line, 13, 25);
  row.lapsCompleted = host::NumberAt(line, 40);
  row.lapsLed = host::NumberAt(line, 44);
  row.wins = row.finishPos == 1 ? 1 : 0;
  row.starts = 1;
  row.top5 = row.finishPos >= 1 && row.finishPos <= 5 ? 1 : 0;
  row.top10 = row.finishPos >= 1 && row.finishPos <= 10 ? 1 : 0;
  row.bestFinish = row.finishPos;
  row.worstFinish = row.finishPos;
  row.ledLapBonus = row.lapsLed > 0 ? LeaderBonus : 0;
  row.mostLedBonus = 0;
  row.points = pointsTable[lineIndex] + row.ledLapBonus;
}

bool MoreLapsLed(const ResultRow& later, const ResultRow& earlier) {
  return later.lapsLed > earlier.lapsLed;
}
bool MorePoints(const ResultRow& later, const ResultRow& earlier) {
  return later.points > earlier.points;
}

}  // namespace

void ExchangeSort(std::span<ResultRow> rows, int first, int n, RowExchange exchange) {
  first = std::max(first, 0);
  n = std::min(n, static_cast<int>(rows.size()));
  for (int a = first; a <= n - 2; ++a) {
    for (int j = n - 1; j >= a + 1; --j) {
      if (exchange(rows[j], rows[j - 1])) std::swap(rows[j], rows[j - 1]);
    }
  }
}

void SortByLapsLed(std::span<ResultRow> rows, int first, int n) {
  ExchangeSort(rows, first, n, MoreLapsLed);
}

void SortByPoints(std::span<ResultRow> rows, int first, int n) {
  ExchangeSort(rows, first, n, MorePoints);
}

int ScoreRaceRows(Engine& engine) {
  host::TextReader file(SeasonFilePath(engine, SeasonFile::StoredRaceResult));
  if (!file.IsOpen()) {
    engine.ui.Show(
        {Message::StoredRaceMissing, SeasonFileName(engine, SeasonFile::StoredRaceResult), {}});
    return 1;
  }
  // The entry table and the points table hold 40 cars; later lines are
  // ignored like those beyond the race's car count.
  const int lineCap = std::clamp(engine.race.carCount, 0, MaxEntries);
  RaceRows& race = engine.raceRows;
  int n = 0;
  int headings = 0;
  while (const auto line = file.ReadLine(LineLimit)) {
    if (host::IsEmptyLine(*line) || n >= lineCap) continue;
    if (headings < HeadingLines) {
      ++headings;
      continue;
    }
    FillRaceRow(race.rows[n], host::WithoutLineFeed(*line), n);
    ++n;
  }
  race.count = n;

  // No result lines: nobody to give a bonus to.
  if (n > 0) {
    SortByLapsLed(race.rows, 0, n);
    const std::int32_t mostLed = race.rows[0].lapsLed;
    auto giveMostLed = [](ResultRow& row) {
      row.points += LeaderBonus;
      row.mostLedBonus = LeaderBonus;
    };
    giveMostLed(race.rows[0]);
    for (int j = 1; j <= n - 2; ++j) {
      if (race.rows[j].lapsLed == mostLed) giveMostLed(race.rows[j]);
    }
  }
  SortByPoints(race.rows, 0, n);
  return 0;
}

int ScoreRace(Engine& engine) {
  if (ScoreRaceRows(engine) != 0) return ScoreNoRaceResult;
  if (UpdateSeasonTable(engine) != 0) return ScoreTableNotReplaced;
  return WriteStandingsReport(engine) ? ScoreDone : ScoreReportNotWritten;
}

}  // namespace stintor
