#include "host/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "host/file_system.h"

namespace stintor::host {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HostExists(const std::string& path) { return System().Status(path, false).has_value(); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The name as it stands in dir, an exact match first; nothing when dir holds
// no such name.
std::optional<std::string> FindComponent(const std::string& dir, const std::string& name) {
  const std::string exact = dir.empty() ? name : dir + "/" + name;
  if (HostExists(exact)) return name;
  std::optional<std::string> found;
  static const std::string current = ".";
  System().FindName(dir.empty() ? current : dir, [&](std::string_view entry) {
    if (!EqualsIgnoringCase(entry, name)) return false;
    found = entry;
    return true;
  });
  return found;
}

std::string DriveRoot(char letter) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (letter == 'z') return "/";
  std::string prefix;
  if (const char* wine = std::getenv("WINEPREFIX"); wine != nullptr && *wine != '\0') {
    prefix = wine;
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    prefix = std::string(home) + "/.wine";
  } else {
    return {};
  }
  std::string link = prefix + "/dosdevices/" + letter + ":";
  return HostExists(link) ? link : std::string{};
}

}  // namespace

namespace {

struct Root {
  std::string base;  // the host directory the components hang from
  bool absolute = false;
  bool known = true;      // false: a drive that does not exist
  std::string_view rest;  // the components
};

Root RootOf(std::string_view dosPath) {
  Root root;
  root.rest = dosPath;
  std::string_view& rest = root.rest;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    root.base = DriveRoot(rest[0]);
    root.known = !root.base.empty();
    rest.remove_prefix(2);
    root.absolute = true;
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    root.base = "/";
    root.absolute = true;
  }
  return root;
}

void Append(std::string& path, std::string_view part) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += part;
}

// Calls each(component) for the non-empty components.
template <typename Each>
void ForEachComponent(std::string_view rest, Each each) {
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    if (end != 0) each(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

std::string Literal(const Root& root) {
  std::string path;
  path.reserve(root.base.size() + root.rest.size() + 1);
  path = root.base;
  ForEachComponent(root.rest, [&](std::string_view part) { Append(path, part); });
  if (path.empty()) path = ".";
  return path;
}

}  // namespace

std::string LiteralHostPath(std::string_view dosPath) {
  const Root root = RootOf(dosPath);
  return root.known ? Literal(root) : std::string();
}

std::string ToHostPath(std::string_view dosPath) {
  const Root root = RootOf(dosPath);
  if (!root.known) return {};
  // A path that exists as given needs no look into its folders: an exact
  // match wins for each component.
  std::string exact = Literal(root);
  if (HostExists(exact)) return exact;
  // A new file in a folder that exists as given: only its name is looked for.
  const std::size_t slash = exact.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = exact.substr(0, slash);
    const std::string name = exact.substr(slash + 1);
    if (name != "." && name != ".." && HostExists(folder)) {
      return folder + "/" + FindComponent(folder, name).value_or(name);
    }
  }

  // Below a name that is not there nothing is on disk to look for.
  std::string path = root.base;
  bool onDisk = true;
  ForEachComponent(root.rest, [&](std::string_view part) {
    std::string name(part);
    if (onDisk && part != "." && part != "..") {
      if (auto found = FindComponent(path, name)) {
        name = std::move(*found);
      } else {
        onDisk = false;
      }
    }
    Append(path, name);
  });
  if (path.empty()) path = ".";
  return path;
}

std::string ToDosPath(std::string_view hostPath) {
  std::string dos;
  if (!hostPath.empty() && hostPath.front() == '/') dos = "z:";
  for (char c : hostPath) dos += c == '/' ? '\\' : c;
  if (dos == "z:") dos += '\\';
  return dos;
}

std::string CurrentDir() {
  const std::string host = System().CurrentDir();
  return host.empty() ? std::string() : ToDosPath(host);
}

bool ChangeDir(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && System().ChangeDir(host);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (IsSeparator(c) || c == ':' || c == '\0') return false;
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
