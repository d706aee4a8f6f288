#include "platform/win/message_box.h"

#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace stintor::win {
namespace {

BoxHook& Hook() {
  static BoxHook hook;
  return hook;
}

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

const char* IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return "error";
    case BoxIcon::Warning:
      return "warning";
    case BoxIcon::Information:
      break;
  }
  return "information";
}

BoxAnswer ShowOnScreen(const BoxText& box) {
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

}  // namespace

BoxAnswer DismissAnswer(const BoxText& box) {
  return box.buttons == BoxButtons::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
}

void SetBoxHook(BoxHook hook) { Hook() = std::move(hook); }

std::string UnattendedLogFile() {
  const char* value = std::getenv(UnattendedLogVariable);
  return value == nullptr ? std::string() : std::string(value);
}

std::string UnattendedLogLine(std::string_view entry) {
  std::string line;
  for (const char c : entry) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      default:
        line += c;
    }
  }
  return line + '\n';
}

void AppendToUnattendedLog(std::string_view entry) {
  const std::string line = UnattendedLogLine(entry);
  QFile log(QFile::decodeName(QByteArray::fromStdString(UnattendedLogFile())));
  if (log.open(QIODevice::Append | QIODevice::Text) &&
      log.write(line.data(), static_cast<qint64>(line.size())) ==
          static_cast<qint64>(line.size()) &&
      log.flush()) {
    return;
  }
  // Without this the unattended run would end as if the user had closed
  // each box, and nobody would learn what the boxes said.
  std::fprintf(stderr, "%s: cannot write '%s' (%s); not recorded: %s", UnattendedLogVariable,
               UnattendedLogFile().c_str(), log.errorString().toLocal8Bit().constData(),
               line.c_str());
}

BoxAnswer ShowMessageBox(const BoxText& box) {
  if (Hook()) return Hook()(box);
  if (!UnattendedLogFile().empty()) {
    const char* buttons = box.buttons == BoxButtons::RetryCancel ? "retry-cancel" : "ok";
    AppendToUnattendedLog("box|" + box.caption + "|" + IconName(box.icon) + "|" + buttons + "|" +
                          box.text);
    return DismissAnswer(box);
  }
  return ShowOnScreen(box);
}

}  // namespace stintor::win
