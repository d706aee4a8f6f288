// The sessions of a race weekend, each run the same way by every front end.
// A session asks the user only through EngineUi and tells its caller with
// its outcome what is left to word, ask or show. The guards (a session
// already run, the qualifying report before the race) and the retry
// questions are the weekend's (weekend.h); the result views belong to the
// front end.
#pragma once

#include "engine/launch.h"
#include "engine/records.h"

namespace stintor {

enum class SessionOutcome {
  Done,
  RetryWanted,       // the launch failed (shown); the session may run again
  CarsMissing,       // car files are missing: nothing shown, see missingCars
  Failed,            // a step failed and has said why
  NoRaceResult,      // standings: no stored race result (shown)
  TableNotReplaced,  // standings: the old season table stays (shown)
};

// A sim session's outcome with what its launch returned, which the window
// keeps as the last session's result.
struct SimSession {
  SessionOutcome outcome;
  LaunchOutcome sessionResult;
};

// Launch, entry table, the player's lap, the real list and the grid with
// its report.
SimSession RunQualifyingSession(Engine& engine);
// Launch and the stored race result.
SimSession RunRaceSession(Engine& engine);
// Scoring, season table and standings report; after the merge the season
// moves on to the next race before the front end shows anything, and the
// registered reports (report_writer.h) are written anew.
SessionOutcome MakeStandings(Engine& engine);
// The standings report and the registered reports of a race already in the
// season table, as its standings step writes them; for a start that finishes a
// step a run ended in.
enum class RewriteOutcome {
  Written = 0,
  NotWritten = 1,    // either file could not be written (shown)
  RaceNotFound = 2,  // the calendar has no such race or the table cannot be read
};
RewriteOutcome WriteStandingsOf(Engine& engine, int raceNumber);

// The race may start once this race's qualifying report exists, whichever
// run wrote it.
bool QualifyingReportExists(const Engine& engine);

}  // namespace stintor
