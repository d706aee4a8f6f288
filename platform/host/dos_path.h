// DOS-style paths on a POSIX host. A host path /a/b is the DOS path z:\a\b;
// other drive letters go through $WINEPREFIX/dosdevices/<letter>: (default
// ~/.wine). Every component resolves case-insensitively, an exact match first.
#pragma once

#include <string>
#include <string_view>

namespace stintor::host {

// The host path for a DOS path. Relative paths stay relative to the current
// directory. A component that exists in another letter case is taken as it
// is on disk; one that does not exist is kept as given, so new files are
// created with the name the caller chose. Empty when the drive is unknown.
std::string ToHostPath(std::string_view dosPath);
// The host path for a DOS path as it is spelt, without a look at the disk:
// the file ToHostPath finds whenever one exists under this very name. In a
// FolderScope its folder is the one the scope has found, once it has.
std::string LiteralHostPath(std::string_view dosPath);

// For one step of work on many files in the same few folders (the car files
// of a field, the race files of a season): while a scope lasts, the folder
// of each absolute path is looked up on disk once and its host path kept,
// so that only a file's own name is looked for. Folders are made, renamed
// or removed between steps (a race folder install, the sim's run), so a
// scope never lasts over a launch. Scopes nest; the outermost one forgets what was kept.
class FolderScope {
 public:
  FolderScope();
  ~FolderScope();
  FolderScope(const FolderScope&) = delete;
  FolderScope& operator=(const FolderScope&) = delete;
};
// The DOS form of an absolute host path ("/a/b" gives "z:\a\b").
std::string ToDosPath(std::string_view hostPath);

// The folder that holds a host path: "." for a bare name.
std::string HostFolderOf(const std::string& hostPath);

// The current working directory in DOS form, as the system reports it.
std::string CurrentDir();
// Changes the working directory; false when that is not possible.
bool ChangeDir(std::string_view dosPath);

// True when the name is a plain file name: no separator, no drive, not "..".
// Names taken from outside files must pass this before they name a file.
bool IsPlainFileName(std::string_view name);

// True when two names are the same but for the letter case, as DOS and
// Windows compare names.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace stintor::host
