/*
 * Keeps a tree of files and folders in memory and answers file calls on it with the errors the
 * platform would give. One table leads from absolute path to node, and each folder node also lists
 * the names in it, so paths are added and removed through helpers that keep the two in step. Calls
 * that take a path first bring it to its absolute form. Open files share ownership of their node,
 * so one that is removed or replaced can still be used through its descriptor. A snapshot of the
 * whole tree can be taken and later put back.
 */
#include "memory_file_system.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/host/dos_path.h"
#include "test_support.h"

namespace stintor::test {
namespace {

using Failure = MemoryFileSystem::Failure;

// 0 to 2 are the standard streams. Descriptor 3 is the first slot of open_, 4 the second, and so
// on.
constexpr int FirstDescriptor = 3;

// The system's answers: the Windows layer's errno beside the system's own
// error (or the layer's own refusal), or POSIX's errno alone.
#ifdef _WIN32
constexpr Failure NoFile{ENOENT, ERROR_FILE_NOT_FOUND};
constexpr Failure NoFolder{ENOENT, ERROR_PATH_NOT_FOUND};
constexpr Failure AlreadyThere{EEXIST, ERROR_FILE_EXISTS};
constexpr Failure WriteProtected{EACCES, ERROR_ACCESS_DENIED};
constexpr Failure AFolder{EACCES, ERROR_ACCESS_DENIED};
// No system error stands behind this one, so FailureText gives the text itself.
constexpr Failure NotAFolder{EACCES, ERROR_SUCCESS, "it is not a folder"};
constexpr Failure FolderHeld{EACCES, ERROR_SHARING_VIOLATION};
constexpr Failure BadDescriptor{EBADF, ERROR_INVALID_HANDLE};
#else
constexpr Failure NoFile{ENOENT, ENOENT};
// The same answer as NoFile here; the two are kept apart because Windows tells them apart.
constexpr Failure NoFolder{ENOENT, ENOENT};
constexpr Failure AlreadyThere{EEXIST, EEXIST};
constexpr Failure WriteProtected{EACCES, EACCES};
constexpr Failure AFolder{EISDIR, EISDIR};
constexpr Failure NotAFolder{ENOTDIR, ENOTDIR};
constexpr Failure FolderHeld{EBUSY, EBUSY};  // never: a lock there holds no folder
constexpr Failure BadDescriptor{EBADF, EBADF};
#endif

constexpr char Separator = Windows ? '\\' : '/';
// "/", or on Windows a drive's root ("C:\").
constexpr std::size_t RootLength = Windows ? 3 : 1;

// Judges by length alone, so it holds only for a path that Absolute or FullPath has made.
bool IsRoot(const std::string& absolute) { return absolute.size() == RootLength; }

// "/a/b" gives "b"; a root gives an empty name.
std::string NameOf(const std::string& absolute) {
  return absolute.substr(absolute.rfind(Separator) + 1);
}

// Windows keeps one permission, read-only: no write bit at all.
unsigned Reported(unsigned mode) {
  if (!Windows) return mode;
  return (mode & 0222) != 0 ? 0666 : 0444;
}

// Elsewhere than on Windows the owner's bit decides; on Windows any write bit will do. Mode 0464
// is therefore protected on the first and writable on the second.
bool IsWriteProtected(unsigned mode) { return (Reported(mode) & 0200) == 0; }

}  // namespace

#ifdef _WIN32

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// What Windows drops of a name: one closing full stop, and at the end of
// the path every closing full stop and blank.
std::string_view Trimmed(std::string_view part, bool last) {
  // As the last part "a. ." becomes "a", and "..." becomes empty, which FullPath skips. In the
  // middle "a." becomes "a", but "a.." stays.
  if (last) {
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
  } else if (part.size() >= 2 && part.back() == '.' && part[part.size() - 2] != '.') {
    part.remove_suffix(1);
  }
  return part;
}

}  // namespace

