// The weekend's decisions, with no disk and no front end: how a start-up
// ends, whether a session may run, and when the retry question comes.
#include <gtest/gtest.h>

#include "engine/calendar.h"
#include "engine/settings.h"
#include "engine/weekend.h"

namespace stintor {
namespace {

// The two rule sets differ in both flags. Under Window a session that has run is refused a second
// time and missing race files fail the start; under Menu sessions may repeat and missing race
// files end it quietly.
constexpr WeekendRules Window{.sessionsRunOnce = true, .missingRaceFilesEndQuietly = false};
constexpr WeekendRules Menu{.sessionsRunOnce = false, .missingRaceFilesEndQuietly = true};

TEST(Weekend, StartOutcomes) {
  struct Case {
    WeekendRules rules;
    StartupStatus status;
    StartOutcome outcome;
  };
  const Case cases[] = {
      {Window, StartupStatus::Ok, StartOutcome::Ready},
      {Window, StartupStatus::Failed, StartOutcome::Failed},
      {Window, StartupStatus::RaceFilesMissing, StartOutcome::Failed},
      {Menu, StartupStatus::Ok, StartOutcome::Ready},
      {Menu, StartupStatus::Failed, StartOutcome::Failed},
      {Menu, StartupStatus::RaceFilesMissing, StartOutcome::EndedQuietly},
  };
  for (const Case& c : cases) {
    // The rules change the outcome for RaceFilesMissing alone: Ok gives Ready and Failed gives
    // Failed under both sets.
    EXPECT_EQ(StartOutcomeOf(c.rules, c.status), c.outcome)
        << static_cast<int>(c.status) << (c.rules.missingRaceFilesEndQuietly ? " menu" : " window");
  }
}

TEST(Weekend, WhenASessionMayRun) {
  using S = WeekendSession;
  struct Case {
    const char* name;
    WeekendRules rules;
    // The flags fill from the left as the weekend goes on: {true, false, false} after qualifying,
    // {true, true, false} after the race, all three after the standings.
    SessionsRan ran;
    // Kept apart from the flags because a report can outlast the run that made it: with no flag
    // set and the report there, the race may still start.
    bool qualifyingReport;
    S session;
    Refusal refusal;
  };
  const Case cases[] = {
      {"first qualifying", Window, {}, false, S::Qualifying, Refusal::None},
      {"qualifying again in the window",
       Window,
       {true, false, false},
       true,
       S::Qualifying,
       Refusal::AlreadyRan},
      {"qualifying again on the menu",
       Menu,
       {true, false, false},
       true,
       S::Qualifying,
       Refusal::None},
      {"race before any qualifying", Window, {}, false, S::Race, Refusal::QualifyingFirst},
      {"race after an earlier run's qualifying", Window, {}, true, S::Race, Refusal::None},
      {"race on the menu without the report", Menu, {}, false, S::Race, Refusal::QualifyingFirst},
      {"race again: the flag comes first",
       Window,
       {true, true, false},
       false,
       S::Race,
       Refusal::AlreadyRan},
      {"race again on the menu", Menu, {true, true, false}, true, S::Race, Refusal::None},
      {"standings without a race", Window, {}, false, S::Standings, Refusal::None},
      {"standings again in the window",
       Window,
       {true, true, true},
       true,
       S::Standings,
       Refusal::AlreadyRan},
      {"standings again on the menu", Menu, {true, true, true}, true, S::Standings, Refusal::None},
  };
  for (const Case& c : cases) {
    // The order of the checks matters. With {true, true, false} and no report, a Window race must
    // give AlreadyRan, not QualifyingFirst. Standings need neither a race nor a report.
    EXPECT_EQ(RefusalOf(c.rules, c.ran, c.qualifyingReport, c.session), c.refusal) << c.name;
  }
}

// Every other outcome listed here must not ask, CarsMissing and Failed included. A new outcome has
// to be added to the list by hand to be covered.
TEST(Weekend, OnlyAFailedLaunchAsksForARetry) {
  for (const SessionOutcome outcome :
       {SessionOutcome::Done, SessionOutcome::CarsMissing, SessionOutcome::Failed,
        SessionOutcome::NoRaceResult, SessionOutcome::TableNotReplaced}) {
    EXPECT_FALSE(AsksRetry(outcome)) << static_cast<int>(outcome);
  }
  EXPECT_TRUE(AsksRetry(SessionOutcome::RetryWanted));
}

}  // namespace
}  // namespace stintor
