// A Windows program's start to its first idle, as the system tells it: the
// milliseconds from starting it to the first time it waits for input with
// none pending (WaitForInputIdle); the program is then ended.
//   first_idle <program> [argument...]   (the arguments as they stand)
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_idle <program> [argument...]\n");
    return 2;
  }
  std::string line = std::string("\"") + argv[1] + "\"";
  for (int i = 2; i < argc; ++i) line += std::string(" ") + argv[i];
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  LARGE_INTEGER frequency{};
  LARGE_INTEGER start{};
  LARGE_INTEGER idle{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &child)) {
    std::fprintf(stderr, "first_idle: %s does not start\n", argv[1]);
    return 1;
  }
  const DWORD waited = WaitForInputIdle(child.hProcess, 60000);
  QueryPerformanceCounter(&idle);
  TerminateProcess(child.hProcess, 0);
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  if (waited != 0) {
    std::fprintf(stderr, "first_idle: %s never waited for input\n", argv[1]);
    return 1;
  }
  std::printf("%.1f\n", static_cast<double>(idle.QuadPart - start.QuadPart) * 1000.0 /
                            static_cast<double>(frequency.QuadPart));
  return 0;
}