// Either separator; "\a" on the current drive, "c:a" in the current folder
// when it is on that drive. A path of another machine ("\\server\share")
// names nothing here.
std::string MemoryFileSystem::FullPath(const std::string& path) const {
  std::string_view rest = path;
  std::string full;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const std::string_view drive = rest.substr(0, 2);
    rest.remove_prefix(2);
    const bool onCurrentDrive =
        host::EqualsIgnoringCase(drive, std::string_view(cwd_).substr(0, 2));
    // Only one current folder is kept, so "d:a" on a drive other than the current one starts at
    // that drive's root.
    if (onCurrentDrive && (rest.empty() || !IsSeparator(rest.front()))) {
      full = cwd_;
    } else {
      full = std::string(drive) + '\\';
    }
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    // The empty result matches no node, so such a path is simply not found.
    if (rest.size() >= 2 && IsSeparator(rest[1])) return {};
    full = cwd_.substr(0, RootLength);
  } else {
    full = cwd_;
  }
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find_first_of("\\/"), rest.size());
    const bool last = end == rest.size();
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(last ? end : end + 1);
    if (part == "..") {
      // "C:\a\b" becomes "C:\a". "C:\a" is cut to "C:" and gets its separator back, and so does
      // "C:\" itself, so ".." never climbs above the root.
      full.resize(std::max(full.rfind('\\'), RootLength - 1));
      if (full.size() < RootLength) full += '\\';
      continue;
    }
    const std::string_view name = Trimmed(part, last);
    if (part == "." || name.empty()) continue;
    if (full.back() != '\\') full += '\\';
    full += name;
  }
  return full;
}

// Gives the path as the tree spells it, since nodes_ is searched by exact text. With "Data"
// stored, "c:\data\New.txt" becomes "C:\Data\New.txt": known names take their stored case, and
// from the first unknown one on the caller's spelling stays. The result refers to out, which must
// live as long as it is used.
const std::string& MemoryFileSystem::Absolute(const std::string& path, std::string& out) const {
  const std::string full = FullPath(path);
  out.clear();
  if (full.empty()) return out;
  out = full.substr(0, RootLength);
  out.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(out.front())));
  // Below a name that is not there, nothing is there to spell.
  bool there = true;
  std::string_view rest = std::string_view(full).substr(RootLength);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\\'), rest.size());
    std::string_view name = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const Node* folder = there ? Find(out) : nullptr;
    there = folder != nullptr;
    if (there) {
      // An exact match goes before one that differs in letter case.
      const auto& names = folder->names;
      auto found = std::find(names.begin(), names.end(), name);
      if (found == names.end()) {
        found = std::find_if(names.begin(), names.end(), [name](const std::string& entry) {
          return host::EqualsIgnoringCase(entry, name);
        });
      }
      if (found != names.end()) {
        name = *found;
      } else {
        there = false;
      }
    }
    if (out.back() != '\\') out += '\\';
    out += name;
  }
  return out;
}

#else

namespace {

// An absolute path of plain components, the form the host layer passes on.
bool IsNormal(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.size() == 1) return true;
  if (path.back() == '/' || path.find("//") != std::string::npos) return false;
  // No component is "." or "..".
  for (std::size_t dot = path.find("/."); dot != std::string::npos;
       dot = path.find("/.", dot + 1)) {
    // Counts the full stops after the '/'. "/a/.." has two and then ends, so it is not normal;
    // "/.git" goes on with a letter and "/..." has three, so both are plain names.
    const std::size_t after = path.find_first_not_of('.', dot + 1);
    const std::size_t dots = (after == std::string::npos ? path.size() : after) - dot - 1;
    if (dots <= 2 && (after == std::string::npos || path[after] == '/')) return false;
  }
  return true;
}

}  // namespace

// Names are looked up as spelt: the full path names the file.
std::string MemoryFileSystem::FullPath(const std::string& path) const {
  std::string made;
  return Absolute(path, made);
}

// A path already in normal form is returned itself, without a copy; otherwise the result is built
// in out. The reference may thus point at either argument, and both must outlive it.
const std::string& MemoryFileSystem::Absolute(const std::string& path, std::string& out) const {
  if (IsNormal(path)) return path;
  out.clear();
  out.reserve(cwd_.size() + path.size() + 1);
  const auto add = [&out](std::string_view text) {
    std::size_t begin = 0;
    // Runs one step past the last character, so that the final part is handled without a '/' after
    // it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '/') continue;
      const std::string_view part = text.substr(begin, i - begin);
      begin = i + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // Drops the last part: "/a/b" becomes "/a". With nothing left it stays empty, so ".." at
        // the root remains at the root.
        out.resize(out.empty() ? 0 : out.rfind('/'));
      } else {
        out += '/';
        out += part;
      }
    }
  };
  // With "/w/x" as the current folder, "../y" gives "/w/y".
  if (path.empty() || path.front() != '/') add(cwd_);
  add(path);
  if (out.empty()) out.push_back('/');
  return out;
}

