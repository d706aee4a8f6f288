/*
 * Carries a race weekend from start-up through its sessions. Start must come first, as it prepares
 * the engine state the sessions work on. CanRun only advises and Run does not consult it, so the
 * caller asks before running and calls Ran afterwards to set the flag CanRun reads.
 */
#include "engine/weekend.h"

#include "engine/calendar.h"
#include "engine/race_folder.h"
#include "engine/settings.h"
#include "engine/start.h"

namespace stintor {

StartOutcome StartOutcomeOf(const WeekendRules& rules, StartupStatus startupStatus) {
  if (startupStatus == StartupStatus::Ok) return StartOutcome::Ready;
  if (startupStatus == StartupStatus::RaceFilesMissing && rules.missingRaceFilesEndQuietly) {
    return StartOutcome::EndedQuietly;
  }
  return StartOutcome::Failed;
}

Refusal RefusalOf(const WeekendRules& rules, const SessionsRan& ran, bool qualifyingReportExists,
                  WeekendSession session) {
  // The enum value is the index, so Race reads ran[1]; a fourth session would need a larger
  // SessionsRan.
  if (rules.sessionsRunOnce && ran[static_cast<std::size_t>(session)]) return Refusal::AlreadyRan;
  // A qualifying of an earlier run counts: the test is on its report.
  if (session == WeekendSession::Race && !qualifyingReportExists) return Refusal::QualifyingFirst;
  return Refusal::None;
}

bool AsksRetry(SessionOutcome outcome) { return outcome == SessionOutcome::RetryWanted; }

StartOutcome Weekend::Start() {
  StartupStatus status = ClaimWorkspace(engine_);
  // Each step runs only after an Ok, so status keeps the first failure.
  if (status == StartupStatus::Ok) status = OpenWorkspace(engine_);
  if (status == StartupStatus::Ok) status = LoadCurrentRace(engine_);
  return StartOutcomeOf(rules_, status);
}

StepOutcome Weekend::InstallRace() { return InstallRaceFolder(engine_); }

Refusal Weekend::CanRun(WeekendSession session) const {
  return RefusalOf(rules_, ran_, QualifyingReportExists(engine_), session);
}

SessionOutcome Weekend::Run(WeekendSession session) {
  // Returning before the loop means standings are never retried and sessionResult_ keeps the last
  // sim launch's value.
  if (session == WeekendSession::Standings) return MakeStandings(engine_);
  const bool qualifying = session == WeekendSession::Qualifying;
  for (;;) {
    const SimSession run = qualifying ? RunQualifyingSession(engine_) : RunRaceSession(engine_);
    // Stored ahead of every return below, so a lost screen or a declined retry still leaves the
    // last try's result.
    sessionResult_ = run.sessionResult;
    const SessionOutcome outcome = run.outcome;
    // Nothing more can be shown once the screen is lost.
    if (engine_.ui.ScreenLost()) return outcome;
    engine_.ui.AfterSimSession();
    if (!AsksRetry(outcome)) return outcome;
    if (!engine_.ui.AskRetry(
            {qualifying ? Message::QualifyingRetry : Message::RaceRetry, {}, {}})) {
      return outcome;
    }
  }
}

void Weekend::Ran(WeekendSession session) { ran_[Index(session)] = true; }

}  // namespace stintor
