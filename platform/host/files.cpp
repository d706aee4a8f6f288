/*
 * Turns DOS-style paths into host paths and does file and folder work on them through the
 * FileSystem that System() returns. An empty result from ToHostPath means there is nothing to work
 * on, and the function gives up with its own sign of failure. File and FolderLock each own one
 * descriptor, with -1 for none, and hand it over on a move. Replacing a file runs in a fixed
 * order: temporary file, sync, rename, folder sync. Patching in place instead first checks where
 * the file lies and how many names it has.
 */
#include "platform/host/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/host/dos_path.h"
#include "platform/host/file_system.h"

namespace stintor::host {
namespace {

// The name as spelt is tried first: it is the file whenever it exists. A
// file that is created must be looked for in every letter case first.
int OpenHost(std::string_view dosPath, OpenFor how) {
  FileSystem& fs = System();
  int fd = -1;
  if (how != OpenFor::CreateOrTruncate) {
    const std::string literal = LiteralHostPath(dosPath);
    if (!literal.empty()) fd = fs.Open(literal, how);
  }
  // Creation arrives here with fd still -1, so it goes straight to the ToHostPath lookup. For the
  // other modes this is the second try, whatever made the literal open fail.
  if (fd < 0) {
    const std::string host = ToHostPath(dosPath);
    if (host.empty()) return -1;
    fd = fs.Open(host, how);
  }
  if (fd < 0) return -1;
  // The kind is asked of the open descriptor, not of the name, so the answer is about the very
  // thing that was opened. A folder can be opened for reading on POSIX, and this turns it away.
  const auto status = fs.Status(fd);
  if (!status || status->kind != FileKind::Regular) {
    fs.Close(fd);
    return -1;
  }
  return fd;
}

// Where the file lies and how many names it has; its mode is not looked at.
PatchRefusal HostPlacement(const std::string& host) {
  FileSystem& fs = System();
  if (host.empty()) return PatchRefusal::NotThere;
  // The first look does not follow a link, otherwise a link could not be told from the file it
  // points to.
  auto status = fs.Status(host, false);
  if (!status) return PatchRefusal::NotThere;
  if (status->kind == FileKind::Link) {
    // A system that opens no link for a patch refuses it like one out of
    // the folder.
    if (!fs.PatchesFollowLinks()) return PatchRefusal::LinkOutOfFolder;
    // From here on the status is that of the link's target, so the kind and the link count tested
    // at the end belong to the real file.
    status = fs.Status(host, true);
    if (!status) return PatchRefusal::NotThere;
    const auto target = fs.RealPath(host);
    const auto folder = fs.RealPath(HostFolderOf(host));
    // The folders must be equal; lying below is not enough. A link /a/x to /a/y passes, while one
    // to /a/sub/y is refused because /a/sub is not /a.
    if (!target || !folder || HostFolderOf(*target) != *folder)
      return PatchRefusal::LinkOutOfFolder;
  }
  if (status->kind != FileKind::Regular) return PatchRefusal::NotThere;
  return status->links == 1 ? PatchRefusal::None : PatchRefusal::HardLinked;
}

bool HostStaysInFolder(const std::string& host) {
  return HostPlacement(host) == PatchRefusal::None;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::int64_t n = System().Write(fd, bytes.subspan(done));
    // A write may take only part of the bytes, so the loop goes on from what was done. Zero counts
    // as failure too, or the loop could spin without getting further.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new file of its own: an old temporary (or a link planted under its
// name) is taken away first, and a new name never opens what is there.
bool WriteTemporary(const std::string& temp, std::span<const std::uint8_t> bytes,
                    std::optional<unsigned> mode) {
  FileSystem& fs = System();
  // The result is ignored because usually there is no old temporary. If something could not be
  // removed, the CreateNew open below fails and the write is given up.
  fs.Remove(temp);
  const int fd = fs.Open(temp, OpenFor::CreateNew);
  if (fd < 0) return false;
  bool ok = (!mode || fs.SetMode(fd, *mode)) && WriteAll(fd, bytes) && fs.Sync(fd);
  // Close stands first in the condition so that it runs even after a failed step. Its own failure
  // also makes the file count as not written.
  ok = fs.Close(fd) && ok;
  return ok;
}

// Best effort: nothing is returned, so a folder that cannot be opened or synced does not change
// the caller's outcome.
void SyncHostFolder(const std::string& folder) {
  FileSystem& fs = System();
  const int fd = fs.Open(folder, OpenFor::Folder);
  if (fd < 0) return;
  fs.Sync(fd);
  fs.Close(fd);
}

bool IsWriteProtected(const std::string& host, const FileStatus& status) {
  // 0222 covers the write bits of owner, group and others. Mode 0444 gives 0 and is protected at
  // once; 0644 gives 0200, so the system is then asked whether this process may write.
  return (status.mode & 0222) == 0 || !System().Writable(host);
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test, assigning a file to itself would close its own descriptor.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

File::~File() { Close(); }

File File::OpenReadWrite(std::string_view dosPath) {
  return File(OpenHost(dosPath, OpenFor::ReadWrite));
}
File File::OpenRead(std::string_view dosPath) { return File(OpenHost(dosPath, OpenFor::Read)); }
File File::Create(std::string_view dosPath) {
  return File(OpenHost(dosPath, OpenFor::CreateOrTruncate));
}

File File::OpenForPatch(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  if (!HostStaysInFolder(host)) return File();
  File file(System().Open(host, OpenFor::ReadWrite));
  // The name may have changed since it was looked at.
  if (!file.IsOpen()) return file;
  const auto status = System().Status(file.fd_);
  if (!status || status->kind != FileKind::Regular || status->links != 1) return File();
  return file;
}

std::int64_t File::Length() const {
  if (fd_ < 0) return -1;
  const auto status = System().Status(fd_);
  return status ? status->size : -1;
}

// Short reads are joined: with a buffer of 10 and 6 bytes from the first call, the next asks for 4
// bytes at offset + 6. A count below the buffer size means the end or an error, which the caller
// cannot tell apart.
std::size_t File::ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const {
  if (fd_ < 0 || offset < 0) return 0;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const std::int64_t n =
        System().ReadAt(fd_, buffer.subspan(done), offset + static_cast<std::int64_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// False does not mean the file is untouched: pieces written before the failing call stay in it.
bool File::WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || offset < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::int64_t n =
        System().WriteAt(fd_, bytes.subspan(done), offset + static_cast<std::int64_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t File::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) return 0;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const std::int64_t n = System().Read(fd_, buffer.subspan(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool File::Write(std::span<const std::uint8_t> bytes) { return fd_ >= 0 && WriteAll(fd_, bytes); }

bool File::Sync() { return fd_ >= 0 && System().Sync(fd_); }

bool File::Close() {
  if (fd_ < 0) return true;
  // The descriptor is given up before the result is known, so a failed close is not tried again by
  // the destructor. The destructor drops the result, so a caller that must know about lost writes
  // calls Close itself.
  return System().Close(std::exchange(fd_, -1));
}

namespace {

// What the path names, a link followed; nothing when there is nothing.
std::optional<FileKind> KindAt(std::string_view dosPath) {
  FileSystem& fs = System();
  const std::string literal = LiteralHostPath(dosPath);
  if (!literal.empty()) {
    // Any status for the literal spelling settles the answer; the ToHostPath lookup is needed only
    // when that spelling finds nothing.
    if (const auto status = fs.Status(literal, true)) return status->kind;
  }
  const std::string host = ToHostPath(dosPath);
  if (host.empty()) return std::nullopt;
  const auto status = fs.Status(host, true);
  if (!status) return std::nullopt;
  return status->kind;
}

}  // namespace

std::optional<FileKind> KindItself(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  // Unlike KindAt, the link itself is reported here, which is why IsFolder and IsPlainFile are
  // false for links.
  const auto status = host.empty() ? std::nullopt : System().Status(host, false);
  if (!status) return std::nullopt;
  return status->kind;
}

bool FolderLiesWithin(std::string_view dosPath, std::string_view dosFolder) {
  FileSystem& fs = System();
  const std::string path = ToHostPath(dosPath);
  const std::string folder = ToHostPath(dosFolder);
  const auto realPath = path.empty() ? std::nullopt : fs.RealPath(path);
  const auto realFolder = folder.empty() ? std::nullopt : fs.RealPath(folder);
  if (!realPath || !realFolder || !realPath->starts_with(*realFolder)) return false;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  // A shared prefix alone is not enough: /data/ab starts with /data/a, but the next character is
  // b, not a separator. A folder that already ends in a separator, such as the root, needs no
  // further one. Testing for equal sizes first keeps the index in the last test inside the string.
  return realPath->size() == realFolder->size() ||
         (!realFolder->empty() && separator(realFolder->back())) ||
         separator((*realPath)[realFolder->size()]);
}

// An empty optional never equals a kind, so a missing path gives false without a test of its own.
bool Exists(std::string_view dosPath) { return KindAt(dosPath) == FileKind::Regular; }

bool FolderExists(std::string_view dosPath) { return KindAt(dosPath) == FileKind::Folder; }

bool Remove(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && System().Remove(host);
}

std::string ReadWriteProblem(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  // No system call has failed at this point, so the text is made from ENOENT instead of being
  // asked of the file system.
  if (host.empty()) return std::strerror(ENOENT);
  const int fd = System().Open(host, OpenFor::ReadWrite);
  if (fd < 0) return System().FailureText();
  System().Close(fd);
  return {};
}

bool Rename(std::string_view fromDosPath, std::string_view toDosPath) {
  const std::string from = ToHostPath(fromDosPath);
  const std::string to = ToHostPath(toDosPath);
  return !from.empty() && !to.empty() && System().Rename(from, to);
}

bool MakeFolder(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && System().MakeFolder(host);
}

bool RemoveFolder(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && System().RemoveFolder(host);
}

bool IsFolder(std::string_view dosPath) { return KindItself(dosPath) == FileKind::Folder; }

bool IsPlainFile(std::string_view dosPath) { return KindItself(dosPath) == FileKind::Regular; }

void SyncFolder(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  if (!host.empty()) SyncHostFolder(host);
}

bool StaysInFolder(std::string_view dosPath) { return HostStaysInFolder(ToHostPath(dosPath)); }

PatchRefusal WhyNotPatchable(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  const PatchRefusal placement = HostPlacement(host);
  if (placement != PatchRefusal::None) return placement;
  // The link is followed, so the permissions judged are those of the file a patch would change.
  // HostPlacement has already accepted where it lies.
  const auto status = System().Status(host, true);
  if (!status) return PatchRefusal::NotThere;
  return IsWriteProtected(host, *status) ? PatchRefusal::ReadOnly : PatchRefusal::None;
}

WriteOutcome WriteWholeFile(std::string_view dosPath, std::span<const std::uint8_t> bytes,
                            const WholeFileOptions& options) {
  FileSystem& fs = System();
  const std::string target = ToHostPath(dosPath);
  const std::string temp =
      options.tempDosPath.empty() ? target + ".tmp" : ToHostPath(options.tempDosPath);
  if (target.empty() || temp.empty()) return WriteOutcome::Failed;
  // A replaced file keeps its permissions; a write-protected one is kept
  // unless the caller replaces such files on purpose (then the new one is an
  // ordinary read-write file).
  std::optional<unsigned> mode;
  // A missing target, or a link in its place, skips this block: nothing is protected and no mode
  // is carried over.
  if (const auto status = fs.Status(target, false); status && status->kind == FileKind::Regular) {
    const bool writeProtected = IsWriteProtected(target, *status);
    if (writeProtected && !options.replaceReadOnly) return WriteOutcome::ReadOnly;
    if (!writeProtected) mode = status->mode;
  }
  // The order is what keeps the old file whole: the new bytes are synced before beforeRename runs,
  // and the rename comes last. The first step that fails stops the chain, and a false from
  // beforeRename ends as Failed like any other.
  if (!WriteTemporary(temp, bytes, mode) || (options.beforeRename && !options.beforeRename()) ||
      !fs.Rename(temp, target)) {
    fs.Remove(temp);
    return WriteOutcome::Failed;
  }
  if (options.syncFolder) SyncHostFolder(HostFolderOf(target));
  return WriteOutcome::Written;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      mark_(std::exchange(other.mark_, -1)),
      startedProgramRuns_(std::exchange(other.startedProgramRuns_, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) System().Close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    mark_ = std::exchange(other.mark_, -1);
    startedProgramRuns_ = std::exchange(other.startedProgramRuns_, false);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) System().Close(fd_);
}

FolderLock FolderLock::Take(std::string_view dosDir) {
  const std::string host = ToHostPath(dosDir);
  if (host.empty()) return {};
  FileSystem& fs = System();
  const int fd = fs.Open(host, OpenFor::Folder);
  if (fd < 0) return {};
  if (!fs.Lock(fd)) {
    fs.Close(fd);
    return {};
  }
  // The mark is taken only under the lock. Having the lock but no mark means that a program
  // started by an earlier holder still runs, so the lock is let go and the returned object, though
  // not held, says why.
  const std::optional<std::intptr_t> mark = fs.MarkForChildren(fd);
  if (!mark) {
    fs.Close(fd);
    FolderLock refused;
    refused.startedProgramRuns_ = true;
    return refused;
  }
  return FolderLock(fd, *mark);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view dosPath) {
  File file = File::OpenRead(dosPath);
  if (!file.IsOpen()) return std::nullopt;
  // Room for the length and one more byte, which shows the end at once.
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::max<std::int64_t>(file.Length(), 0)) + 1);
  std::size_t filled = 0;
  for (;;) {
    filled += file.Read(std::span(bytes).subspan(filled));
    // File::Read fills its span unless the file ends or a read fails, so a gap stops the loop. A
    // length of 10 gives a buffer of 11; 10 bytes read leave one free. If the file grew and all 11
    // are filled, the buffer doubles to 22 and reading goes on at 11.
    if (filled < bytes.size()) break;
    bytes.resize(bytes.size() * 2);
  }
  bytes.resize(filled);
  return bytes;
}

BoundedRead ReadBoundedFile(std::string_view dosPath, std::size_t limit, BeyondLimit beyond) {
  BoundedRead read;
  const std::string host = ToHostPath(dosPath);
  const auto status = host.empty() ? std::nullopt : System().Status(host, false);
  if (!status) {
    read.problem = ReadProblem::Missing;
    return read;
  }
  if (status->kind != FileKind::Regular) {
    read.problem = ReadProblem::NotRegular;
    return read;
  }
  // Opened by the same host path that was just examined; File::OpenRead would try the literal
  // spelling first and might reach another file.
  File file(System().Open(host, OpenFor::Read));
  // The name may have come to mean something else since the first look, so kind and size are taken
  // again from the open descriptor.
  const auto opened = file.IsOpen() ? System().Status(file.fd_) : std::nullopt;
  if (!opened || opened->kind != FileKind::Regular) {
    read.problem = file.IsOpen() ? ReadProblem::NotRegular : ReadProblem::Unreadable;
    return read;
  }
  const bool longer = opened->size < 0 || static_cast<std::uint64_t>(opened->size) > limit;
  if (longer && beyond == BeyondLimit::TooLarge) {
    read.problem = ReadProblem::TooLarge;
    return read;
  }
  // One byte past the limit shows a file that grew meanwhile.
  read.bytes.resize(longer ? limit : static_cast<std::size_t>(opened->size) + 1);
  // The buffer shrinks to what was really read. With a limit of 100 and a size of 100 it held 101
  // bytes, so a count of 101 proves the file is now too long.
  read.bytes.resize(file.Read(read.bytes));
  if (read.bytes.size() > limit && beyond == BeyondLimit::FirstBytes) {
    read.bytes.resize(limit);
  } else if (read.bytes.size() > limit) {
    read.problem = ReadProblem::TooLarge;
    read.bytes.clear();
  }
  return read;
}

std::vector<std::string> NamesIn(std::string_view dosDir) {
  std::vector<std::string> names;
  const std::string host = ToHostPath(dosDir);
  if (host.empty()) return names;
  // The callback gathers names and accepts none of them. The result is also empty when the path
  // leads nowhere, so it does not prove that the folder exists and is empty.
  System().FindName(host, [&](std::string_view name) {
    if (name != "." && name != "..") names.emplace_back(name);
    return false;
  });
  return names;
}

// Walks down from dosDir one component at a time. For C:\SIM and C:\SIM\A\B.DAT it checks that
// C:\SIM\A is a real folder, then meets B.DAT, which has no separator after it, and returns true.
bool NoFolderLinkBelow(std::string_view dosDir, std::string_view dosPath) {
  if (dosPath.size() <= dosDir.size() ||
      ToLower(dosPath.substr(0, dosDir.size())) != ToLower(dosDir)) {
    return false;
  }
  std::string folder(dosDir);
  std::string_view rest = dosPath.substr(dosDir.size());
  for (;;) {
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    // A path that ends in a separator leaves an empty part here and is refused, since it names no
    // file.
    if (part.empty() || part == "." || part == "..") return false;
    // The last component is not looked up, so true says nothing about whether the file exists or
    // is itself a link.
    if (end == std::string_view::npos) return true;  // the file itself
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    folder += part;
    const std::string host = ToHostPath(folder);
    const auto status = host.empty() ? std::nullopt : System().Status(host, false);
    if (!status || status->kind != FileKind::Folder) return false;
    rest.remove_prefix(end);
  }
}

std::int32_t LoadInt32(std::span<const std::uint8_t, 4> bytes) {
  // Each byte is widened to unsigned before its shift, so a high top byte does not shift into the
  // sign of an int. Bytes 01 02 00 00 give 1 + 2 * 256 = 513, and four FF bytes give -1.
  const std::uint32_t v =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(v);
}

void StoreInt32(std::span<std::uint8_t, 4> bytes, std::int32_t value) {
  // Shifting the unsigned form gives the same bytes on a host of either byte order: -2 is stored
  // as FE FF FF FF, which LoadInt32 reads back as -2.
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace stintor::host
