#include "engine/scoring.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/corrections.h"
#include "engine/layouts.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "platform/host/columns.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::size_t LineLimit = 149;
// The sim's status column after the laps led: "Running", or why the car
// went out.
constexpr std::size_t StatusColumn = 48;
constexpr std::size_t StatusLength = 24;
constexpr int HeadingLines = StoredRaceHeadingLines + SimResultHeadingLines;

RaceResultLine ParseResultLine(std::string_view line) {
  return {.finishPos = host::NumberAt(line, 0),
          .startPos = host::NumberAt(line, 3),
          .carNumber = host::NumberAt(line, 8),
          .driverName = host::NameAt(line, 13, 25),
          .lapsCompleted = host::NumberAt(line, 40),
          .lapsLed = host::NumberAt(line, 44),
          .status = host::NameAt(line, StatusColumn, StatusLength)};
}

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
  row.top5 = row.finishPos >= 1 && row.finishPos <= 5 ? 1 : 0;
  row.top10 = row.finishPos >= 1 && row.finishPos <= 10 ? 1 : 0;
  row.bestFinish = row.finishPos;
  row.worstFinish = row.finishPos;
}

// A file full of bad lines would ask for a box each: the first few are
// shown, and how many more there are.
constexpr std::size_t ShownCorrectionProblems = 3;

// The race's corrections, after its points. What is left out is shown.
void CorrectRaceRows(Engine& engine) {
  const SeasonCorrections read = ReadCorrections(engine, engine.race.raceCount);
  if (!read.present) return;
  const RaceCorrections race =
      ApplyCorrections(engine.raceRows, engine.race.raceNumber, read.corrections);
  std::vector<CorrectionProblem> problems = read.problems;
  AddProblems(problems, race.unknown);
  for (std::size_t i = 0; i < problems.size() && i < ShownCorrectionProblems; ++i) {
    engine.ui.Show(CorrectionNotice(problems[i]));
  }
  if (problems.size() > ShownCorrectionProblems) {
    engine.ui.Show({Message::CorrectionsNotShown,
                    std::to_string(problems.size() - ShownCorrectionProblems),
                    {}});
  }
}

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

std::vector<RaceResultLine> ReadRaceResultLines(host::TextReader& file, int lineCap) {
  std::vector<RaceResultLine> lines;
  int headings = 0;
  while (const auto line = file.ReadLine(LineLimit)) {
    if (host::IsEmptyLine(*line) || std::cmp_greater_equal(lines.size(), lineCap)) continue;
    if (headings < HeadingLines) {
      ++headings;
      continue;
    }
    lines.push_back(ParseResultLine(host::WithoutLineFeed(*line)));
  }
  return lines;
}

RaceRows ApplyPoints(const PointsRule& rule, std::span<const RaceResultLine> lines) {
  RaceRows race;
  const std::size_t count = std::min(lines.size(), race.rows.size());
  for (std::size_t k = 0; k < count; ++k) {
    RaceRow& row = race.rows[k];
    FillRaceRow(row, lines[k]);
    row.ledLapBonus = row.lapsLed > 0 ? rule.ledLapBonus : 0;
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
    for (int j = 1; j < tiesEnd; ++j) {
      if (race.rows[j].lapsLed == mostLed) giveMostLed(race.rows[j]);
    }
  }
  SortByPoints(race.rows, 0, n);
  return race;
}

std::optional<RaceRows> ScoredRaceRows(const Workspace& workspace, const CurrentRace& race) {
  host::TextReader file(SeasonFilePathOfRace(workspace, SeasonFile::StoredRaceResult, race));
  if (!file.IsOpen()) return std::nullopt;
  // The entry table and the points table hold 40 cars; later lines are
  // ignored like those beyond the race's car count.
  const int lineCap = std::clamp(race.carCount, 0, MaxEntries);
  return ApplyPoints(SeasonPointsRule, ReadRaceResultLines(file, lineCap));
}

int ScoreRaceRows(Engine& engine) {
  std::optional<RaceRows> rows = ScoredRaceRows(engine, engine.race);
  if (!rows) {
    engine.ui.Show(
        {Message::StoredRaceMissing, SeasonFileName(engine, SeasonFile::StoredRaceResult), {}});
    return 1;
  }
  engine.raceRows = std::move(*rows);
  CorrectRaceRows(engine);
  return 0;
}

int ScoreRace(Engine& engine) {
  if (ScoreRaceRows(engine) != 0) return ScoreNoRaceResult;
  if (UpdateSeasonTable(engine) != 0) return ScoreTableNotReplaced;
  return WriteStandingsReport(engine) ? ScoreDone : ScoreReportNotWritten;
}

}  // namespace stintor
