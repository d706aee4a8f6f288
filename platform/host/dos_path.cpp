#include "platform/host/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/host/file_system.h"

namespace stintor::host {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HostExists(const std::string& path) { return System().Status(path, false).has_value(); }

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

struct Walked {
  std::string path;
  bool onDisk = true;  // false below a name that is not there
};

// Each component as it stands on disk, an exact match first. Below a name
// that is not there nothing is on disk to look for: the rest stays as given.
Walked Walk(Walked from, std::string_view rest) {
  ForEachComponent(rest, [&](std::string_view part) {
    std::string name(part);
    if (from.onDisk && part != "." && part != "..") {
      if (auto found = FindComponent(from.path, name)) {
        name = std::move(*found);
      } else {
        from.onDisk = false;
      }
    }
    Append(from.path, name);
  });
  return from;
}

// The folders a FolderScope has found, by the DOS folder as spelt.
thread_local int scopeDepth = 0;
thread_local std::unordered_map<std::string, Walked> keptFolders;

struct Split {
  std::string_view folder;  // the DOS path up to and with its last separator
  Root folderRoot;          // the components of the folder
  std::string_view name;    // the last component
};

Split SplitName(std::string_view dosPath, const Root& root) {
  const std::size_t cut = root.rest.find_last_of("\\/");
  Split split{dosPath, root, {}};
  if (cut == std::string_view::npos) {
    split.name = root.rest;
    split.folderRoot.rest = {};
  } else {
    split.name = root.rest.substr(cut + 1);
    split.folderRoot.rest = root.rest.substr(0, cut);
  }
  split.folder = dosPath.substr(0, dosPath.size() - split.name.size());
  return split;
}

const Walked* KeptFolder(std::string_view dosFolder) {
  const auto kept = keptFolders.find(std::string(dosFolder));
  return kept == keptFolders.end() ? nullptr : &kept->second;
}

// A path's folder looked up once in the scope, then its name in it: the
// same walk as without a scope, cut after the folder.
std::string InKeptFolder(std::string_view dosPath, const Root& root) {
  const Split split = SplitName(dosPath, root);
  const Walked* folder = KeptFolder(split.folder);
  if (folder == nullptr) {
    const std::string literal = Literal(split.folderRoot);
    Walked found = HostExists(literal) ? Walked{literal, true}
                                       : Walk({split.folderRoot.base, true}, split.folderRoot.rest);
    folder = &keptFolders.emplace(std::string(split.folder), std::move(found)).first->second;
  }
  return Walk(*folder, split.name).path;
}

}  // namespace

FolderScope::FolderScope() { ++scopeDepth; }

FolderScope::~FolderScope() {
  if (--scopeDepth == 0) keptFolders.clear();
}

std::string LiteralHostPath(std::string_view dosPath) {
  const Root root = RootOf(dosPath);
  if (!root.known) return {};
  if (scopeDepth > 0 && root.absolute) {
    const Split split = SplitName(dosPath, root);
    if (const Walked* folder = KeptFolder(split.folder); folder != nullptr) {
      std::string path = folder->path;
      if (!split.name.empty()) Append(path, split.name);
      return path;
    }
  }
  return Literal(root);
}

std::string ToHostPath(std::string_view dosPath) {
  const Root root = RootOf(dosPath);
  if (!root.known) return {};
  if (scopeDepth > 0 && root.absolute) return InKeptFolder(dosPath, root);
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
  Walked walked = Walk({root.base, true}, root.rest);
  if (walked.path.empty()) walked.path = ".";
  return std::move(walked.path);
}

std::string ToDosPath(std::string_view hostPath) {
  std::string dos;
  if (!hostPath.empty() && hostPath.front() == '/') dos = "z:";
  for (char c : hostPath) dos += c == '/' ? '\\' : c;
  if (dos == "z:") dos += '\\';
  return dos;
}

std::string HostFolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

}  // namespace stintor::host
