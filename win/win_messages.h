// The wording of every message box of the main-window builds, engine
// messages and the window's own, in one table. Plain text: no toolkit.
#pragma once

#include <string>

#include "engine/build_config.h"
#include "engine/engine_ui.h"
#include "platform/win/box_text.h"
#include "win/window_build.h"

namespace stintor::win {

// The box for one of the engine's notices in this build.
BoxText EngineMessageBox(const WindowBuild& build, const Notice& notice);

// The main window's own messages: session guards and outcomes, and the
// results view.
enum class WindowMessage {
  QualifyingAlreadyRan,
  QualifyingFailed,       // asked with Retry/Cancel
  QualifyingCarsMissing,  // value: the missing car files
  QualifyingSucceeded,
  RaceAlreadyRan,
  QualifyingNotCompleted,
  RaceFailed,       // asked with Retry/Cancel
  RaceCarsMissing,  // value: the missing car files
  RaceSucceeded,
  StandingsAlreadyMade,
  StandingsNeedRace,
  StandingsMade,        // value: the standings report's name
  QualifyingStored,     // value: the report's file name
  RaceStored,           // value: the report's file name
  StandingsStored,      // value: the report's file name
  ReportUnreadable,     // value: the report's file name
  SeasonPageMissing,    // value: the page's file name
  SeasonPageNotOpened,  // value: the page's host path
};

BoxText WindowMessageBox(WindowMessage id, const std::string& value = {});

// Said on standard error when the window cannot be opened: no display is
// named, or the one named could not be opened.
std::string NoDisplayText(const BuildConfig& config);
std::string DisplayUnreachableText(const BuildConfig& config);

// The status bar while the window waits for the sim to end.
inline constexpr const char* SimRunningStatus = "Waiting for Nascar 2/99 to end ...";

}  // namespace stintor::win
