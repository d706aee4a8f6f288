#include "win/window_ui.h"

#include "platform/host/dos_path.h"
#include "platform/win/message_box.h"
#include "win/win_messages.h"

namespace stintor::win {

void WindowUi::Show(const Notice& notice) { ShowMessageBox(EngineMessageBox(build_, notice)); }

bool WindowUi::AskRetry(const Notice& notice) {
  return ShowMessageBox(EngineMessageBox(build_, notice)) == BoxAnswer::Retry;
}

void WindowUi::AskStartFile(std::string& candidate) {
  if (startFileDialog_.Execute()) candidate = host::ToDosPath(startFileDialog_.fileName);
}

void WindowUi::BeforeSimStart() {
  busy_ = std::make_unique<BusyWindows>();
  if (showStatus_) showStatus_(SimRunningStatus);
}

void WindowUi::WhileSimRuns() {
  if (busy_) busy_->ProcessEvents();
}

void WindowUi::AfterSimEnd() {
  busy_.reset();
  if (showStatus_) showStatus_(currentHint_());
}

}  // namespace stintor::win
