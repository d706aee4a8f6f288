#include "platform/win/on_screen.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <string_view>
#include <vector>

namespace stintor::win {
namespace {

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return QMessageBox::Critical;
    case BoxIcon::Warning:
      return QMessageBox::Warning;
    case BoxIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

std::vector<std::string_view> SplitAtBars(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t bar = text.find('|');
    parts.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) return parts;
    text.remove_prefix(bar + 1);
  }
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

std::string QtFilter(std::string_view filter) {
  const std::vector<std::string_view> parts = SplitAtBars(filter);
  std::string result;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!result.empty()) result += ";;";
    result += std::string(parts[i]) + " (" + std::string(parts[i + 1]) + ")";
  }
  return result;
}

BoxAnswer BoxOnScreen(const BoxText& box) {
  // No parent: the box belongs to no window, like the engine's own boxes.
  // The texts are 8-bit, like the car files and reports they quote.
  QMessageBox dialog(QtIcon(box.icon), QString::fromLatin1(box.caption.data(), box.caption.size()),
                     QString::fromLatin1(box.text.data(), box.text.size()), QMessageBox::NoButton,
                     nullptr);
  dialog.setTextFormat(Qt::PlainText);
  if (box.buttons == BoxButtons::RetryCancel) {
    dialog.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
    dialog.setDefaultButton(QMessageBox::Retry);
    dialog.setEscapeButton(QMessageBox::Cancel);
  } else {
    dialog.setStandardButtons(QMessageBox::Ok);
    dialog.setEscapeButton(QMessageBox::Ok);
  }
  const int pressed = dialog.exec();
  if (box.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  return pressed == QMessageBox::Retry ? BoxAnswer::Retry : BoxAnswer::Cancel;
}

std::optional<std::string> OpenDialogOnScreen(const OpenDialogRequest& request) {
  const QString name =
      QFileDialog::getOpenFileName(nullptr, QString::fromStdString(request.title), QString(),
                                   QString::fromStdString(QtFilter(request.filter)));
  if (name.isEmpty()) return std::nullopt;
  return QFile::encodeName(name).toStdString();
}

void PageInBrowser(const std::string& hostPath, const std::function<void()>& notOpened) {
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
