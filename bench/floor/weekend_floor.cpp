// The floor of a weekend under wine: the file work and the children of a
// weekend as a plan (bench/weekend-plan writes it from the Linux program's
// system calls), each made once with the plainest Windows call and no
// check of its own. Paths in the plan are relative to a root; the bytes
// written are the data file's, in their order.
//   weekend_floor <plan> <data> <root>
// Plan lines: o FD r|u|c|n|d PATH (open: read, read-write, create or
// truncate, create new, folder; a file opened to read is read to its end),
// w FD BYTES, p FD BYTES OFFSET (a write there), s FD (sync), x FD (close), k PATH (remove), m FROM
// TO (rename), f PATH (new folder), g PATH (current folder), e PROGRAM [ARG...] (start and wait;
// the arguments are given in quotes).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string root;

std::string Under(const std::string& relative) {
  std::string path = root + "\\" + relative;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

HANDLE Open(char how, const std::string& path) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (how == 'u') access |= GENERIC_WRITE;
  if (how == 'c' || how == 'n') {
    access |= GENERIC_WRITE;
    disposition = how == 'c' ? CREATE_ALWAYS : CREATE_NEW;
  }
  if (how == 'd') flags = FILE_FLAG_BACKUP_SEMANTICS;
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, disposition, flags, nullptr);
}

void ReadToEnd(HANDLE handle) {
  static char buffer[1 << 16];
  DWORD moved = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &moved, nullptr) && moved > 0) {
  }
}

void Run(const std::string& program, const std::string& arguments) {
  std::string line = "\"" + program + "\"" + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &child)) {
    return;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: weekend_floor <plan> <data> <root>\n");
    return 2;
  }
  root = argv[3];
  std::ifstream plan(argv[1]);
  std::ifstream data(argv[2], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(data)),
                                std::istreambuf_iterator<char>());
  std::size_t at = 0;
  std::map<int, HANDLE> open;
  for (std::string text; std::getline(plan, text);) {
    std::istringstream line(text);
    char op = 0;
    line >> op;
    int fd = 0;
    std::string path;
    if (op == 'o') {
      char how = 0;
      line >> fd >> how >> std::ws;
      std::getline(line, path);
      const HANDLE handle = Open(how, Under(path));
      if (handle == INVALID_HANDLE_VALUE) continue;
      if (how == 'r' || how == 'u') ReadToEnd(handle);
      open[fd] = handle;
    } else if (op == 'w' || op == 'p' || op == 's' || op == 'x') {
      line >> fd;
      const auto it = open.find(fd);
      if (it == open.end()) continue;
      if (op == 'w' || op == 'p') {
        std::size_t size = 0;
        std::uint64_t offset = 0;
        line >> size >> offset;
        size = std::min(size, bytes.size() - at);
        OVERLAPPED there{};
        there.Offset = static_cast<DWORD>(offset);
        there.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD moved = 0;
        WriteFile(it->second, bytes.data() + at, static_cast<DWORD>(size), &moved,
                  op == 'p' ? &there : nullptr);
        at += size;
      } else if (op == 's') {
        FlushFileBuffers(it->second);
      } else {
        CloseHandle(it->second);
        open.erase(it);
      }
    } else if (op == 'k') {
      line >> std::ws;
      std::getline(line, path);
      DeleteFileA(Under(path).c_str());
    } else if (op == 'm') {
      std::string to;
      line >> path >> to;
      MoveFileExA(Under(path).c_str(), Under(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    } else if (op == 'f') {
      line >> std::ws;
      std::getline(line, path);
      CreateDirectoryA(Under(path).c_str(), nullptr);
    } else if (op == 'g') {
      line >> std::ws;
      std::getline(line, path);
      SetCurrentDirectoryA(Under(path).c_str());
    } else if (op == 'e') {
      line >> path >> std::ws;
      std::string arguments;
      std::getline(line, arguments);
      Run(Under(path), arguments.empty() ? "" : " " + arguments);
    }
  }
  return 0;
}
