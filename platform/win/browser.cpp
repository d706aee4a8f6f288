/*
 * Offers a page to one taker in a fixed order: the hook, then the unattended log, then the
 * desktop's browser.
 */
#include "platform/win/browser.h"

#include "platform/win/message_box.h"
#include "platform/win/on_screen.h"

namespace stintor::win {
namespace {

BrowserHook& Hook() {
  static BrowserHook hook;
  return hook;
}

}  // namespace

void SetBrowserHook(BrowserHook hook) { Hook() = std::move(hook); }

void OpenInBrowser(const std::string& hostPath, const std::function<void()>& notOpened) {
  if (Hook()) {
    // A refusal by the hook calls notOpened before this function returns.
    if (!Hook()(hostPath)) notOpened();
    return;
  }
  if (!UnattendedLogFile().empty()) {
    AppendToUnattendedLog("open-page|" + hostPath);
    return;
  }
  PageInBrowser(hostPath, notOpened);
}

}  // namespace stintor::win
