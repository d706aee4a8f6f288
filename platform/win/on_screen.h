// What each toolkit puts on the screen itself. message_box.cpp,
// open_dialog.cpp and browser.cpp decide whether it is shown at all (a
// test's hook, the unattended log); on_screen.cpp shows it with Qt,
// on_screen_windows.cpp with the Windows API.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win/box_text.h"

namespace stintor::win {

struct OpenDialogRequest {
  std::string title;
  std::string filter;  // "Executables (EXE)|*.exe|Batch files (BAT)|*.bat"
};

// The box, owned by no window; the user's answer.
BoxAnswer BoxOnScreen(const BoxText& box);
// The system's open-file dialog; the host path chosen, or nothing when it
// was cancelled.
std::optional<std::string> OpenDialogOnScreen(const OpenDialogRequest& request);
// The page opened in the desktop's browser; notOpened is called when that
// fails, at once or later from the message loop.
void PageInBrowser(const std::string& hostPath, const std::function<void()>& notOpened);

}  // namespace stintor::win
