// A message box with no owner window: a caption, one of three icons and OK
// or Retry and Cancel.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/win/box_text.h"

namespace stintor::win {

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

// An entry of the log is one line of fields joined by '|', the last of which
// may hold '|' itself:
//   box|<caption>|<error, warning or information>|<ok or retry-cancel>|<text>
//   open-dialog|<title>|<filter>
//   open-page|<host path> (browser.h)
// So that a script can read the log line by line, a line feed in an entry is
// written as the two characters \n, a carriage return as \r and a backslash
// (as in every DOS path) as \\. The line returned ends with its line feed.
std::string UnattendedLogLine(std::string_view entry);
// Appends the entry; a log that cannot be written is said on standard
// error, with the entry, and the box is answered all the same.
void AppendToUnattendedLog(std::string_view entry);

}  // namespace stintor::win