#endif

MemoryFileSystem::MemoryFileSystem() : cwd_(Windows ? "C:\\" : "/") {}

// The mode goes through Reported, so on Windows a folder made with 0755 shows 0666.
host::FileStatus MemoryFileSystem::StatusOf(const Node& node) {
  host::FileStatus status;
  status.kind = node.folder ? host::FileKind::Folder : host::FileKind::Regular;
  status.size = static_cast<std::int64_t>(node.bytes.size());
  status.mode = Reported(node.mode);
  return status;
}

// Expects a path from Absolute; any other spelling finds nothing.
const MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& absolute) const {
  const auto it = nodes_.find(absolute);
  return it == nodes_.end() ? nullptr : it->second.get();
}

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& absolute) {
  const auto it = nodes_.find(absolute);
  return it == nodes_.end() ? nullptr : it->second.get();
}

bool MemoryFileSystem::IsFolder(const std::string& absolute) const {
  const Node* node = Find(absolute);
  return node != nullptr && node->folder;
}

// Keeps the address of the failure, not a copy, so it must be one of the constants above or live
// as long. The -1 lets callers fail in one statement.
int MemoryFileSystem::Fail(const Failure& failure) {
  lastFailure_ = &failure;
  errno = failure.error;
  return -1;
}

// Tells a file missing from an existing folder from one whose folder is missing as well.
const Failure& MemoryFileSystem::Missing(const std::string& absolute) const {
  return IsFolder(host::HostFolderOf(absolute)) ? NoFile : NoFolder;
}

// Speaks of the last failure that went through Fail. Success does not clear it, and the calls that
// answer false or nothing do not set it, so ask right after a -1.
std::string MemoryFileSystem::FailureText() {
  if (lastFailure_ == nullptr) return host::SystemErrorText(0);
  if (lastFailure_->refusal != nullptr) return lastFailure_->refusal;
  return host::SystemErrorText(lastFailure_->system);
}

// Puts a node at a path. Its name is added to the folder only when the path is new; replacing a
// node must not list the name twice.
void MemoryFileSystem::Link(const std::string& absolute, std::shared_ptr<Node> node) {
  auto& slot = nodes_[absolute];
  if (!slot && !IsRoot(absolute)) {
    if (Node* parent = Find(host::HostFolderOf(absolute)))
      parent->names.push_back(NameOf(absolute));
  }
  slot = std::move(node);
}

// Takes the path out of the table and the name out of its folder. The node itself lives on while a
// descriptor or the snapshot holds it.
void MemoryFileSystem::Unlink(const std::string& absolute) {
  if (nodes_.erase(absolute) == 0 || IsRoot(absolute)) return;
  if (Node* parent = Find(host::HostFolderOf(absolute)))
    std::erase(parent->names, NameOf(absolute));
}

void MemoryFileSystem::AddFolder(const std::string& absolute) {
  // Parents come first, because Link can list a name only in a folder that is already there. For
  // "/a/b" this makes "/", "/a" and "/a/b" in turn.
  if (!IsRoot(absolute)) AddFolder(host::HostFolderOf(absolute));
  if (Find(absolute) != nullptr) return;
  auto folder = std::make_shared<Node>();
  folder->folder = true;
  folder->mode = 0755;
  Link(absolute, std::move(folder));
}

void MemoryFileSystem::Load(const std::filesystem::path& root) {
  std::string made;
  // Copied into a string of its own, since the argument is a temporary and made is used again for
  // each entry.
  const std::string base =
      Absolute(std::filesystem::absolute(root).lexically_normal().string(), made);
  AddFolder(base);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = Absolute(entry.path().string(), made);
    const auto perms = static_cast<unsigned>(entry.symlink_status().permissions()) & 07777;
    // Folders get 0755 whatever the disk says. The walk does not enter links, so a link to a
    // folder becomes an empty folder, and a link to a file is left out.
    if (entry.is_directory()) {
      AddFolder(path);
    } else if (entry.is_regular_file() && !entry.is_symlink()) {
      std::ifstream in(entry.path(), std::ios::binary);
      Node node;
      node.mode = perms;
      node.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      Link(path, std::make_shared<Node>(std::move(node)));
    }
  }
  // From here on relative paths start at the loaded folder.
  cwd_ = base;
}

