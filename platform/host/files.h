// Files on the host, named by DOS-style paths (see dos_path.h). Everything
// POSIX stays behind this header and its siblings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/file_system.h"

namespace stintor::host {

struct BoundedRead;
enum class BeyondLimit;

// A file opened in byte mode. Move-only; closes itself.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Opens an existing file for reading and writing; never creates one.
  static File OpenReadWrite(std::string_view dosPath);
  // Opens an existing file for reading only.
  static File OpenRead(std::string_view dosPath);
  // Creates the file, or truncates it, for reading and writing; never
  // through a symbolic link.
  static File Create(std::string_view dosPath);
  // Opens an existing file for patching in place: only when it passes
  // StaysInFolder, so a planted link never takes a patch elsewhere.
  static File OpenForPatch(std::string_view dosPath);

  bool IsOpen() const { return fd_ >= 0; }
  // Length in bytes, -1 when closed.
  std::int64_t Length() const;
  // Reads up to buffer.size() bytes at offset; returns the count read.
  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const;
  // Writes all bytes at offset; false when not all could be written.
  bool WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
  // Reads sequentially from the current position.
  std::size_t Read(std::span<std::uint8_t> buffer);
  // Writes sequentially at the current position.
  bool Write(std::span<const std::uint8_t> bytes);
  // Forces written bytes to the disk; false on failure.
  bool Sync();
  // Closes; false when the close reported an error (a write was lost).
  bool Close();

 private:
  friend BoundedRead ReadBoundedFile(std::string_view dosPath, std::size_t limit,
                                     BeyondLimit beyond);
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// True when a regular file exists at the path.
bool Exists(std::string_view dosPath);
// True when a folder exists at the path (a link to one counts).
bool FolderExists(std::string_view dosPath);
bool Remove(std::string_view dosPath);
// Why an existing file cannot be opened for reading and writing, in the
// system's words; empty when it can.
std::string ReadWriteProblem(std::string_view dosPath);
// Renames, replacing an existing target atomically.
bool Rename(std::string_view fromDosPath, std::string_view toDosPath);
// A new folder, never made over an existing name or through a link.
bool MakeFolder(std::string_view dosPath);
// Removes an empty folder.
bool RemoveFolder(std::string_view dosPath);
// True when a folder itself, not a link to one, is at the path.
bool IsFolder(std::string_view dosPath);
// True when a regular file itself, not a link to one, is at the path.
bool IsPlainFile(std::string_view dosPath);
// What the path names itself, a link not followed; nothing when no name is
// there.
std::optional<FileKind> KindItself(std::string_view dosPath);
// True when the folder at dosPath, every link resolved, is the folder
// dosFolder or lies below it; false when either is not there.
bool FolderLiesWithin(std::string_view dosPath, std::string_view dosFolder);
// Puts the folder's entries (files made, renamed or removed in it) on disk.
void SyncFolder(std::string_view dosPath);
// True when the path names a regular file of one link that lies in the
// folder the path names: a symbolic link may point to a file beside it, but
// not out of the folder (on Windows no link passes), and a hard link may
// stand for a file anywhere.
bool StaysInFolder(std::string_view dosPath);
// Why a file may not be patched in place, the first of these that holds.
enum class PatchRefusal {
  None,             // it may be patched
  NotThere,         // no regular file at the path
  LinkOutOfFolder,  // a symbolic link to a file out of the path's folder
  HardLinked,       // the file has a second name, which may lie anywhere
  ReadOnly,         // write-protected
};
PatchRefusal WhyNotPatchable(std::string_view dosPath);

enum class WriteOutcome { Written, ReadOnly, Failed };
struct WholeFileOptions {
  // The temporary file beside the target; empty: the target's name + ".tmp".
  std::string_view tempDosPath;
  // A write-protected target is replaced like any other instead of kept.
  bool replaceReadOnly = false;
  // Runs once the temporary file is whole on disk, right before the rename;
  // false keeps the old file.
  std::function<bool()> beforeRename;
  // False when the caller syncs the folder once after a group of files
  // (SyncFolder): each file is still whole on disk before its rename, and
  // the renames are lasting once that one sync is made.
  bool syncFolder = true;
};
// Writes the whole file or nothing: the bytes go to a new temporary file
// (created exclusively, never through an existing name or link), are synced
// and renamed over the target. On anything but Written the old file, or
// none, stays and no temporary file is left.
WriteOutcome WriteWholeFile(std::string_view dosPath, std::span<const std::uint8_t> bytes,
                            const WholeFileOptions& options = {});

// An exclusive lock on a folder, held until it is released or the process
// ends (so a crash never leaves it behind). Move-only. The programs its
// holder starts (RunAndWait's childMark) keep a mark of it while they run,
// so a program left running by a holder that ended keeps the next holder
// out too. Windows lets a child run on when its parent dies.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  ~FolderLock();
  // Nothing held when another process holds the folder, a program an earlier
  // holder started still runs, or the folder cannot be opened.
  static FolderLock Take(std::string_view dosDir);
  bool IsHeld() const { return fd_ >= 0; }
  // Not held because a program that an earlier holder started still runs.
  bool StartedProgramRuns() const { return startedProgramRuns_; }
  // The handle by which a started program keeps the mark; -1 for none.
  std::intptr_t ChildMark() const { return mark_; }

 private:
  FolderLock(int fd, std::intptr_t mark) : fd_(fd), mark_(mark) {}
  int fd_ = -1;
  std::intptr_t mark_ = -1;
  bool startedProgramRuns_ = false;
};
// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view dosPath);

// A file of our own read back as outside input: never through a link, never
// anything but a regular file, never more than a limit.
enum class ReadProblem { None, Missing, NotRegular, TooLarge, Unreadable };
struct BoundedRead {
  ReadProblem problem = ReadProblem::None;
  std::vector<std::uint8_t> bytes;
};
// A file longer than the limit is TooLarge, or with FirstBytes gives its
// first limit bytes (enough to tell what wrote it).
enum class BeyondLimit { TooLarge, FirstBytes };
BoundedRead ReadBoundedFile(std::string_view dosPath, std::size_t limit,
                            BeyondLimit beyond = BeyondLimit::TooLarge);

// The names in a folder, as they stand on disk; none when it cannot be read.
std::vector<std::string> NamesIn(std::string_view dosDir);
// True when every folder between dosDir and the file dosPath names is a
// folder itself, not a symbolic link (or a junction) to one elsewhere, and
// no component is "." or "..". dosPath must begin with dosDir.
bool NoFolderLinkBelow(std::string_view dosDir, std::string_view dosPath);

// Little-endian numbers of the sim's binary files.
std::int32_t LoadInt32(std::span<const std::uint8_t, 4> bytes);
void StoreInt32(std::span<std::uint8_t, 4> bytes, std::int32_t value);

}  // namespace stintor::host
