#include "session.h"

#include "entry_table.h"
#include "host/files.h"
#include "launch.h"
#include "qualifying.h"
#include "scoring.h"
#include "season_files.h"
#include "season_page.h"
#include "settings.h"

namespace stintor {
namespace {

SessionOutcome Launch(Engine& engine, int (*launch)(Engine&)) {
  engine.sessionResult = launch(engine);
  if (engine.ui.ScreenLost()) return SessionOutcome::Failed;
  switch (engine.sessionResult) {
    case LaunchDone:
      return SessionOutcome::Done;
    case LaunchFailed:
      return SessionOutcome::RetryWanted;
    case LaunchCarsMissing:
      return SessionOutcome::CarsMissing;
    default:
      return SessionOutcome::Failed;
  }
}

}  // namespace

SessionOutcome RunQualifyingSession(Engine& engine) {
  const SessionOutcome launched = Launch(engine, LaunchQualifying);
  if (launched != SessionOutcome::Done) return launched;
  if (ReadEntryTable(engine) != 0) return SessionOutcome::CarsMissing;
  ReadUserQualifying(engine);
  // A real list that does not fit the entries, or a grid that could not be
  // built, has been shown; there is no report.
  if (ReadRealQualifying(engine) != 0) return SessionOutcome::Failed;
  if (BuildStartingGrid(engine) != 0) return SessionOutcome::Failed;
  return SessionOutcome::Done;
}

SessionOutcome RunRaceSession(Engine& engine) {
  const SessionOutcome launched = Launch(engine, LaunchRace);
  if (launched != SessionOutcome::Done) return launched;
  if (StoreRaceResult(engine, engine.paths.simRaceResult) != 0) return SessionOutcome::Failed;
  return SessionOutcome::Done;
}

SessionOutcome MakeStandings(Engine& engine) {
  const int scored = ScoreRace(engine);
  if (scored == ScoreNoRaceResult) return SessionOutcome::NoRaceResult;
  if (scored != ScoreDone) return SessionOutcome::TableNotReplaced;
  // The race is in the season table now: the season moves on before
  // anything is shown, or a run ended meanwhile would count the race twice.
  // Without the new race number the next start would offer this race again.
  if (!AdvanceRaceNumber(engine)) {
    engine.ui.Show({Message::FileWriteFailed, SeasonFileName(engine, SeasonFile::Settings), {}});
  }
  // The page follows the season; without it the standings are made all the
  // same, and the next standings write it again.
  if (!WriteSeasonPage(engine)) {
    engine.ui.Show(
        {Message::SeasonPageNotWritten, SeasonFileName(engine, SeasonFile::SeasonPage), {}});
  }
  return SessionOutcome::Done;
}

bool QualifyingReportExists(const Engine& engine) {
  return host::Exists(SeasonFilePath(engine, SeasonFile::QualifyingReport));
}

}  // namespace stintor
