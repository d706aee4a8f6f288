#include "platform/win/open_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <vector>

#include "platform/win/message_box.h"

namespace stintor::win {
namespace {

OpenDialogHook& Hook() {
  static OpenDialogHook hook;
  return hook;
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

void SetOpenDialogHook(OpenDialogHook hook) { Hook() = std::move(hook); }

bool OpenFileDialog::Execute() {
  std::optional<std::string> chosen;
  if (Hook()) {
    chosen = Hook()({title, filter});
  } else if (!UnattendedLogFile().empty()) {
    AppendToUnattendedLog("open-dialog|" + title + "|" + filter);
  } else {
    const QString name =
        QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title), QString(),
                                     QString::fromStdString(QtFilter(filter)));
    if (!name.isEmpty()) chosen = QFile::encodeName(name).toStdString();
  }
  if (!chosen) return false;
  fileName = *chosen;
  return true;
}

}  // namespace stintor::win
