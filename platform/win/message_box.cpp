#include "platform/win/message_box.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/on_screen.h"

namespace stintor::win {
namespace {

BoxHook& Hook() {
  static BoxHook hook;
  return hook;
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
  const std::string name = UnattendedLogFile();
  // Binary: the lines end in a line feed on every system, so the logs of
  // two systems' runs compare byte for byte.
  std::FILE* log = std::fopen(name.c_str(), "ab");
  int error = errno;
  if (log != nullptr) {
    const bool written = std::fwrite(line.data(), 1, line.size(), log) == line.size();
    error = errno;
    if (std::fclose(log) == 0 && written) return;
    if (error == 0) error = errno;
  }
  // Without this the unattended run would end as if the user had closed
  // each box, and nobody would learn what the boxes said.
  std::fprintf(stderr, "%s: cannot write '%s' (%s); not recorded: %s", UnattendedLogVariable,
               name.c_str(), std::strerror(error), line.c_str());
}

BoxAnswer ShowMessageBox(const BoxText& box) {
  if (Hook()) return Hook()(box);
  if (!UnattendedLogFile().empty()) {
    const char* buttons = box.buttons == BoxButtons::RetryCancel ? "retry-cancel" : "ok";
    AppendToUnattendedLog("box|" + box.caption + "|" + IconName(box.icon) + "|" + buttons + "|" +
                          box.text);
    return DismissAnswer(box);
  }
  return BoxOnScreen(box);
}

}  // namespace stintor::win
