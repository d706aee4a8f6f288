// The wording of every message panel of the menu-screen build, the
// engine's messages and the menu's own, in one table. Plain text.
#pragma once

#include <array>
#include <string>

#include "engine/engine_ui.h"

namespace stintor::dos {

struct PanelText {
  std::string title;
  int emphasis = 0;                  // colour of line 2; 0 leaves it black
  std::array<std::string, 4> lines;  // an empty line 4 is not drawn
};

enum class MenuMessage {
  MissingCars,
  QualifyingRetryQuestion,
  QualifyingDoneQuestion,
  QualifyingNotCompleted,
  RaceRetryQuestion,
  RaceDoneQuestion,
  StandingsBeforeRace,
  StandingsDone,  // value: the standings report's name
};

inline constexpr const char* StartFilePrompt =
    "Please input full path to your Nascar 2/99 including the filename";
inline constexpr const char* SimParametersPrompt =
    "Please input parameters for your Nascar 2/99 (ENTER for none)";
inline constexpr const char* FarewellLine = "\n\nBye for now ! See you soon !\n";

// The panel for one of the engine's notices.
PanelText EngineMessagePanel(const Notice& notice);
// The panel for one of the menu's own messages.
PanelText MenuMessagePanel(MenuMessage message, const std::string& value = {});

}  // namespace stintor::dos
