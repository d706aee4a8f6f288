// The engine's way to the user in the main-window builds: owner-less
// message boxes worded by this build's table, and the open-file dialog.
#pragma once

#include <memory>

#include "engine/engine_ui.h"
#include "platform/win/busy_windows.h"
#include "platform/win/open_dialog.h"
#include "win/window_build.h"

class QStatusBar;

namespace stintor::win {

class WindowUi : public EngineUi {
 public:
  WindowUi(const WindowBuild& build, OpenFileDialog& startFileDialog)
      : build_(build), startFileDialog_(startFileDialog) {}

  void Show(const Notice& notice) override;
  bool AskRetry(const Notice& notice) override;
  // The dialog hands back a host path; the engine keeps DOS paths.
  void AskStartFile(std::string& candidate) override;
  // While the sim runs the window repaints, says in its status bar that it
  // waits, and takes no input.
  void BeforeSimStart() override;
  void WhileSimRuns() override;
  void AfterSimEnd() override;

  void UseStatusBar(QStatusBar* statusBar) { statusBar_ = statusBar; }

 private:
  const WindowBuild& build_;
  OpenFileDialog& startFileDialog_;
  QStatusBar* statusBar_ = nullptr;
  std::unique_ptr<BusyWindows> busy_;
};

}  // namespace stintor::win
