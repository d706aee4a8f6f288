/*
 * Carries out the FileSystem interface with POSIX and Linux calls, one shared object serving the
 * whole process. Open turns a purpose into open flags and hands out a plain descriptor, which the
 * other calls take and Close gives back. Failures come back as false, -1 or nothing, with the
 * reason left in errno. The one state kept between calls is the table of folder marks:
 * MarkForChildren adds to it and Close takes from it, so a marked folder has to be closed through
 * this class and not with a bare close.
 */
#include "platform/host/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace stintor::host {
namespace {

// Repeats a call that a signal cut short. The result is looked at before errno, which means
// something only after a failure; any other failure goes to the caller.
template <typename Call>
auto NoInterrupt(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Opening a FIFO or a device would wait for its other end: files are opened
// without blocking, and only a regular file loses the flag again.
int Flags(OpenFor how) {
  switch (how) {
    case OpenFor::Read:
      return O_RDONLY | O_NONBLOCK;
    case OpenFor::ReadWrite:
      return O_RDWR | O_NONBLOCK;
    case OpenFor::CreateOrTruncate:
      // O_NOFOLLOW makes the open fail when the last part of the path is a link, so O_TRUNC cannot
      // empty the link's target. Links among the folders before it are still followed.
      return O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK;
    case OpenFor::CreateNew:
      // O_EXCL lets only a file made by this very call open, so there is no FIFO to wait for and
      // O_NONBLOCK is not needed.
      return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    case OpenFor::Folder:
      return O_RDONLY | O_DIRECTORY;
  }
  return O_RDONLY;
}

FileStatus StatusFrom(const struct stat& st) {
  FileStatus status;
  if (S_ISREG(st.st_mode)) {
    status.kind = FileKind::Regular;
  } else if (S_ISDIR(st.st_mode)) {
    status.kind = FileKind::Folder;
  } else if (S_ISLNK(st.st_mode)) {
    status.kind = FileKind::Link;
  }
  status.size = st.st_size;
  status.links = st.st_nlink;
  // Drops the file type bits: 0100644 becomes 0644. The set-id and sticky bits stay in.
  status.mode = st.st_mode & 07777;
  return status;
}

class OperatingSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenFor how) override {
    const int flags = Flags(how);
    const int fd = NoInterrupt([&] { return ::open(path.c_str(), flags | O_CLOEXEC, 0666); });
    // Folder and CreateNew carry no O_NONBLOCK and are done here.
    if (fd < 0 || (flags & O_NONBLOCK) == 0) return fd;
    struct stat st {};
    // F_SETFL takes in only the status flags and ignores access mode and creation flags, so the
    // open flags can be passed again as they are. A FIFO or device stays open without blocking;
    // refusing it is left to the caller, who can ask Status.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
  }

  bool Close(int fd) override {
    // The mark comes off the table while fd is still open. Once fd is closed, another thread may
    // get the same number and store a mark of its own under it.
    if (const int mark = TakeMarkOf(fd); mark >= 0) ::close(mark);
    return ::close(fd) == 0;
  }

  std::optional<FileStatus> Status(int fd) override {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return StatusFrom(st);
  }

