// The engine's way to the user in the main-window builds: owner-less
// message boxes worded by this build's table, and the open-file dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine_ui.h"
#include "platform/win/busy_windows.h"
#include "platform/win/open_dialog.h"
#include "win/window_build.h"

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

  // The window's status line: show sets its text, hint is the current hint
  // that it shows again once the sim has ended.
  void UseStatusLine(std::function<void(const std::string&)> show,
                     std::function<std::string()> hint) {
    showStatus_ = std::move(show);
    currentHint_ = std::move(hint);
  }

 private:
  const WindowBuild& build_;
  OpenFileDialog& startFileDialog_;
  std::function<void(const std::string&)> showStatus_;
  std::function<std::string()> currentHint_;
  std::unique_ptr<BusyWindows> busy_;
};

}  // namespace stintor::win
