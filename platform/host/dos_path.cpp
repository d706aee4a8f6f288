#include "host/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace stintor::host {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HostExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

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

// The name as it stands in dir, or the name as given when nothing matches.
std::string ResolveComponent(const std::string& dir, const std::string& name) {
  const std::string exact = dir.empty() ? name : dir + "/" + name;
  if (HostExists(exact)) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return name;
  std::string found = name;
  while (const dirent* e = ::readdir(d)) {
    if (EqualsIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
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

std::string ToHostPath(std::string_view dosPath) {
  std::string base;  // the host directory the components hang from
  std::string_view rest = dosPath;
  bool absolute = false;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    base = DriveRoot(rest[0]);
    if (base.empty()) return {};
    rest.remove_prefix(2);
    absolute = true;
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base = "/";
    absolute = true;
  }

  std::vector<std::string> parts;
  std::string current;
  for (char c : rest) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);

  std::string path = base;
  for (const std::string& part : parts) {
    std::string resolved = part == "." || part == ".." ? part : ResolveComponent(path, part);
    if (path.empty()) {
      path = resolved;
    } else if (path.back() == '/') {
      path += resolved;
    } else {
      path += "/" + resolved;
    }
  }
  if (path.empty()) return absolute ? base : ".";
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
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return ToDosPath(buffer.data());
}

bool ChangeDir(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && ::chdir(host.c_str()) == 0;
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
