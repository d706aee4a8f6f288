// The spine of stinta_b: start-up on the graphics screen, the menu loop over
// qualifying, race, standings and exit, and the sessions chained by yes/no
// questions. The weekend's order, guards and retries are the engine's
// (engine/weekend.h); here are the menu, its questions and its screens.
#pragma once

#include <cstdint>

#include "dos/dos_ui.h"
#include "dos/screen.h"
#include "engine/records.h"
#include "engine/weekend.h"

namespace stintor::dos {

// What the menu loop keeps between keys; the highlighted item lives in
// DosScreen::menuSelection.
struct MenuState {
  bool quitRequested = false;
  int exitStatus = 0;
};

// The menu screen chains the sessions by its questions and never refuses a
// session that ran; missing race files end the run with the farewell.
inline constexpr WeekendRules MenuWeekendRules{.sessionsRunOnce = false,
                                               .missingRaceFilesEndQuietly = true};

// One run of the program: screen, engine, weekend and menu state together.
struct StintaB {
  explicit StintaB(gfx::Display& display)
      : screen(display), ui(screen), engine(config, ui), weekend(engine, MenuWeekendRules) {}

  const BuildConfig& config = StintaBConfig;
  DosScreen screen;
  DosUi ui;
  Engine engine;
  Weekend weekend;
  MenuState state;
};

// Moves the highlight to the item; nothing is drawn when it is there already.
void SelectMenuItem(DosScreen& screen, int index);
// Rewrites "missing.txt" in the utility directory with the missing car
// files, whole or not at all; false when it could not be written.
bool WriteMissingCarsFile(const Engine& engine);

// Start-up: graphics, workspace, current race, menu screen, race folder.
// True when the menu loop may run; otherwise state says how the run ends.
bool StartUp(StintaB& program);
// Handles one key of the menu loop (an extended key's second byte is read).
void HandleMenuKey(StintaB& program, std::uint8_t key);
// Start-up, the menu loop until an exit is asked for, and the exit steps.
// Returns the exit status: 0 normal, 1 after a start-up failure, 3 when the
// window was closed (headless: the key script ran out).
int RunStintaB(StintaB& program);

}  // namespace stintor::dos
