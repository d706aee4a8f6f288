#include "engine/session.h"

#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/launch.h"
#include "engine/qualifying.h"
#include "engine/report_writer.h"
#include "engine/scoring.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "engine/settings.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

SessionOutcome OutcomeOfLaunch(const Engine& engine, LaunchOutcome launched) {
  if (engine.ui.ScreenLost()) return SessionOutcome::Failed;
  switch (launched) {
    case LaunchOutcome::Done:
      return SessionOutcome::Done;
    case LaunchOutcome::Failed:
      return SessionOutcome::RetryWanted;
    case LaunchOutcome::CarsMissing:
      return SessionOutcome::CarsMissing;
  }
  return SessionOutcome::Failed;
}

// The steps after a launch that saved the session's files.
SessionOutcome AfterQualifyingLaunch(Engine& engine) {
  if (ReadEntryTable(engine) == CarFiles::Missing) return SessionOutcome::CarsMissing;
  ReadUserQualifying(engine);
  // A real list that does not fit the entries, or a grid that could not be
  // built, has been shown; there is no report.
  if (ReadRealQualifying(engine) != StepOutcome::Done) return SessionOutcome::Failed;
  if (BuildStartingGrid(engine) != StepOutcome::Done) return SessionOutcome::Failed;
  return SessionOutcome::Done;
}

SessionOutcome AfterRaceLaunch(Engine& engine) {
  if (StoreRaceResult(engine, engine.paths.simRaceResult) != StepOutcome::Done)
    return SessionOutcome::Failed;
  return SessionOutcome::Done;
}

SimSession RunSimSession(Engine& engine, LaunchOutcome (*launch)(Engine&),
                         SessionOutcome (*afterLaunch)(Engine&)) {
  const LaunchOutcome launched = launch(engine);
  const SessionOutcome outcome = OutcomeOfLaunch(engine, launched);
  if (outcome != SessionOutcome::Done) return {outcome, launched};
  return {afterLaunch(engine), launched};
}

}  // namespace

SimSession RunQualifyingSession(Engine& engine) {
  return RunSimSession(engine, LaunchQualifying, AfterQualifyingLaunch);
}

SimSession RunRaceSession(Engine& engine) {
  return RunSimSession(engine, LaunchRace, AfterRaceLaunch);
}

namespace {

void SettingsNotWritten(Engine& engine) {
  engine.ui.Show({Message::FileWriteFailed, SeasonFileName(engine, SeasonFile::Settings), {}});
}

}  // namespace

SessionOutcome MakeStandings(Engine& engine) {
  // The race is in the table already; only its race number did not move.
  if (RaceMarkedMerged(engine)) {
    SettingsNotWritten(engine);
    return SessionOutcome::TableNotReplaced;
  }
  const ScoreOutcome scored = ScoreRace(engine);
  if (scored == ScoreOutcome::NoRaceResult) return SessionOutcome::NoRaceResult;
  if (scored == ScoreOutcome::TableNotReplaced) return SessionOutcome::TableNotReplaced;
  // The race is in the season table now: the season moves on before
  // anything is shown, or a run ended meanwhile would count the race twice.
  // Without the new race number the next start would offer this race again.
  const bool moved = AdvanceRaceNumber(engine);
  if (!moved) SettingsNotWritten(engine);
  // The reports (the season page) follow the season; without them the
  // standings are made all the same. The journal's mark stays until the
  // standings report and every report are on disk, so that the next start
  // writes what is missing.
  const bool reported = WriteRaceReports(engine);
  if (moved && reported && scored == ScoreOutcome::Done) ClearRaceMerged(engine);
  return SessionOutcome::Done;
}

RewriteOutcome WriteStandingsOf(Engine& engine, int raceNumber) {
  const std::optional<CalendarLines> calendar = ReadCalendarLines(engine);
  const auto line = static_cast<std::size_t>(raceNumber) + 1;
  if (!calendar || raceNumber < 1 || line >= calendar->lines.size())
    return RewriteOutcome::RaceNotFound;
  engine.race = CalendarRace(raceNumber, ParseRaceLine(calendar->lines[line]));
  host::TextReader table(SeasonFilePath(engine, SeasonFile::PointsTable));
  if (!table.IsOpen()) return RewriteOutcome::RaceNotFound;
  ReadSeasonRows(table, engine.seasonTable);
  engine.entries.playerName = ReadPlayerName(engine);
  const bool reported = WriteStandingsReport(engine) == StepOutcome::Done;
  return WriteRaceReports(engine) && reported ? RewriteOutcome::Written
                                              : RewriteOutcome::NotWritten;
}

bool QualifyingReportExists(const Engine& engine) {
  return host::Exists(SeasonFilePath(engine, SeasonFile::QualifyingReport));
}

}  // namespace stintor
