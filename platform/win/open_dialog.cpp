/*
 * Asks the hook, the unattended log or the screen, in that order, for a file to open.
 */
#include "platform/win/open_dialog.h"

#include "platform/win/message_box.h"
#include "platform/win/on_screen.h"

namespace stintor::win {
namespace {

OpenDialogHook& Hook() {
  static OpenDialogHook hook;
  return hook;
}

}  // namespace

void SetOpenDialogHook(OpenDialogHook hook) { Hook() = std::move(hook); }

bool OpenFileDialog::Execute() {
  std::optional<std::string> chosen;
  if (Hook()) {
    chosen = Hook()({title, filter});
  } else if (!UnattendedLogFile().empty()) {
    // Nothing is chosen here, so Execute returns false as for a cancelled dialog, and fileName
    // keeps its earlier value.
    AppendToUnattendedLog("open-dialog|" + title + "|" + filter);
  } else {
    chosen = OpenDialogOnScreen({title, filter});
  }
  if (!chosen) return false;
  fileName = *chosen;
  return true;
}

}  // namespace stintor::win
