// The plan of a floor program, which bench/weekend-plan writes from a
// program's system calls, made step by step through a system's plainest
// calls. Paths in the plan are relative to a root; the bytes written are
// the data file's, in their order.
// Plan lines: o FD r|u|c|n|d PATH (open: read, read-write, create or
// truncate, create new, folder; a file opened to read is read to its end),
// w FD BYTES, p FD BYTES OFFSET (a write there), s FD (sync), x FD (close),
// k PATH (remove), m FROM TO (rename), f PATH (new folder), g PATH (current
// folder), e PROGRAM [ARG...] (start and wait; the arguments are given in
// quotes; skipped by a system that starts no program).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// System gives: Handle; std::optional<Handle> Open(char how, path);
// ReadToEnd, Write(handle, bytes, size, optional offset), Sync, Close;
// Remove, Move, MakeFolder, ChangeFolder of paths; Under(root, relative),
// the system's path of a plan's path; and, where it starts programs,
// Start(program, arguments).
template <typename System>
int RunFloorPlan(int argc, char** argv, const char* name, System& system) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <plan> <data> <root>\n", name);
    return 2;
  }
  const std::string root = argv[3];
  const auto under = [&](const std::string& path) { return system.Under(root, path); };
  std::ifstream plan(argv[1]);
  std::ifstream data(argv[2], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(data)),
                                std::istreambuf_iterator<char>());
  std::size_t at = 0;
  std::map<int, typename System::Handle> open;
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
      const auto handle = system.Open(how, under(path));
      if (!handle) continue;
      if (how == 'r' || how == 'u') system.ReadToEnd(*handle);
      open[fd] = *handle;
    } else if (op == 'w' || op == 'p' || op == 's' || op == 'x') {
      line >> fd;
      const auto it = open.find(fd);
      if (it == open.end()) continue;
      if (op == 'w' || op == 'p') {
        std::size_t size = 0;
        std::uint64_t offset = 0;
        line >> size >> offset;
        size = std::min(size, bytes.size() - at);
        system.Write(it->second, bytes.data() + at, size,
                     op == 'p' ? std::optional(offset) : std::nullopt);
        at += size;
      } else if (op == 's') {
        system.Sync(it->second);
      } else {
        system.Close(it->second);
        open.erase(it);
      }
    } else if (op == 'k' || op == 'f' || op == 'g') {
      line >> std::ws;
      std::getline(line, path);
      if (op == 'k') system.Remove(under(path));
      if (op == 'f') system.MakeFolder(under(path));
      if (op == 'g') system.ChangeFolder(under(path));
    } else if (op == 'm') {
      std::string to;
      line >> path >> to;
      system.Move(under(path), under(to));
    } else if (op == 'e') {
      if constexpr (requires { system.Start(path, path); }) {
        line >> path >> std::ws;
        std::string arguments;
        std::getline(line, arguments);
        system.Start(under(path), arguments.empty() ? "" : " " + arguments);
      }
    }
  }
  return 0;
}
