// The engine's way to the user in the main-window builds: owner-less
// message boxes worded by this build's table, and the open-file dialog.
#pragma once

#include "build_config.h"
#include "engine_ui.h"
#include "win/open_dialog.h"

namespace stintor::win {

class WindowUi : public EngineUi {
 public:
  WindowUi(const BuildConfig& config, OpenFileDialog& startFileDialog)
      : config_(config), startFileDialog_(startFileDialog) {}

  void Show(const Notice& notice) override;
  bool AskRetry(const Notice& notice) override;
  // The dialog hands back a host path; the engine keeps DOS paths.
  void AskStartFile(std::string& candidate) override;

 private:
  const BuildConfig& config_;
  OpenFileDialog& startFileDialog_;
};

}  // namespace stintor::win
