// A page opened in the desktop's web browser.
#pragma once

#include <functional>
#include <string>

namespace stintor::win {

// Opens the file (a host path) in the desktop's browser. notOpened is
// called once the desktop could not: at once, or from the message loop when
// the desktop's opener ends with a failure (no browser to start). In the
// unattended mode (message_box.h) nothing is opened: "open-page|<host path>"
// goes to the log and counts as opened.
void OpenInBrowser(const std::string& hostPath, const std::function<void()>& notOpened);

// When set, pages go to the hook instead of the browser and the hook's
// answer stands for the desktop's. An empty hook opens pages again.
using BrowserHook = std::function<bool(const std::string& hostPath)>;
void SetBrowserHook(BrowserHook hook);

}  // namespace stintor::win
