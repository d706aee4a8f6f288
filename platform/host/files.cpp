#include "host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/dos_path.h"

namespace stintor::host {
namespace {

int OpenHost(std::string_view dosPath, int flags) {
  const std::string host = ToHostPath(dosPath);
  if (host.empty()) return -1;
  int fd = -1;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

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
  return File(OpenHost(dosPath, O_RDWR | O_CREAT | O_TRUNC));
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

bool File::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool File::Close() {
  if (fd_ < 0) return true;
  const int rc = ::close(std::exchange(fd_, -1));
  return rc == 0;
}

bool Exists(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  struct stat st {};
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

bool MakeReadWrite(std::string_view dosPath) {
  const std::string host = ToHostPath(dosPath);
  struct stat st {};
  if (host.empty() || ::stat(host.c_str(), &st) != 0) return false;
  return ::chmod(host.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

bool Rename(std::string_view fromDosPath, std::string_view toDosPath) {
  const std::string from = ToHostPath(fromDosPath);
  const std::string to = ToHostPath(toDosPath);
  return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view dosPath) {
  File file = File::OpenRead(dosPath);
  if (!file.IsOpen()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t n = file.Read(chunk);
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (n < sizeof chunk) break;
  }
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
