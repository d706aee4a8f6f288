// The test seam of the main-window program: a scripted user who answers
// every message box, open-file dialog, modal window and page for the browser
// without showing it, and keeps a record of what was put in front of them.
// One at a time.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "platform/win/open_dialog.h"

class QDialog;

namespace stintor::win {

class ScriptedUser {
 public:
  ScriptedUser();
  ~ScriptedUser();
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  // Every box in the order shown.
  std::vector<BoxText> boxes;
  // The answers to give, in order; once used up, each box is just closed
  // (OK, or Cancel at a Retry and Cancel box).
  std::deque<BoxAnswer> boxAnswers;
  // Called with each box as it is shown, before it is answered.
  std::function<void(const BoxText&)> onBox;

  std::vector<OpenDialogRequest> openDialogs;
  // Host paths to choose, in order; nothing, or none left, cancels.
  std::deque<std::optional<std::string>> openDialogAnswers;

  // Host paths of the pages opened in the browser, in order.
  std::vector<std::string> openedPages;
  // What the desktop answers when a page is opened.
  bool browserOpens = true;

  // Object names of the modal windows in the order shown.
  std::vector<std::string> modalWindows;
  // Handles each modal window (it is shown, not yet closed); the window's
  // result is returned. Without it the window is rejected.
  std::function<void(QDialog&)> onModal;
};

}  // namespace stintor::win
