// A message box with no owner window: a caption, one of three icons and OK
// or Retry and Cancel.
#pragma once

#include <functional>

#include "win_messages.h"

namespace stintor::win {

enum class BoxAnswer { Ok, Retry, Cancel };

// Shows the box and waits for the user's answer.
BoxAnswer ShowMessageBox(const BoxText& box);

// The answer of a user who just closes the box: OK, or Cancel.
BoxAnswer DismissAnswer(const BoxText& box);

// When set, every box goes to the hook instead of the screen and the hook's
// answer stands for the user's. An empty hook shows boxes again.
using BoxHook = std::function<BoxAnswer(const BoxText&)>;
void SetBoxHook(BoxHook hook);

// Name of the environment variable of the unattended mode: when it names a
// file, boxes and the open-file dialog are not shown; each is appended to
// that file and answered as a user who just closes it would.
inline constexpr const char* UnattendedLogVariable = "STINTOR_BOXES";
// The unattended log file, empty when the mode is off.
std::string UnattendedLogFile();
void AppendToUnattendedLog(const std::string& entry);

}  // namespace stintor::win
