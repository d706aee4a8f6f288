#include "menu.h"

#include <cstdio>
#include <string>

#include "calendar.h"
#include "entry_table.h"
#include "host/files.h"
#include "host/text_file.h"
#include "journal.h"
#include "launch.h"
#include "qualifying.h"
#include "race_folder.h"
#include "results_screens.h"
#include "scoring.h"
#include "settings.h"

namespace stintor::dos {
namespace {

constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t ExtendedPrefix = 0;
constexpr std::uint8_t Up = 72;
constexpr std::uint8_t Down = 80;
constexpr std::int16_t ExitItem = 3;
constexpr std::uint8_t ItemKeys[] = {'1', '2', '3', Escape};

std::uint8_t Ask(StintaB& program, MenuMessage message, const std::string& value = {}) {
  return ShowPanel(program.screen, MenuMessagePanel(message, value));
}

bool IsYes(std::uint8_t answer) { return answer == 'y' || answer == 'Y'; }

// The box names missing.txt, so it comes once the list is written.
void ReportMissingCars(StintaB& program) {
  if (WriteMissingCarsFile(program.engine)) {
    Ask(program, MenuMessage::MissingCars);
  } else {
    program.engine.ui.Show({Message::FileWriteFailed, MissingCarsFileName, {}});
  }
}

void EndWithFailure(StintaB& program) {
  LeaveGraphics(program.screen);
  program.state.exitStatus = 1;
  program.state.quitRequested = true;
}

// Runs a launch again for as long as it fails and the user says yes.
// False when the program has to end (graphics could not come back).
template <typename Launch>
bool RunLaunch(StintaB& program, Launch launch, MenuMessage retryQuestion) {
  MenuState& state = program.state;
  for (;;) {
    state.sessionResult = static_cast<std::int16_t>(launch(program.engine));
    if (program.ui.graphicsLost) {
      EndWithFailure(program);
      return false;
    }
    DrawMenuScreen(program.screen);
    if (state.sessionResult == LaunchFailed) {
      if (IsYes(Ask(program, retryQuestion))) continue;
    } else if (state.sessionResult == LaunchCarsMissing) {
      ReportMissingCars(program);
    }
    return true;
  }
}

void StandingsFlow(StintaB& program) {
  Engine& engine = program.engine;
  SelectMenuItem(program.screen, 2);
  const int scored = ScoreRace(engine);
  if (scored == ScoreNoRaceResult) {
    Ask(program, MenuMessage::StandingsBeforeRace);
    SelectMenuItem(program.screen, 1);
  }
  // A table that could not be replaced has been reported; the race did run.
  if (scored != ScoreDone) return;
  // The race is in the season table now: the race number moves on before
  // anything is shown, or a run ended during the standings would leave the
  // race to be counted again.
  if (!AdvanceRaceNumber(engine)) {
    engine.ui.Show({Message::FileWriteFailed, std::string(engine.config.settingsFileName), {}});
  }
  ShowStandingsScreen(program.screen, engine);
  Ask(program, MenuMessage::StandingsDone, engine.race.raceNumberText + "stand.stn");
  program.screen.menuSelection = ExitItem;
  DrawMenuScreen(program.screen);
  program.state.quitRequested = true;
}

void RaceFlow(StintaB& program) {
  Engine& engine = program.engine;
  SelectMenuItem(program.screen, 1);
  if (!host::Exists(engine.race.raceNumberText + "qual_r.stn")) {
    Ask(program, MenuMessage::QualifyingNotCompleted);
    SelectMenuItem(program.screen, 0);
    return;
  }
  if (!RunLaunch(program, LaunchRace, MenuMessage::RaceRetryQuestion)) return;
  if (program.state.sessionResult != LaunchDone) return;
  if (StoreRaceResult(engine, engine.paths.simRaceResult) != 0) return;
  ShowRaceResultsScreen(program.screen, engine);
  if (IsYes(Ask(program, MenuMessage::RaceDoneQuestion))) StandingsFlow(program);
}

void QualifyingFlow(StintaB& program) {
  Engine& engine = program.engine;
  SelectMenuItem(program.screen, 0);
  if (!RunLaunch(program, LaunchQualifying, MenuMessage::QualifyingRetryQuestion)) return;
  if (program.state.sessionResult != LaunchDone) return;
  if (ReadEntryTable(engine) == 1) {
    ReportMissingCars(program);
    return;
  }
  ReadUserQualifying(engine);
  if (ReadRealQualifying(engine) != 0) return;
  // A grid that could not be built has been reported; there is no grid to show.
  if (BuildStartingGrid(engine) != 0) return;
  ShowQualifyingScreen(program.screen, engine);
  if (IsYes(Ask(program, MenuMessage::QualifyingDoneQuestion))) RaceFlow(program);
}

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

void SelectMenuItem(DosScreen& screen, int index) {
  if (screen.menuSelection == index) return;
  DrawMenuItem(screen, screen.menuSelection, MenuItemText[screen.menuSelection]);
  screen.menuSelection = static_cast<std::int16_t>(index);
  HighlightMenuItem(screen, index, MenuItemText[index]);
}

bool WriteMissingCarsFile(const Engine& engine) {
  host::TextWriter file(MissingCarsFileName);
  file.Write("Following cars are needed to run the util: \n" + engine.entries.missingCars);
  file.Write("\n\nPlease check if they were copied from distribution files or check if\n");
  file.Write("the number of cars is not greater than 128 - \n");
  file.Write("then sim won't see som eof the cars !");
  return file.Close();
}

bool StartUp(StintaB& program) {
  DosScreen& screen = program.screen;
  MenuState& state = program.state;
  if (StartGraphics(screen) != 0) {
    state.exitStatus = 1;
    return false;
  }
  DrawTitleLines(screen);
  if (ClaimWorkspace(program.engine) != StartupOk || OpenWorkspace(program.engine) != StartupOk) {
    EndWithFailure(program);
    return false;
  }
  const int loaded = LoadCurrentRace(program.engine);
  if (loaded == StartupFailed) {
    EndWithFailure(program);
    return false;
  }
  // Each missing race file has had its box; the run ends with the farewell.
  if (loaded == StartupRaceFilesMissing) {
    state.quitRequested = true;
    return false;
  }
  const CurrentRace& race = program.engine.race;
  screen.race = {race.raceNumberText, race.eventName, race.trackName};
  DrawMenuScreen(screen);
  if (InstallRaceFolder(program.engine) != 0) {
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
  if (program.state.exitStatus != 0) return program.state.exitStatus;
  LeaveGraphics(program.screen);
  ShowFarewell();
  return 0;
}

}  // namespace stintor::dos
