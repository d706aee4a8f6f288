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

}  // namespace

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

std::optional<RaceRows> ScoredRaceRows(const Workspace& workspace, const CurrentRace& race) {
  host::TextReader file(SeasonFilePathOfRace(workspace, SeasonFile::StoredRaceResult, race));
  if (!file.IsOpen()) return std::nullopt;
  // The entry table and the points table hold 40 cars; later lines are
  // ignored like those beyond the race's car count.
  const int lineCap = std::clamp(race.carCount, 0, MaxEntries);
  return ApplyPoints(SeasonPointsRule, ReadRaceResultLines(file, lineCap));
}

StepOutcome ScoreRaceRows(Engine& engine) {
  std::optional<RaceRows> rows = ScoredRaceRows(engine, engine.race);
  if (!rows) {
    engine.ui.Show(
        {Message::StoredRaceMissing, SeasonFileName(engine, SeasonFile::StoredRaceResult), {}});
    return StepOutcome::Shown;
  }
  engine.raceRows = std::move(*rows);
  CorrectRaceRows(engine);
  return StepOutcome::Done;
}

ScoreOutcome ScoreRace(Engine& engine) {
  if (ScoreRaceRows(engine) == StepOutcome::Shown) return ScoreOutcome::NoRaceResult;
  if (UpdateSeasonTable(engine) == StepOutcome::Shown) return ScoreOutcome::TableNotReplaced;
  return WriteStandingsReport(engine) == StepOutcome::Done ? ScoreOutcome::Done
                                                           : ScoreOutcome::ReportNotWritten;
}

}  // namespace stintor
