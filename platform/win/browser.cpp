#include "platform/win/browser.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/win/message_box.h"

namespace stintor::win {
namespace {

BrowserHook& Hook() {
  static BrowserHook hook;
  return hook;
}

// The desktop's opener, watched: Qt would start it detached and count a
// start as success, though the opener fails when it finds no browser. It
// has no parent, so a browser it still runs when the program ends is left
// running.
void RunOpener(const QString& opener, const QUrl& page, const std::function<void()>& notOpened) {
  auto* process = new QProcess;
  // A browser it starts in the foreground writes where the program does,
  // never into a pipe that nobody reads.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, notOpened](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) notOpened();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, notOpened](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     notOpened();
                     process->deleteLater();
                   });
  process->start(opener, {page.toString(QUrl::FullyEncoded)});
}

}  // namespace

void SetBrowserHook(BrowserHook hook) { Hook() = std::move(hook); }

void OpenInBrowser(const std::string& hostPath, const std::function<void()>& notOpened) {
  if (Hook()) {
    if (!Hook()(hostPath)) notOpened();
    return;
  }
  if (!UnattendedLogFile().empty()) {
    AppendToUnattendedLog("open-page|" + hostPath);
    return;
  }
  // A file URL, one argument: the path is never read as a command or a web
  // address.
  const QUrl page = QUrl::fromLocalFile(QFile::decodeName(hostPath.c_str()));
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (!opener.isEmpty()) {
    RunOpener(opener, page, notOpened);
  } else if (!QDesktopServices::openUrl(page)) {
    notOpened();
  }
}

}  // namespace stintor::win
