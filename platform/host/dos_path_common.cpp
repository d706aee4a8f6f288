// The parts of DOS-style paths that are the same on every host.
#include <cctype>

#include "platform/host/dos_path.h"
#include "platform/host/file_system.h"

namespace stintor::host {

std::string CurrentDir() {
  // An empty answer from the system is a failure and is handed on as empty, not mapped to a DOS
  // path.
  const std::string host = System().CurrentDir();
  return host.empty() ? std::string() : ToDosPath(host);
}

bool ChangeDir(std::string_view dosPath) {
  // ToHostPath gives an empty path for an unknown drive; the working directory then stays as it
  // is.
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && System().ChangeDir(host);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // The colon keeps out drive forms such as "c:name". A NUL would end the name early in a C
    // call, so that "a\0b" would name "a".
    if (c == '\\' || c == '/' || c == ':' || c == '\0') return false;
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for a negative char other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace stintor::host
