/*
 * Decides what the main window does for each command and carries it out through the FormView, with
 * no toolkit calls of its own. A session button runs as a loop: Press feeds what it has just
 * learnt to React, shows the box React names, tells the weekend if the session ran, then takes the
 * next step until React says Finished. React and its helpers only read constant tables, so they
 * can be tested without a window. The results view is opened by ShowResults and closed by the
 * CloseResults command, both through SetStates.
 */
#include "win/window_model.h"

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor::win {
namespace {

// The report reader keeps this many characters of a line.
constexpr std::size_t ReportLineLimit = 249;

// The exit button is hidden before the OK button appears, and ClosedView does the reverse, so the
// two are not shown together at any step.
constexpr ControlState OpenedView[] = {
    {Role::ExitButton, false, false},
    {Role::ResultsOkButton, true, true},
    {Role::ResultsBox, true, true},
    {Role::ResultsList, true, true},
};
// The list keeps its lines, and its own state, inside the hidden box.
constexpr ControlState ClosedView[] = {
    {Role::ResultsOkButton, false, false},
    {Role::ResultsBox, false, false},
    {Role::ExitButton, true, true},
};

// Rows are picked by the numeric value of WeekendSession, so their order must follow that enum.
constexpr ReportView ReportViews[] = {
    {SeasonFile::QualifyingReport, "Qualifying results", 9, false, WindowMessage::QualifyingStored},
    {SeasonFile::StoredRaceResult, "Race results", 7, true, WindowMessage::RaceStored},
    {SeasonFile::StandingsReport, "Race results", 6, false, WindowMessage::StandingsStored},
};

// How each session button words what happens: the qualifying and the race
// alike, the standings their own way.
struct SessionButton {
  WindowMessage alreadyRan;
  // The one outcome besides Done that the window words itself; the others
  // have had the engine's message.
  SessionOutcome worded;
  WindowMessage wordedBox;
  // Names which text goes into wordedBox; Press looks the text up when it shows the box.
  BoxValue wordedValue;
  // The standings: the season has moved on once they are made, even when
  // their report cannot be shown.
  bool ranBeforeResults;
  WindowMessage made;  // once the results view shows
  BoxValue madeValue;
};
// Same row order as ReportViews: both are indexed by the session's value, and a new session needs
// a row in each.
constexpr SessionButton Buttons[] = {
    {WindowMessage::QualifyingAlreadyRan, SessionOutcome::CarsMissing,
     WindowMessage::QualifyingCarsMissing, BoxValue::MissingCars, false,
     WindowMessage::QualifyingSucceeded, BoxValue::None},
    {WindowMessage::RaceAlreadyRan, SessionOutcome::CarsMissing, WindowMessage::RaceCarsMissing,
     BoxValue::MissingCars, false, WindowMessage::RaceSucceeded, BoxValue::None},
    // After a table that could not be replaced the engine's message says it
    // all; the race did run, and the standings can be made again.
    {WindowMessage::StandingsAlreadyMade, SessionOutcome::NoRaceResult,
     WindowMessage::StandingsNeedRace, BoxValue::None, true, WindowMessage::StandingsMade,
     BoxValue::ReportName},
};

std::size_t Index(WeekendSession session) { return static_cast<std::size_t>(session); }

// Only None leads on to the run. The other refusals leave next at Finished, so their box ends the
// press.
PressReaction AfterRefusal(const SessionButton& button, Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return {.next = PressNext::RunSession};
    case Refusal::AlreadyRan:
      return {.box = button.alreadyRan};
    case Refusal::QualifyingFirst:
      return {.box = WindowMessage::QualifyingNotCompleted};
  }
  return {};
}

// For the race, Done leads to the results view, CarsMissing gives the RaceCarsMissing box with the
// missing files, and NoRaceResult gives an empty reaction that ends the press without a box.
PressReaction AfterOutcome(const SessionButton& button, SessionOutcome outcome) {
  if (outcome == SessionOutcome::Done) {
    return {.ran = button.ranBeforeResults, .next = PressNext::ShowResults};
  }
  if (outcome == button.worded) return {.box = button.wordedBox, .value = button.wordedValue};
  return {};
}

// The ran flag is the opposite of the one AfterOutcome gives, so a successful press reports the
// session exactly once. When the report could not be shown, ShowResults has already put up its box
// and nothing is added here.
PressReaction AfterResults(const SessionButton& button, ResultsShown results) {
  if (!results.shown) return {};
  return {.box = button.made, .value = button.madeValue, .ran = !button.ranBeforeResults};
}

}  // namespace

std::span<const ControlState> ResultsViewControls(bool open) {
  if (open) return OpenedView;
  return ClosedView;
}

const ReportView& ReportViewOf(WeekendSession session) { return ReportViews[Index(session)]; }

// The type held by the event tells how far the press has got. Once the first two types are ruled
// out only ResultsShown is left, so std::get finds it.
PressReaction React(WeekendSession session, const PressEvent& event) {
  const SessionButton& button = Buttons[Index(session)];
  if (const auto* refusal = std::get_if<Refusal>(&event)) return AfterRefusal(button, *refusal);
  if (const auto* outcome = std::get_if<SessionOutcome>(&event)) {
    return AfterOutcome(button, *outcome);
  }
  return AfterResults(button, std::get<ResultsShown>(event));
}

