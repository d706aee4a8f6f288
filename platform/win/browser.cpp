#include "win/browser.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "win/message_box.h"

namespace stintor::win {
namespace {

BrowserHook& Hook() {
  static BrowserHook hook;
  return hook;
}

}  // namespace

void SetBrowserHook(BrowserHook hook) { Hook() = std::move(hook); }

bool OpenInBrowser(const std::string& hostPath) {
  if (Hook()) return Hook()(hostPath);
  if (!UnattendedLogFile().empty()) {
    AppendToUnattendedLog("open-page|" + hostPath);
    return true;
  }
  // A file URL: the path is never read as a command or a web address.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(hostPath.c_str())));
}

}  // namespace stintor::win