void MemoryFileSystem::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  Node* node = Find(absolute);
  if (node == nullptr || node->folder) {
    Link(absolute, std::make_shared<Node>());
    node = Find(absolute);
  }
  // An existing file keeps its node and mode, so descriptors already open on it see the new bytes.
  // Neither write protection nor a descriptor is asked for.
  node->bytes.assign(bytes.begin(), bytes.end());
  node->changed = true;
}

// Remembers for each path both the node itself and a copy of its contents: the node to put back in
// its place, the copy to refill it. Clearing the flag lets Restore tell which nodes were touched
// since.
void MemoryFileSystem::Keep() {
  kept_.clear();
  for (auto& [path, node] : nodes_) {
    node->changed = false;
    kept_.emplace(path, Kept{node, *node});
  }
}

// Works in three steps: paths added since Keep go and kept ones get their old node back, removed
// paths are linked again, and last the changed nodes get their old mode and bytes. Open
// descriptors and the current folder are not touched. With nothing kept, the whole tree is
// emptied.
void MemoryFileSystem::Restore() {
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    const auto kept = kept_.find(it->first);
    if (kept != kept_.end()) {
      // The path may hold another node by now, when the file was removed and made anew or another
      // was renamed over it.
      it->second = kept->second.node;
      ++it;
      continue;
    }
    if (Node* parent = Find(host::HostFolderOf(it->first))) {
      std::erase(parent->names, NameOf(it->first));
    }
    // The name is taken from the folder first, as the erase destroys the path it is read from.
    // Unlink would not do here, because the loop needs the iterator that erase returns.
    it = nodes_.erase(it);
  }
  for (const auto& [path, kept] : kept_) {
    if (Find(path) == nullptr) Link(path, kept.node);
  }
  for (auto& [path, kept] : kept_) {
    Node& node = *kept.node;
    // Only touched nodes are copied back, which spares the bytes of all the others. Their name
    // lists need no copy, since the steps above have mended them.
    if (!node.changed) continue;
    node.mode = kept.copy.mode;
    node.bytes = kept.copy.bytes;
    node.changed = false;
  }
}

// Gives nothing when the folder is missing; unlike AddFolder it makes no parents.
std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Create(const std::string& absolute) {
  if (!IsFolder(host::HostFolderOf(absolute))) return nullptr;
  auto node = std::make_shared<Node>();
  Link(absolute, node);
  return node;
}

int MemoryFileSystem::Open(const std::string& path, host::OpenFor how) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  std::shared_ptr<Node> node;
  // A share of its own, which the descriptor then keeps.
  if (const auto it = nodes_.find(absolute); it != nodes_.end()) node = it->second;
  bool write = false;
  switch (how) {
    case host::OpenFor::Read:
      if (!node) return Fail(Missing(absolute));
      // Windows opens a folder only as a folder.
      if (Windows && node->folder) return Fail(AFolder);
      break;
    case host::OpenFor::Folder:
      if (!node) return Fail(Missing(absolute));
      if (!node->folder) return Fail(NotAFolder);
      // On Windows a folder's handle is its lock, which no second one shares.
      if (Windows && node->lockedBy >= 0) return Fail(FolderHeld);
      break;
    case host::OpenFor::ReadWrite:
      if (!node) return Fail(Missing(absolute));
      if (node->folder) return Fail(AFolder);
      if (IsWriteProtected(node->mode)) return Fail(WriteProtected);
      write = true;
      break;
    case host::OpenFor::CreateOrTruncate:
      if (node && node->folder) return Fail(AFolder);
      if (node && IsWriteProtected(node->mode)) return Fail(WriteProtected);
      // Empties the node in place, so other descriptors on the same file see it shrink too.
      if (node) {
        node->bytes.clear();
        node->changed = true;
      }
      // An existing file passes the AlreadyThere test below because how differs; a missing one is
      // created by the shared code.
      [[fallthrough]];
    case host::OpenFor::CreateNew:
      if (node && how == host::OpenFor::CreateNew) return Fail(AlreadyThere);
      if (!node) {
        node = Create(absolute);
        if (!node) return Fail(NoFolder);
      }
      write = true;
      break;
  }
  // The lowest free slot is taken first, as POSIX does: with 3, 4 and 5 open and 4 closed, the
  // next open gives 4. With no slot free, the index is the size of open_, where the new entry is
  // then appended.
  const auto slot = std::find_if(open_.begin(), open_.end(), [](const auto& f) { return !f; });
  const int fd = FirstDescriptor + static_cast<int>(slot - open_.begin());
  // Has to come before node is moved into the open file.
  if (Windows && how == host::OpenFor::Folder) node->lockedBy = fd;
  OpenFile file;
  file.node = std::move(node);
  file.write = write;
  if (slot != open_.end()) {
    *slot = file;
  } else {
    open_.emplace_back(file);
  }
  return fd;
}

