/*
 * Runs the menu program from start-up to exit status. RunStintaB calls StartUp once, then hands
 * keys to HandleMenuKey until some step sets quitRequested. Each of the three flows runs its
 * session through program.weekend and shows the result, and a yes to the closing question of the
 * first two goes straight into the next flow without returning to the loop. The flows share
 * DosScreen::menuSelection, which has to agree with the item drawn as highlighted, and MenuState,
 * through which a step ends the loop.
 */
#include "dos/menu.h"

#include <cstdio>
#include <optional>
#include <string>

#include "dos/dialogs.h"
#include "dos/results_screens.h"
#include "engine/season_files.h"
#include "engine/session.h"
#include "engine/weekend.h"
#include "platform/host/text_file.h"

namespace stintor::dos {
namespace {

constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t ExtendedPrefix = 0;
constexpr std::uint8_t Up = 72;
constexpr std::uint8_t Down = 80;
constexpr std::int16_t ExitItem = 3;
// Indexed by menuSelection, so the order must follow the menu items: ENTER on item 3 becomes
// ESCAPE.
constexpr std::uint8_t ItemKeys[] = {'1', '2', '3', Escape};

std::uint8_t Ask(StintaB& program, MenuMessage message, const std::string& value = {}) {
  return ShowPanel(program.screen, MenuMessagePanel(message, value));
}

// The box names missing.txt, so it comes once the list is written.
void ReportMissingCars(StintaB& program) {
  if (WriteMissingCarsFile(program.engine)) {
    Ask(program, MenuMessage::MissingCars);
  } else {
    program.engine.ui.Show(
        {Message::FileWriteFailed, SeasonFileName(program.engine, SeasonFile::MissingCars), {}});
  }
}

// Graphics mode is left here because RunStintaB returns a nonzero exitStatus before it reaches its
// own LeaveGraphics.
void EndWithFailure(StintaB& program) {
  LeaveGraphics(program.screen);
  program.state.exitStatus = 1;
  program.state.quitRequested = true;
}

// A sim session with the weekend's retries. Nothing when the program has to
// end (graphics could not come back).
std::optional<SessionOutcome> RunSession(StintaB& program, WeekendSession session) {
  const SessionOutcome outcome = program.weekend.Run(session);
  // Lost graphics are tested before the outcome, so that no box is drawn on a screen that is gone.
  // The empty result differs from SessionOutcome::Done, so the callers' one comparison stops them
  // here too.
  if (program.ui.graphicsLost) {
    EndWithFailure(program);
    return std::nullopt;
  }
  if (outcome == SessionOutcome::CarsMissing) ReportMissingCars(program);
  return outcome;
}

// Made standings end the program. After NoRaceResult the highlight moves back to the race item and
// the menu goes on.
void StandingsFlow(StintaB& program) {
  Engine& engine = program.engine;
  SelectMenuItem(program.screen, 2);
  const SessionOutcome made = program.weekend.Run(WeekendSession::Standings);
  if (made == SessionOutcome::NoRaceResult) {
    Ask(program, MenuMessage::StandingsBeforeRace);
    SelectMenuItem(program.screen, 1);
  }
  // A table that could not be replaced has been reported; the race did run.
  if (made != SessionOutcome::Done) return;
  ShowStandingsScreen(program.screen, engine);
  Ask(program, MenuMessage::StandingsDone, SeasonFileName(engine, SeasonFile::StandingsReport));
  // The selection can be set directly, without SelectMenuItem, because the full redraw that
  // follows paints all items and the new highlight.
  program.screen.menuSelection = ExitItem;
  DrawMenuScreen(program.screen);
  program.state.quitRequested = true;
}

void RaceFlow(StintaB& program) {
  SelectMenuItem(program.screen, 1);
  // CanRun is asked before the session starts; a refusal puts the highlight on qualifying, the
  // step that has to come first.
  if (program.weekend.CanRun(WeekendSession::Race) != Refusal::None) {
    Ask(program, MenuMessage::QualifyingNotCompleted);
    SelectMenuItem(program.screen, 0);
    return;
  }
  if (RunSession(program, WeekendSession::Race) != SessionOutcome::Done) return;
  ShowRaceResultsScreen(program.screen, program.engine);
  if (IsYes(Ask(program, MenuMessage::RaceDoneQuestion))) StandingsFlow(program);
}

void QualifyingFlow(StintaB& program) {
  SelectMenuItem(program.screen, 0);
  if (RunSession(program, WeekendSession::Qualifying) != SessionOutcome::Done) return;
  ShowQualifyingScreen(program.screen, program.engine);
  if (IsYes(Ask(program, MenuMessage::QualifyingDoneQuestion))) RaceFlow(program);
}

// Takes the second byte of an extended key. The four items wrap round: up from item 0 gives (0 +
// 3) % 4 = 3, and down from item 3 gives (3 + 1) % 4 = 0. Up adds 3 because subtracting 1 would
// give -1 % 4, which is -1 in C++. Other second bytes just repaint the highlight.
void MoveHighlight(DosScreen& screen, std::uint8_t second) {
  std::int16_t& selection = screen.menuSelection;
  if (second == Up || second == Down) {
    DrawMenuItem(screen, selection, MenuItemText[selection]);
    selection = static_cast<std::int16_t>((selection + (second == Up ? 3 : 1)) % 4);
  }
  HighlightMenuItem(screen, selection, MenuItemText[selection]);
}

void ShowFarewell() {
  std::fputs(FarewellLine, stdout);
  std::fflush(stdout);
}

}  // namespace

// The index must be 0 to 3, since MenuItemText is read before the drawing routines check the
// range.
void SelectMenuItem(DosScreen& screen, int index) {
  if (screen.menuSelection == index) return;
  DrawMenuItem(screen, screen.menuSelection, MenuItemText[screen.menuSelection]);
  screen.menuSelection = static_cast<std::int16_t>(index);
  HighlightMenuItem(screen, index, MenuItemText[index]);
}

bool WriteMissingCarsFile(const Engine& engine) {
  host::TextWriter file(SeasonFilePath(engine, SeasonFile::MissingCars));
  file.Write("Following cars are needed to run the util: \n" + engine.entries.missingCars);
  file.Write("\n\nPlease check if they were copied from distribution files or check if\n");
  file.Write("the number of cars is not greater than 128 - \n");
  file.Write("then sim won't see som eof the cars !");
  return file.Close();
}

// The order matters: message boxes need graphics mode, and screen.race must be filled before
// DrawMenuScreen prints it. When graphics mode does not open, only the status is set, as there is
// no mode to leave.
bool StartUp(StintaB& program) {
  DosScreen& screen = program.screen;
  MenuState& state = program.state;
  if (StartGraphics(screen) != 0) {
    state.exitStatus = 1;
    return false;
  }
  DrawTitleLines(screen);
  switch (program.weekend.Start()) {
    case StartOutcome::Failed:
      EndWithFailure(program);
      return false;
    case StartOutcome::EndedQuietly:
      // Each missing race file has had its box; the run ends with the farewell.
      state.quitRequested = true;
      return false;
    case StartOutcome::Ready:
      break;
  }
  const CurrentRace& race = program.engine.race;
  screen.race = {race.raceNumberText, race.eventName, race.trackName};
  DrawMenuScreen(screen);
  if (program.weekend.InstallRace() == StepOutcome::Shown) {
    EndWithFailure(program);
    return false;
  }
  return true;
}

void HandleMenuKey(StintaB& program, std::uint8_t key) {
  DosScreen& screen = program.screen;
  if (key == Enter) key = ItemKeys[screen.menuSelection];
  switch (key) {
    case ExtendedPrefix:
      // Reading the second byte here also keeps it from being taken for a menu key: a 49 after the
      // prefix would otherwise choose qualifying, as '1' has that code.
      MoveHighlight(screen, screen.display.ReadKey());
      break;
    case Escape:
      SelectMenuItem(screen, ExitItem);
      program.state.quitRequested = true;
      break;
    case '1':
      QualifyingFlow(program);
      break;
    case '2':
      RaceFlow(program);
      break;
    case '3':
      StandingsFlow(program);
      break;
    default:
      break;
  }
}

int RunStintaB(StintaB& program) {
  if (StartUp(program)) {
    while (!program.state.quitRequested) {
      HandleMenuKey(program, program.screen.display.ReadKey());
    }
  }
  // Every wait after a close was taken as ESCAPE, so the step the window
  // was closed in has ended as ESCAPE ends it; the run ends here.
  if (program.screen.display.Closed()) {
    LeaveGraphics(program.screen);
    return gfx::kWindowClosedStatus;
  }
  // A failure returns without the farewell. Graphics mode was either never opened or already left
  // by EndWithFailure.
  if (program.state.exitStatus != 0) return program.state.exitStatus;
  LeaveGraphics(program.screen);
  ShowFarewell();
  return 0;
}

}  // namespace stintor::dos
