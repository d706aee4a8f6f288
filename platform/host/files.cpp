#include "host/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/dos_path.h"

namespace stintor::host {
namespace {

int OpenNoInterrupt(const std::string& host, int flags, mode_t mode = 0666) {
  int fd = -1;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The name as spelt is tried first: it is the file whenever it exists. A
// file that is created must be looked for in every letter case first.
int OpenHost(std::string_view dosPath, int flags) {
  int fd = -1;
  if ((flags & O_CREAT) == 0) {
    const std::string literal = LiteralHostPath(dosPath);
    if (!literal.empty()) fd = OpenNoInterrupt(literal, flags);
  }
  if (fd < 0) {
    const std::string host = ToHostPath(dosPath);
    if (host.empty()) return -1;
    fd = OpenNoInterrupt(host, flags);
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string ParentOf(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

std::optional<std::string> RealPath(const std::string& host) {
  char* real = ::realpath(host.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string out(real);
  std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own buffer
  return out;
}

bool HostStaysInFolder(const std::string& host) {
  struct stat st {};
  if (host.empty() || ::lstat(host.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    const auto target = RealPath(host);
    const auto folder = RealPath(ParentOf(host));
    if (!target || !folder || ParentOf(*target) != *folder) return false;
    if (::stat(host.c_str(), &st) != 0) return false;
  }
  return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new file of its own: an old temporary (or a link planted under its
// name) is taken away first, and O_EXCL never opens what is there.
bool WriteTemporary(const std::string& temp, std::span<const std::uint8_t> bytes,
                    std::optional<mode_t> mode) {
  ::unlink(temp.c_str());
  const int fd = OpenNoInterrupt(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return false;
  bool ok = (!mode || ::fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

void SyncFolder(const std::string& folder) {
  const int fd = OpenNoInterrupt(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsWriteProtected(const std::string& host, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(host.c_str(), W_OK) != 0;
}

extern "C" void IgnoreSignal(int /*signal*/) {}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

File::~File() { Close(); }

File File::OpenReadWrite(std::string_view dosPath) { return File(OpenHost(dosPath, O_RDWR)); }
File File::OpenRead(std::string_view dosPath) { return File(OpenHost(dosPath, O_RDONLY)); }
File File::Create(std::string_view dosPath) {
  return File(OpenHost(dosPath, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW));
}

File File::OpenForPatch(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  if (!HostStaysInFolder(host)) return File();
  File file(OpenNoInterrupt(host, O_RDWR));
  // The name may have changed since it was looked at.
  struct stat st {};
  if (file.IsOpen() && (::fstat(file.fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
    return File();
  }
  return file;
}

std::int64_t File::Length() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

std::size_t File::ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const {
  if (fd_ < 0 || offset < 0) return 0;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool File::WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || offset < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t File::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) return 0;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool File::Write(std::span<const std::uint8_t> bytes) { return fd_ >= 0 && WriteAll(fd_, bytes); }

bool File::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool File::Close() {
  if (fd_ < 0) return true;
  const int rc = ::close(std::exchange(fd_, -1));
  return rc == 0;
}

bool Exists(std::string_view dosPath) {
  struct stat st {};
  const std::string literal = LiteralHostPath(dosPath);
  if (!literal.empty() && ::stat(literal.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Remove(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  return !host.empty() && ::unlink(host.c_str()) == 0;
}

std::string ReadWriteProblem(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  if (host.empty()) return std::strerror(ENOENT);
  const int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

bool Rename(std::string_view fromDosPath, std::string_view toDosPath) {
  const std::string from = ToHostPath(fromDosPath);
  const std::string to = ToHostPath(toDosPath);
  return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

bool StaysInFolder(std::string_view dosPath) { return HostStaysInFolder(ToHostPath(dosPath)); }

WriteOutcome WriteWholeFile(std::string_view dosPath, std::span<const std::uint8_t> bytes,
                            const WholeFileOptions& options) {
  const std::string target = ToHostPath(dosPath);
  const std::string temp =
      options.tempDosPath.empty() ? target + ".tmp" : ToHostPath(options.tempDosPath);
  if (target.empty() || temp.empty()) return WriteOutcome::Failed;
  // A replaced file keeps its permissions; a write-protected one is kept
  // unless the caller replaces such files on purpose (then the new one is an
  // ordinary read-write file).
  std::optional<mode_t> mode;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    const bool writeProtected = IsWriteProtected(target, st);
    if (writeProtected && !options.replaceReadOnly) return WriteOutcome::ReadOnly;
    if (!writeProtected) mode = st.st_mode & 07777;
  }
  if (!WriteTemporary(temp, bytes, mode) || (options.beforeRename && !options.beforeRename()) ||
      std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return WriteOutcome::Failed;
  }
  SyncFolder(ParentOf(target));
  return WriteOutcome::Written;
}

void CatchFileSizeSignal() {
  // A handler rather than SIG_IGN: a started sim gets the default back.
  struct sigaction action {};
  action.sa_handler = IgnoreSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock FolderLock::Take(std::string_view dosDir) {
  const std::string host = ToHostPath(dosDir);
  if (host.empty()) return {};
  const int fd = OpenNoInterrupt(host, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {};
  }
  return FolderLock(fd);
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
    if (filled < bytes.size()) break;
    bytes.resize(bytes.size() * 2);
  }
  bytes.resize(filled);
  return bytes;
}

std::int32_t LoadInt32(std::span<const std::uint8_t, 4> bytes) {
  const std::uint32_t v =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(v);
}

void StoreInt32(std::span<std::uint8_t, 4> bytes, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace stintor::host
