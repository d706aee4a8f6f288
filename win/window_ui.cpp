#include "window_ui.h"

#include "host/dos_path.h"
#include "win/message_box.h"
#include "win_messages.h"

namespace stintor::win {

void WindowUi::Show(const Notice& notice) { ShowMessageBox(EngineMessageBox(config_, notice)); }

bool WindowUi::AskRetry(const Notice& notice) {
  return ShowMessageBox(EngineMessageBox(config_, notice)) == BoxAnswer::Retry;
}

void WindowUi::AskStartFile(std::string& candidate) {
  if (startFileDialog_.Execute()) candidate = host::ToDosPath(startFileDialog_.fileName);
}

}  // namespace stintor::win
