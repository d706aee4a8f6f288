// The wording of every message box of the main-window builds, engine
// messages and the window's own, in one table. Plain text: no toolkit.
#pragma once

#include <string>

#include "build_config.h"
#include "engine_ui.h"

namespace stintor::win {

enum class BoxIcon { Error, Warning, Information };
enum class BoxButtons { Ok, RetryCancel };

struct BoxText {
  std::string caption;
  BoxIcon icon = BoxIcon::Information;
  BoxButtons buttons = BoxButtons::Ok;
  std::string text;
};

// The box for one of the engine's notices in this build.
BoxText EngineMessageBox(const BuildConfig& config, const Notice& notice);

}  // namespace stintor::win
