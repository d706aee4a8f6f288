// The Windows file system behind file_system.h. Paths are the system's own
// (drive letters, backslashes, names without regard to case) as bytes in the
// ANSI code page. A descriptor is the C runtime's number for a handle.
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/file_system.h"
#include "platform/host/files.h"

namespace stintor::host {
namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A larger transfer is made in pieces; one call moves a DWORD at the most.
constexpr std::size_t MaxTransfer = std::numeric_limits<DWORD>::max() / 2;

int ErrnoFrom(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// Why the last call of this thread failed: the system's error, or a file
// this layer refused itself.
thread_local DWORD lastError = ERROR_SUCCESS;
thread_local const char* lastRefusal = nullptr;

void Failed(DWORD error) {
  lastError = error;
  lastRefusal = nullptr;
  errno = ErrnoFrom(error);
}

void SetErrnoFromSystem() { Failed(GetLastError()); }

void Refused(int error, const char* why) {
  lastRefusal = why;
  errno = error;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

struct Opening {
  DWORD access = GENERIC_READ;
  DWORD share = ShareAll;
  DWORD disposition = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
};

// Writes never go through a reparse point (a symbolic link or a junction):
// the name itself is opened and refused below when it is one. A folder is
// opened as its lock: with the right to add files, which no second such
// handle can share, while anyone may still read it (a current folder there
// is such a reader).
Opening OpeningFor(OpenFor how) {
  switch (how) {
    case OpenFor::Read:
      return {};
    case OpenFor::ReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, ShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT};
    case OpenFor::CreateOrTruncate:
      return {GENERIC_READ | GENERIC_WRITE, ShareAll, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT};
    case OpenFor::CreateNew:
      return {GENERIC_WRITE, ShareAll, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT};
    case OpenFor::Folder:
      return {GENERIC_READ | FILE_ADD_FILE, FILE_SHARE_READ, OPEN_EXISTING,
              FILE_FLAG_BACKUP_SEMANTICS};
  }
  return {};
}

// The fields a status needs, asked by class: the whole by-handle record also
// asks the volume for its serial number, which wine answers from another
// process at every call.
std::optional<FileStatus> StatusOf(HANDLE handle) {
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
    return std::nullopt;
  }
  FileStatus status;
  if ((basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    status.kind = FileKind::Link;
  } else if ((basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status.kind = FileKind::Folder;
  } else if (GetFileType(handle) == FILE_TYPE_DISK) {
    status.kind = FileKind::Regular;
  }
  status.size = standard.EndOfFile.QuadPart;
  status.links = standard.NumberOfLinks;
  status.mode = (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  return status;
}

bool IsFolder(HANDLE handle) {
  const auto status = StatusOf(handle);
  return status && status->kind == FileKind::Folder;
}

// A handle only to look at the name: devices and folders open too.
HANDLE OpenToLook(const std::string& path, bool followLink) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileA(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

std::wstring Wide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

// The path of the file a handle is open on, every link resolved; empty when
// the system cannot say.
std::wstring FinalPath(HANDLE handle) {
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length < final.size()) {
      final.resize(length);
      return final;
    }
    final.resize(length + 1);
  }
}

// Under wine a Unix symbolic link is no reparse point: a handle opened by
// its name is its target's, with the target's attributes. What gives it
// away is where the handle lies: a file opened by its own name lies in the
// folder of that name, under the name the folder holds for it. (Folders on
// the way may be links: the folder's handle resolves them alike.)
bool LiesWhereNamed(HANDLE handle, const std::string& path) {
  std::wstring full = FullPath(Wide(path));
  while (full.size() > 1 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  const std::size_t cut = full.find_last_of(L"\\/");
  if (cut == std::wstring::npos || cut + 1 == full.size()) return true;  // a drive's root
  WIN32_FIND_DATAW entry{};
  // Where the system cannot say (a share's root), the reparse point alone
  // tells a link.
  const HANDLE search = FindFirstFileW(full.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  const HANDLE folder = CreateFileW(full.substr(0, cut + 1).c_str(), 0, ShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return true;
  std::wstring expected = FinalPath(folder);
  CloseHandle(folder);
  const std::wstring final = FinalPath(handle);
  if (expected.empty() || final.empty()) return true;
  if (expected.back() != L'\\') expected += L'\\';
  expected += entry.cFileName;
  return CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), expected.c_str(),
                              static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

// What the name itself is: a link when the handle lies elsewhere.
std::optional<FileStatus> StatusOfNamed(HANDLE handle, const std::string& path) {
  auto status = StatusOf(handle);
  if (status && (status->kind == FileKind::Regular || status->kind == FileKind::Folder) &&
      !LiesWhereNamed(handle, path)) {
    status->kind = FileKind::Link;
  }
  return status;
}

constexpr const char* LinkRefusal = "it is a symbolic link or a junction";

// A handle on the name itself, to move or remove it: a link is refused,
// where wine would move or remove the file it points to. Folders open only
// with backup semantics.
HANDLE OpenToChange(const std::string& path, DWORD flags) {
  const HANDLE handle = CreateFileA(path.c_str(), DELETE | SYNCHRONIZE, ShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromSystem();
    return handle;
  }
  const auto status = StatusOfNamed(handle, path);
  if (status && status->kind != FileKind::Link) return handle;
  if (status) {
    Refused(ELOOP, LinkRefusal);
  } else {
    SetErrnoFromSystem();
  }
  CloseHandle(handle);
  return INVALID_HANDLE_VALUE;
}

bool RemoveNamed(const std::string& path, bool folder) {
  const HANDLE handle = OpenToChange(path, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (folder && !IsFolder(handle)) {
    CloseHandle(handle);
    Failed(ERROR_DIRECTORY);
    return false;
  }
  FILE_DISPOSITION_INFO remove{TRUE};
  const bool removed =
      SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove);
  if (!removed) SetErrnoFromSystem();
  CloseHandle(handle);
  return removed;
}

// The system's move of an open file to a new name, replacing what is
// there, as the move of a name does it.
bool RenameOpen(HANDLE handle, const std::string& to) {
  std::wstring target = FullPath(Wide(to));
  if (target.starts_with(L"\\\\?\\")) {
    target = L"\\??\\" + target.substr(4);
  } else if (target.starts_with(L"\\\\")) {
    target = L"\\??\\UNC\\" + target.substr(2);
  } else {
    target = L"\\??\\" + target;
  }
  const std::size_t nameBytes = target.size() * sizeof(wchar_t);
  std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, target.data(), nameBytes);
  if (SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) {
    return true;
  }
  SetErrnoFromSystem();
  return false;
}

// What a transfer at an offset leaves of the file position: nothing, as
// with the POSIX calls.
template <typename Transfer>
std::int64_t AtOffset(int fd, std::int64_t offset, Transfer transfer) {
  const HANDLE handle = HandleOf(fd);
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle, {}, &position, FILE_CURRENT)) return -1;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD moved = 0;
  const bool ok = transfer(handle, &at, moved);
  const DWORD error = GetLastError();
  SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  if (ok) return moved;
  if (error == ERROR_HANDLE_EOF) return 0;
  Failed(error);
  return -1;
}

DWORD TransferSize(std::size_t size) { return static_cast<DWORD>(std::min(size, MaxTransfer)); }

bool SetReadOnly(HANDLE handle, bool readOnly) {
  FILE_BASIC_INFO info{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) return false;
  DWORD attributes = info.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL};
  if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info);
}

bool SetReadOnly(const std::string& path, DWORD attributes, bool readOnly) {
  attributes &= ~DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL};
  if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  return SetFileAttributesA(path.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
}

class OperatingSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenFor how) override {
    const Opening opening = OpeningFor(how);
    HANDLE handle = CreateFileA(path.c_str(), opening.access, opening.share, nullptr,
                                opening.disposition, opening.flags, nullptr);
    // wine creates the missing file a dangling link points to: a name that
    // is taken but opens nothing is such a link.
    if (handle == INVALID_HANDLE_VALUE && how == OpenFor::CreateOrTruncate &&
        GetLastError() == ERROR_FILE_EXISTS) {
      handle = CreateFileA(path.c_str(), opening.access, opening.share, nullptr, OPEN_EXISTING,
                           opening.flags, nullptr);
      if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        Refused(ELOOP, LinkRefusal);
        return -1;
      }
    }
    if (handle == INVALID_HANDLE_VALUE) {
      SetErrnoFromSystem();
      return -1;
    }
    // Only a regular file is opened as a file, only a folder as a folder;
    // a file opened for writing is never one a link points to.
    const bool writing = how == OpenFor::ReadWrite || how == OpenFor::CreateOrTruncate;
    const auto status = writing ? StatusOfNamed(handle, path) : StatusOf(handle);
    const FileKind wanted = how == OpenFor::Folder ? FileKind::Folder : FileKind::Regular;
    if (!status || status->kind != wanted) {
      CloseHandle(handle);
      if (status && status->kind == FileKind::Link) {
        Refused(ELOOP, LinkRefusal);
      } else {
        Refused(EACCES, how == OpenFor::Folder ? "it is not a folder" : "it is not a regular file");
      }
      return -1;
    }
    if (how == OpenFor::CreateOrTruncate && !SetEndOfFile(handle)) {
      SetErrnoFromSystem();
      CloseHandle(handle);
      return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0) CloseHandle(handle);
    return fd;
  }

  std::string FailureText() override {
    return lastRefusal != nullptr ? lastRefusal : SystemErrorText(lastError);
  }

  bool Close(int fd) override {
    if (const HANDLE mark = TakeMarkOf(fd); mark != nullptr) CloseHandle(mark);
    return _close(fd) == 0;
  }

  std::optional<FileStatus> Status(int fd) override { return StatusOf(HandleOf(fd)); }

  std::optional<FileStatus> Status(const std::string& path, bool followLink) override {
    const HANDLE handle = OpenToLook(path, followLink);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    auto status = followLink ? StatusOf(handle) : StatusOfNamed(handle, path);
    CloseHandle(handle);
    return status;
  }

  std::optional<std::string> RealPath(const std::string& path) override {
    const HANDLE handle = OpenToLook(path, true);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<char> buffer(MAX_PATH);
    DWORD length = 0;
    for (;;) {
      length = GetFinalPathNameByHandleA(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (length < buffer.size()) break;
      buffer.resize(length + 1);
    }
    CloseHandle(handle);
    if (length == 0) return std::nullopt;
    std::string real(buffer.data(), length);
    // The system gives the long form: \\?\C:\... or \\?\UNC\server\...
    if (real.starts_with("\\\\?\\UNC\\")) return "\\\\" + real.substr(8);
    if (real.starts_with("\\\\?\\")) return real.substr(4);
    return real;
  }

  bool PatchesFollowLinks() const override { return false; }

  std::int64_t ReadAt(int fd, std::span<std::uint8_t> buffer, std::int64_t offset) override {
    return AtOffset(fd, offset, [&](HANDLE handle, OVERLAPPED* at, DWORD& moved) {
      return ReadFile(handle, buffer.data(), TransferSize(buffer.size()), &moved, at) != 0;
    });
  }

  std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) override {
    return AtOffset(fd, offset, [&](HANDLE handle, OVERLAPPED* at, DWORD& moved) {
      return WriteFile(handle, bytes.data(), TransferSize(bytes.size()), &moved, at) != 0;
    });
  }

  std::int64_t Read(int fd, std::span<std::uint8_t> buffer) override {
    DWORD moved = 0;
    if (!ReadFile(HandleOf(fd), buffer.data(), TransferSize(buffer.size()), &moved, nullptr)) {
      SetErrnoFromSystem();
      return -1;
    }
    return moved;
  }

  std::int64_t Write(int fd, std::span<const std::uint8_t> bytes) override {
    DWORD moved = 0;
    if (!WriteFile(HandleOf(fd), bytes.data(), TransferSize(bytes.size()), &moved, nullptr)) {
      SetErrnoFromSystem();
      return -1;
    }
    return moved;
  }

  // A folder's entries are on disk once the replacing move, made with
  // write-through, has returned.
  bool Sync(int fd) override {
    const HANDLE handle = HandleOf(fd);
    return IsFolder(handle) || FlushFileBuffers(handle);
  }

  bool SetMode(int fd, unsigned mode) override {
    return SetReadOnly(HandleOf(fd), (mode & 0222) == 0);
  }

  // The folder's handle is opened as its lock (see OpeningFor).
  bool Lock(int fd) override { return IsFolder(HandleOf(fd)); }

  // An event named after the folder's identity (its volume and its number
  // there, whatever path reached it), in an inheritable handle: the name
  // lives while any process holds a handle of it.
  std::optional<std::intptr_t> MarkForChildren(int fd) override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(HandleOf(fd), &info)) return -1;
    char name[64] = {};
    std::snprintf(name, sizeof name, "Local\\stintor-folder-%08lx-%08lx%08lx",
                  info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE mark = CreateEventA(&inherited, TRUE, FALSE, name);
    if (mark == nullptr) return -1;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mark);
      return std::nullopt;
    }
    const std::lock_guard<std::mutex> guard(marksGuard_);
    marks_[fd] = mark;
    return reinterpret_cast<std::intptr_t>(mark);
  }

  bool Remove(const std::string& path) override { return RemoveNamed(path, false); }

  // A write-protected target is replaced as on POSIX systems, where the
  // folder's permission decides. The move is made on the open name, as the
  // system's move of a name does, so that it never moves a link's file;
  // with write-through it is on disk when it returns.
  bool Rename(const std::string& from, const std::string& to) override {
    const HANDLE handle = OpenToChange(from, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_WRITE_THROUGH);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool moved = RenameOpen(handle, to);
    const DWORD attributes = moved ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        SetReadOnly(to, attributes, false)) {
      moved = RenameOpen(handle, to);
      if (!moved) SetReadOnly(to, attributes, true);
    }
    CloseHandle(handle);
    return moved;
  }

  bool MakeFolder(const std::string& path) override {
    return CreateDirectoryA(path.c_str(), nullptr);
  }
  bool RemoveFolder(const std::string& path) override { return RemoveNamed(path, true); }

  bool Writable(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  }

  void FindName(const std::string& folder,
                const std::function<bool(std::string_view)>& found) override {
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      if (found(entry.cFileName)) break;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }

  std::string CurrentDir() override {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
      const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
      if (length == 0) return {};
      if (length < buffer.size()) return {buffer.data(), length};
      buffer.resize(length);
    }
  }

  bool ChangeDir(const std::string& path) override { return SetCurrentDirectoryA(path.c_str()); }

 private:
  // The mark kept for a locked folder's descriptor, taken off the list.
  HANDLE TakeMarkOf(int fd) {
    const std::lock_guard<std::mutex> guard(marksGuard_);
    const auto it = marks_.find(fd);
    if (it == marks_.end()) return nullptr;
    const HANDLE mark = it->second;
    marks_.erase(it);
    return mark;
  }

  std::mutex marksGuard_;
  std::map<int, HANDLE> marks_;
};

}  // namespace

// In the player's language, without the closing full stop (the words stand
// in brackets after a file's name).
std::string SystemErrorText(std::uint32_t error) {
  char text[512] = {};
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, text, sizeof text, nullptr);
  std::string said(text, length);
  while (!said.empty() &&
         (said.back() == ' ' || said.back() == '.' || said.back() == '\r' || said.back() == '\n')) {
    said.pop_back();
  }
  return said.empty() ? "system error " + std::to_string(error) : said;
}

bool FileSystem::RandomBytes(std::span<std::uint8_t> bytes) {
  for (std::size_t filled = 0; filled < bytes.size();) {
    const auto count = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - filled, 1U << 20));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data() + filled, count,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    filled += count;
  }
  return true;
}

FileSystem& OperatingSystemFiles() {
  static OperatingSystem operatingSystem;
  return operatingSystem;
}

// A write past a size limit fails on Windows without a signal.
void CatchFileSizeSignal() {}

}  // namespace stintor::host