// Null for a number that is not open, including the -1 of a failed open. The pointer lasts only
// until an Open makes open_ grow.
MemoryFileSystem::OpenFile* MemoryFileSystem::Descriptor(int fd) {
  const int index = fd - FirstDescriptor;
  if (index < 0 || index >= static_cast<int>(open_.size()) || !open_[index]) return nullptr;
  return &*open_[index];
}

bool MemoryFileSystem::Close(int fd) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return false;
  // Closing frees the lock only if this descriptor holds it; another one on the same node leaves
  // it in place.
  if (file->node->lockedBy == fd) file->node->lockedBy = -1;
  // The slot is emptied, not erased, so the other descriptors keep their numbers.
  open_[fd - FirstDescriptor].reset();
  return true;
}

std::optional<host::FileStatus> MemoryFileSystem::Status(int fd) {
  const OpenFile* file = Descriptor(fd);
  if (file == nullptr) return std::nullopt;
  return StatusOf(*file->node);
}

// No links are stored, so there is nothing to follow and the flag has no effect.
std::optional<host::FileStatus> MemoryFileSystem::Status(const std::string& path,
                                                         bool /*followLink*/) {
  std::string made;
  const Node* node = Find(Absolute(path, made));
  if (node == nullptr) return std::nullopt;
  return StatusOf(*node);
}

// Normalises the path and, on Windows, gives it the stored letter case; nothing when no node is
// there.
std::optional<std::string> MemoryFileSystem::RealPath(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  if (Find(absolute) == nullptr) return std::nullopt;
  return absolute;
}

std::int64_t MemoryFileSystem::ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) {
  const OpenFile* file = Descriptor(fd);
  if (file == nullptr || file->node->folder || offset < 0) return Fail(BadDescriptor);
  const auto& bytes = file->node->bytes;
  // 0 means the end of the file, and near the end the count falls short: 4 bytes asked for at
  // offset 8 of a 10-byte file give 2.
  if (offset >= static_cast<std::int64_t>(bytes.size())) return 0;
  const auto count = std::min(buffer.size(), bytes.size() - static_cast<std::size_t>(offset));
  std::copy_n(bytes.begin() + offset, count, buffer.begin());
  return static_cast<std::int64_t>(count);
}

std::int64_t MemoryFileSystem::WriteAt(int fd, std::span<const std::uint8_t> bytes,
                                       std::int64_t offset) {
  const OpenFile* file = Descriptor(fd);
  if (file == nullptr || !file->write || offset < 0) return Fail(BadDescriptor);
  auto& stored = file->node->bytes;
  const auto end = static_cast<std::size_t>(offset) + bytes.size();
  // Writing past the end fills the gap with zeros: 2 bytes at offset 6 of a 4-byte file make it 8
  // long, with bytes 4 and 5 zero.
  if (stored.size() < end) stored.resize(end);
  std::copy(bytes.begin(), bytes.end(), stored.begin() + offset);
  file->node->changed = true;
  return static_cast<std::int64_t>(bytes.size());
}

