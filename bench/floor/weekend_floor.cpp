// The floor of a weekend under wine: the file work and the children of a
// weekend as a plan (bench/weekend-plan writes it from the Linux program's
// system calls; its lines in floor_plan.h), each made once with the
// plainest Windows call and no check of its own.
//   weekend_floor <plan> <data> <root>
#include <windows.h>

#include "floor_plan.h"

namespace {

// The system that RunFloorPlan is instantiated with. It holds no state, and only Open reports a
// failure; after any other call that fails, the plan goes on to its next line.
struct Windows {
  using Handle = HANDLE;

  static std::string Under(const std::string& root, const std::string& relative) {
    std::string path = root + "\\" + relative;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }

  // The letters r and d keep the defaults of reading something that exists; n fails when the file
  // is already there, while c empties it.
  static std::optional<HANDLE> Open(char how, const std::string& path) {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (how == 'u') access |= GENERIC_WRITE;
    if (how == 'c' || how == 'n') {
      access |= GENERIC_WRITE;
      disposition = how == 'c' ? CREATE_ALWAYS : CREATE_NEW;
    }
    // CreateFileA opens a folder only with this flag.
    if (how == 'd') flags = FILE_FLAG_BACKUP_SEMANTICS;
    // Sharing for deletion lets a later plan line rename or remove the file while this handle is
    // still open.
    const HANDLE handle =
        CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, flags, nullptr);
    return handle == INVALID_HANDLE_VALUE ? std::nullopt : std::optional(handle);
  }

  static void ReadToEnd(HANDLE handle) {
    // Static to keep 64 KiB off the stack; what is read is dropped.
    static char buffer[1 << 16];
    DWORD moved = 0;
    while (ReadFile(handle, buffer, sizeof buffer, &moved, nullptr) && moved > 0) {
    }
  }

  static void Write(HANDLE handle, const char* bytes, std::size_t size,
                    std::optional<std::uint64_t> offset) {
    // The 64-bit offset goes in as two halves: 0x100000002 gives Offset 2 and OffsetHigh 1.
    // Without an offset a null pointer is passed, and the write lands at the handle's own file
    // position.
    OVERLAPPED there{};
    there.Offset = static_cast<DWORD>(offset.value_or(0));
    there.OffsetHigh = static_cast<DWORD>(offset.value_or(0) >> 32);
    DWORD moved = 0;
    WriteFile(handle, bytes, static_cast<DWORD>(size), &moved, offset ? &there : nullptr);
  }

  static void Sync(HANDLE handle) { FlushFileBuffers(handle); }
  static void Close(HANDLE handle) { CloseHandle(handle); }
  static void Remove(const std::string& path) { DeleteFileA(path.c_str()); }
  static void Move(const std::string& from, const std::string& to) {
    // Without the replace flag the move would fail when the target exists, as it does when a
    // temporary file is renamed over an older one.
    MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  static void MakeFolder(const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); }
  static void ChangeFolder(const std::string& path) { SetCurrentDirectoryA(path.c_str()); }

  static void Start(const std::string& program, const std::string& arguments) {
    // The quotes keep a program path with blanks as one word; the arguments are either empty or
    // already start with a blank. CreateProcessA is given the line's own buffer.
    std::string line = "\"" + program + "\"" + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
      return;
    }
    // The next plan line may need what the child wrote, so it waits for the child to end.
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Windows system;
  return RunFloorPlan(argc, argv, "weekend_floor", system);
}
