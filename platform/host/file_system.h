// The system calls behind files.h and dos_path.h, in one interface. The
// operating system's are in use unless a test puts another file system in
// place (the fuzz harnesses keep their workspace in memory this way). The
// paths here are host paths; the layer above maps DOS paths onto them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace stintor::host {

enum class FileKind { Regular, Folder, Link, Other };

struct FileStatus {
  FileKind kind = FileKind::Other;
  std::int64_t size = 0;
  std::uint64_t links = 1;
  unsigned mode = 0;  // the permission bits
};

enum class OpenFor {
  Read,              // an existing file, read only
  ReadWrite,         // an existing file, never created
  CreateOrTruncate,  // read and write; created or emptied, never through a link
  CreateNew,         // write only; fails when anything, a link too, has the name
  Folder,            // an existing folder, to sync or to lock
};

class FileSystem {
 public:
  FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;
  virtual ~FileSystem() = default;

  // A descriptor, or -1 with the reason in errno (and in FailureText).
  virtual int Open(const std::string& path, OpenFor how) = 0;
  // Why the last call of this thread that failed did, in the system's words
  // (by default errno's text).
  virtual std::string FailureText();
  // False when the close reported an error.
  virtual bool Close(int fd) = 0;
  virtual std::optional<FileStatus> Status(int fd) = 0;
  // Without following a link at the end of the path unless followLink.
  virtual std::optional<FileStatus> Status(const std::string& path, bool followLink) = 0;
  // The absolute path with every link resolved; nothing when it does not exist.
  virtual std::optional<std::string> RealPath(const std::string& path) = 0;
  // False where a file patched in place is never reached through a link
  // (Windows: no reparse point is opened for writing).
  virtual bool PatchesFollowLinks() const { return true; }
  // One transfer each, as the system's calls make it: the count moved, which
  // may be short; 0 at the end of the file; -1 on failure.
  virtual std::int64_t ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) = 0;
  virtual std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes,
                               std::int64_t offset) = 0;
  virtual std::int64_t Read(int fd, std::span<std::uint8_t> buffer) = 0;
  virtual std::int64_t Write(int fd, std::span<const std::uint8_t> bytes) = 0;
  virtual bool Sync(int fd) = 0;
  virtual bool SetMode(int fd, unsigned mode) = 0;
  // An exclusive lock, without waiting for another holder.
  virtual bool Lock(int fd) = 0;
  // Marks the folder that fd holds locked for the programs this process
  // starts: they inherit the mark through the handle given back (a
  // descriptor on POSIX systems) and keep it while they run, after this
  // process has ended too. It goes with fd's close here. Nothing when a
  // process holds a mark on the folder already; -1 where none is kept.
  virtual std::optional<std::intptr_t> MarkForChildren(int /*fd*/) { return -1; }
  virtual bool Remove(const std::string& path) = 0;
  // Replaces an existing target atomically.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // A new folder; false when anything, a link too, has the name already.
  virtual bool MakeFolder(const std::string& path) = 0;
  // Removes an empty folder.
  virtual bool RemoveFolder(const std::string& path) = 0;
  // True when this process may write the file.
  virtual bool Writable(const std::string& path) = 0;
  // Hands each name of a folder to `found` until it returns true.
  virtual void FindName(const std::string& folder,
                        const std::function<bool(std::string_view)>& found) = 0;
  virtual std::string CurrentDir() = 0;
  virtual bool ChangeDir(const std::string& path) = 0;
  // Fills bytes from the system's random source, fit for a secret key.
  virtual bool RandomBytes(std::span<std::uint8_t> bytes);
};

// The system's words for one of its error numbers (errno's on POSIX systems,
// GetLastError's on Windows), as FailureText says them.
std::string SystemErrorText(std::uint32_t error);

// The operating system's file system: the POSIX one, or on Windows the
// system's own, chosen when the program is built.
FileSystem& OperatingSystemFiles();
// The file system in use.
FileSystem& System();
// Puts a file system in place of the operating system's; nullptr gives the
// operating system's back. The caller keeps it alive while it is in place.
void UseFileSystem(FileSystem* fileSystem);

// A write past the file size limit fails like any other instead of ending
// the process. Called once at program start.
void CatchFileSizeSignal();

}  // namespace stintor::host