std::int64_t MemoryFileSystem::Read(int fd, std::span<std::uint8_t> buffer) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(BadDescriptor);
  const std::int64_t n = ReadAt(fd, buffer, file->offset);
  // The position belongs to the descriptor, not the node, so two opens of one file read
  // independently. Failure and end of file leave it where it was.
  if (n > 0) file->offset += n;
  return n;
}

std::int64_t MemoryFileSystem::Write(int fd, std::span<const std::uint8_t> bytes) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(BadDescriptor);
  const std::int64_t n = WriteAt(fd, bytes, file->offset);
  if (n > 0) file->offset += n;
  return n;
}

// There is nothing to flush, so only the descriptor is checked.
bool MemoryFileSystem::Sync(int fd) { return Descriptor(fd) != nullptr; }

bool MemoryFileSystem::SetMode(int fd, unsigned mode) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return false;
  // Counts for later opens; a descriptor already open for writing goes on writing, as WriteAt
  // looks only at its own flag.
  file->node->mode = mode & 07777;
  file->node->changed = true;
  return true;
}

bool MemoryFileSystem::Lock(int fd) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return false;
  // Windows: held since the folder was opened.
  if (Windows) return file->node->folder;
  int& holder = file->node->lockedBy;
  // Never waits: another holder means false at once, while the holder itself may ask again and
  // gets true.
  if (holder >= 0 && holder != fd) return false;
  holder = fd;
  return true;
}

// Windows removes no write-protected file.
bool MemoryFileSystem::Remove(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  const Node* node = Find(absolute);
  if (node == nullptr || node->folder || (Windows && IsWriteProtected(node->mode))) return false;
  Unlink(absolute);
  return true;
}

// The target keeps the name it has; on Windows a name that differs only in
// its letter case is the same name.
bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string madeFrom;
  std::string madeTo;
  const std::string& source = Absolute(from, madeFrom);
  const std::string& target = Absolute(to, madeTo);
  const auto it = nodes_.find(source);
  // Only files can be renamed, and only into a folder that exists; a folder in the target's place
  // is refused rather than replaced.
  if (it == nodes_.end() || it->second->folder || IsFolder(target) ||
      !IsFolder(host::HostFolderOf(target))) {
    return false;
  }
  if (source == target) return true;
  // Taken before Unlink, which erases the entry that it points to.
  auto node = it->second;
  Unlink(source);
  Link(target, std::move(node));
  return true;
}

bool MemoryFileSystem::MakeFolder(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  // The parent is checked here because AddFolder would quietly make every missing level.
  if (Find(absolute) != nullptr || !IsFolder(host::HostFolderOf(absolute))) return false;
  AddFolder(absolute);
  return true;
}

// A folder held open on Windows cannot be removed.
bool MemoryFileSystem::RemoveFolder(const std::string& path) {
  std::string made;
  const std::string& absolute = Absolute(path, made);
  const Node* node = Find(absolute);
  // The list of names decides whether the folder is empty, so it must match the table.
  if (node == nullptr || !node->folder || !node->names.empty() || IsRoot(absolute) ||
      (Windows && node->lockedBy >= 0)) {
    return false;
  }
  Unlink(absolute);
  return true;
}

bool MemoryFileSystem::Writable(const std::string& path) {
  std::string made;
  const Node* node = Find(Absolute(path, made));
  // Goes by the mode alone, for folders as for files; a missing path is not writable.
  return node != nullptr && !IsWriteProtected(node->mode);
}

void MemoryFileSystem::FindName(const std::string& folder,
                                const std::function<bool(std::string_view)>& found) {
  std::string made;
  const Node* node = Find(Absolute(folder, made));
  if (node == nullptr || !node->folder) return;
  // Runs over the folder's own list and stops when found returns true. The callback must not add
  // or remove names in this folder while the loop is on it.
  for (const std::string& name : node->names) {
    if (found(name)) return;
  }
}

// The current folder is kept as it was spelt, as Windows keeps it.
bool MemoryFileSystem::ChangeDir(const std::string& path) {
  std::string made;
  // On failure the current folder stays as it was. The check uses the stored spelling, so on
  // Windows letter case does not matter.
  if (!IsFolder(Absolute(path, made))) return false;
  cwd_ = FullPath(path);
  return true;
}

}  // namespace stintor::test
