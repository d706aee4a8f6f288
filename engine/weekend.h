// One race weekend, driven the same way by every front end: the start-up
// sequence, whether a session may run now and why not, and a session run
// with its retries. The front ends keep their menus, their wording and their
// views; what differs between them is a field of WeekendRules, never a
// branch of their own. The decisions are pure functions over a small state,
// so a table test holds each of them.
#pragma once

#include <array>

#include "engine/records.h"
#include "engine/session.h"

namespace stintor {

enum class WeekendSession { Qualifying, Race, Standings };

// What one front end's weekend does differently.
struct WeekendRules {
  // A session that has run in this start is refused a second time (the
  // window keeps a flag for each of its buttons); the menu screen chains the
  // sessions by its questions instead and never refuses one that ran.
  bool sessionsRunOnce = false;
  // Race files that the race type needs and that are missing end the run
  // with the farewell (the menu screen), not as a failed start.
  bool missingRaceFilesEndQuietly = false;
};

// How a start-up ends.
enum class StartOutcome {
  Ready,         // the race is current; the front end shows it, then installs it
  Failed,        // shown; the program ends with exit code 1
  EndedQuietly,  // each missing race file shown; the program ends normally
};
StartOutcome StartOutcomeOf(const WeekendRules& rules, StartupStatus startupStatus);

// Why a session may not run now.
enum class Refusal {
  None,
  AlreadyRan,       // sessionsRunOnce and the session ran in this start
  QualifyingFirst,  // the race needs this race's qualifying report
};
using SessionsRan = std::array<bool, 3>;
Refusal RefusalOf(const WeekendRules& rules, const SessionsRan& ran, bool qualifyingReportExists,
                  WeekendSession session);

// Whether a session's outcome calls for the retry question.
bool AsksRetry(SessionOutcome outcome);

class Weekend {
 public:
  Weekend(Engine& engine, const WeekendRules& rules) : engine_(engine), rules_(rules) {}

  // Claims the utility folder, opens the settings file and loads the
  // current race from the calendar.
  StartOutcome Start();
  // Installs the current race's folder into the sim, once the race is on
  // the screen; Shown ends the program with exit code 1.
  StepOutcome InstallRace();

  Refusal CanRun(WeekendSession session) const;
  // Runs the session; while a sim session's launch fails the user is asked
  // through EngineUi::AskRetry whether to try again. The outcome of the
  // last try.
  SessionOutcome Run(WeekendSession session);
  // The front end has shown the session's result: with sessionsRunOnce the
  // session is refused from now on.
  void Ran(WeekendSession session);
  bool HasRun(WeekendSession session) const { return ran_[Index(session)]; }
  // What the last sim launch returned (Done before any).
  LaunchOutcome sessionResult() const { return sessionResult_; }

 private:
  static std::size_t Index(WeekendSession session) { return static_cast<std::size_t>(session); }

  Engine& engine_;
  const WeekendRules& rules_;
  SessionsRan ran_{};
  LaunchOutcome sessionResult_ = LaunchOutcome::Done;
};

}  // namespace stintor