  std::optional<FileStatus> Status(const std::string& path, bool followLink) override {
    struct stat st {};
    const int rc = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) return std::nullopt;
    return StatusFrom(st);
  }

  std::optional<std::string> RealPath(const std::string& path) override {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string out(real);
    std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own buffer
    return out;
  }

  std::int64_t ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) override {
    return NoInterrupt(
        [&] { return ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset)); });
  }

  std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) override {
    return NoInterrupt(
        [&] { return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
  }

  std::int64_t Read(int fd, std::span<std::uint8_t> buffer) override {
    return NoInterrupt([&] { return ::read(fd, buffer.data(), buffer.size()); });
  }

  std::int64_t Write(int fd, std::span<const std::uint8_t> bytes) override {
    return NoInterrupt([&] { return ::write(fd, bytes.data(), bytes.size()); });
  }

  bool Sync(int fd) override { return ::fsync(fd) == 0; }
  bool SetMode(int fd, unsigned mode) override {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  }
  // The lock belongs to the open file description: a second Open of the same folder is refused
  // too, even within this process.
  bool Lock(int fd) override { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

  // A shared record lock on the folder's first byte, on a description of
  // its own: record locks and flock's do not meet, and an open file
  // description's lock goes with every descriptor of it, into a started
  // program and past its exec, until the last one is closed.
  std::optional<std::intptr_t> MarkForChildren(int fd) override {
    // Opening "." relative to fd reaches the same folder even if its path has been renamed since,
    // and gives a new description, which dup would not. Close-on-exec is set, so whoever starts a
    // program has to pass the descriptor on expressly.
    const int mark =
        NoInterrupt([&] { return ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (mark < 0) return -1;
    struct flock region {};
    // Asks about a write lock, since that conflicts with another holder's shared mark, where a
    // read lock would not. The question sets nothing. A second call for a folder already marked
    // here also ends in nullopt, as its new description meets the first one's lock.
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_len = 1;
    if (::fcntl(mark, F_OFD_GETLK, &region) == 0 && region.l_type != F_UNLCK) {
      ::close(mark);
      return std::nullopt;
    }
    // A folder can be opened only for reading, and a write lock needs a descriptor open for
    // writing, so the mark itself is a read lock.
    region.l_type = F_RDLCK;
    if (::fcntl(mark, F_OFD_SETLK, &region) != 0) {
      ::close(mark);
      return -1;  // a file system without record locks keeps no mark
    }
    const std::lock_guard<std::mutex> guard(marksGuard_);
    // From here the table owns the mark; the caller gets the number to pass on, not to close.
    marks_[fd] = mark;
    return mark;
  }
  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  bool Rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0;
  }
  bool MakeFolder(const std::string& path) override { return ::mkdir(path.c_str(), 0777) == 0; }
  bool RemoveFolder(const std::string& path) override { return ::rmdir(path.c_str()) == 0; }
  bool Writable(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0; }

  void FindName(const std::string& folder,
                const std::function<bool(std::string_view)>& found) override {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return;
    // The names "." and ".." are handed over as well. Each view lasts only for its call, as the
    // next readdir may overwrite the entry. A folder that cannot be opened looks like an empty
    // one.
    while (const dirent* e = ::readdir(d)) {
      if (found(e->d_name)) break;
    }
    ::closedir(d);
  }

  std::string CurrentDir() override {
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit: the buffer grows from 4096 to 8192 and so on. Any other
    // error gives an empty string.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return {};
      buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
  }

  bool ChangeDir(const std::string& path) override { return ::chdir(path.c_str()) == 0; }

 private:
  // The mark kept for a locked folder's descriptor, taken off the list; -1 for none.
  int TakeMarkOf(int fd) {
    const std::lock_guard<std::mutex> guard(marksGuard_);
    const auto it = marks_.find(fd);
    if (it == marks_.end()) return -1;
    const int mark = it->second;
    marks_.erase(it);
    return mark;
  }

  std::mutex marksGuard_;
  // From a folder's descriptor to the descriptor of its mark; read and changed only under
  // marksGuard_.
  std::map<int, int> marks_;
};

// Does nothing on purpose: being caught is enough for the write to return with EFBIG.
extern "C" void IgnoreSignal(int /*signal*/) {}

}  // namespace

std::string SystemErrorText(std::uint32_t error) { return std::strerror(static_cast<int>(error)); }

bool FileSystem::RandomBytes(std::span<std::uint8_t> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // One call may give fewer bytes than asked. If 256 of 1000 arrive, the next asks for 744 at
    // offset 256. On false, the front of the buffer may already be filled.
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

FileSystem& OperatingSystemFiles() {
  static OperatingSystem operatingSystem;
  return operatingSystem;
}

void CatchFileSizeSignal() {
  // A handler rather than SIG_IGN: a started sim gets the default back.
  struct sigaction action {};
  // Exec resets a caught signal to its default but leaves an ignored one ignored.
  action.sa_handler = IgnoreSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace stintor::host