std::vector<TitleText> RaceTitles(const CurrentRace& race) {
  const auto title = [](Role control, const std::string& value) {
    return TitleText{control, ControlWith(control).text + value};
  };
  return {title(Role::RaceTitle, race.raceNumberText), title(Role::EventTitle, race.eventName),
          title(Role::TrackTitle, race.trackName)};
}

// The titles are set only after a Ready start; on failure the view is left untouched.
bool WindowModel::Start() {
  startedUp_ = weekend_.Start() == StartOutcome::Ready;
  if (!startedUp_) return false;
  for (const TitleText& title : RaceTitles(engine_.race)) view_.SetText(title.control, title.text);
  return true;
}

void WindowModel::InstallRace() {
  if (weekend_.InstallRace() == StepOutcome::Done) return;
  // Cleared before the window is asked to close, so StartedUp already tells of the failure while
  // it closes.
  startedUp_ = false;
  view_.CloseWindow();
}

void WindowModel::Do(Command command) {
  switch (command) {
    case Command::None:
    case Command::CloseAbout:  // the about box's
      return;
    case Command::Exit:
      view_.CloseWindow();
      return;
    case Command::About:
      view_.ShowAbout();
      return;
    case Command::SeasonReport:
      SeasonReport();
      return;
    case Command::Qualifying:
      Press(WeekendSession::Qualifying);
      return;
    case Command::Race:
      Press(WeekendSession::Race);
      return;
    case Command::Standings:
      Press(WeekendSession::Standings);
      return;
    case Command::CloseResults:
      SetStates(false);
      return;
  }
}

// A full race press learns Refusal::None, then Done, then ResultsShown{true}, and ends after the
// RaceSucceeded box. Any other answer on the way ends it sooner.
void WindowModel::Press(WeekendSession session) {
  PressEvent learnt = weekend_.CanRun(session);
  for (;;) {
    const PressReaction reaction = React(session, learnt);
    if (reaction.box) {
      std::string value;
      if (reaction.value == BoxValue::MissingCars) value = engine_.entries.missingCars;
      if (reaction.value == BoxValue::ReportName) {
        value = SeasonFileName(engine_, ReportViewOf(session).report);
      }
      Box(*reaction.box, value);
    }
    // Comes before the next step: the standings are recorded even if ShowResults then fails, while
    // the other two sessions wait for it to succeed.
    if (reaction.ran) weekend_.Ran(session);
    switch (reaction.next) {
      case PressNext::RunSession:
        learnt = weekend_.Run(session);
        break;
      case PressNext::ShowResults:
        learnt = ResultsShown{ShowResults(session)};
        break;
      case PressNext::Finished:
        return;
    }
  }
}

bool WindowModel::ShowResults(WeekendSession session) {
  const ReportView& view = ReportViewOf(session);
  const std::string name = SeasonFileName(engine_, view.report);
  host::TextReader report(SeasonFilePath(engine_, view.report));
  // Checked before any control changes, so a report that cannot be opened leaves the form as it
  // was.
  if (!report.IsOpen()) {
    Box(WindowMessage::ReportUnreadable, name);
    return false;
  }
  ResultsText results{view.caption, PixelsForPoints(view.fontPoints), {}};
  // The loop ends when no line is returned, not at an empty one: an optional holding an empty
  // string still counts as true.
  while (const std::optional<std::string> line = report.ReadLine(ReportLineLimit)) {
    if (view.stopsAtEmptyLine && host::IsEmptyLine(*line)) break;
    results.lines.push_back(host::ShownLine(*line));
  }
  SetStates(true);
  view_.ShowResults(results);
  // Focus follows SetStates, which has by then shown and enabled the OK button.
  view_.Focus(Role::ResultsOkButton);
  // In a session press this box comes before the one from AfterResults, such as RaceStored and
  // then RaceSucceeded.
  Box(view.stored, name);
  return true;
}

void WindowModel::SeasonReport() {
  const std::string page = SeasonFilePath(engine_, SeasonFile::SeasonPage);
  if (!host::Exists(page)) {
    Box(WindowMessage::SeasonPageMissing, SeasonFileName(engine_, SeasonFile::SeasonPage));
    return;
  }
  // A page that exists may still fail to open; that failure comes back through PageNotOpened.
  view_.OpenPage(host::ToHostPath(page));
}

void WindowModel::PageNotOpened(const std::string& hostPath) {
  Box(WindowMessage::SeasonPageNotOpened, hostPath);
}

void WindowModel::SetStates(bool resultsOpen) {
  for (const ControlState& state : ResultsViewControls(resultsOpen)) view_.SetState(state);
}

void WindowModel::Box(WindowMessage id, const std::string& value) {
  view_.ShowBox(WindowMessageBox(id, value));
}

}  // namespace stintor::win
