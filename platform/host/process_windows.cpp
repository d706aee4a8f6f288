// Starting a program on Windows: a Windows program runs as it is, a batch
// file through the command interpreter, a DOS program through DOSBox. The
// child gets a command line quoted for the program that parses it, and of
// our handles only the folder lock's mark and its standard handles.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/host/dos_path.h"
#include "platform/host/process.h"
#include "platform/host/process_system.h"

namespace stintor::host {
namespace {

namespace fs = std::filesystem;

// DOSBox takes the program and its arguments as one DOS command line, after
// its folder has been mounted; CALL brings DOSBox back from a batch file to
// the exit that follows.
constexpr const char* DosBoxArguments =
    "-c 'mount {drive} \"{folder}\"' -c {drive}: -c 'call {name} {args}' -c exit";
// The command interpreter runs the quoted rest of its line as it stands.
constexpr const char* InterpreterArguments = "/d /s /c";
// The longest the wait goes without calling its caller back, in milliseconds.
constexpr DWORD HookInterval = 100;

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// A program named without a folder, looked for in the folders of PATH only:
// never in the current folder, which is the sim's.
std::optional<fs::path> OnPath(const std::string& name) {
  fs::path file(name);
  if (!file.has_extension()) file += ".exe";
  const std::string path = EnvironmentValue("PATH");
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find(';', at), path.size());
    if (end > at) {
      fs::path candidate = fs::path(path.substr(at, end - at)) / file;
      if (IsFile(candidate)) return candidate;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// DOSBox on PATH, or where its installers put it: a folder whose name
// starts with DOSBox in one of the program folders.
std::optional<fs::path> FindDosBox() {
  if (auto found = OnPath("dosbox.exe")) return found;
  for (const char* root : {"ProgramFiles", "ProgramFiles(x86)"}) {
    const std::string folder = EnvironmentValue(root);
    std::error_code ec;
    if (folder.empty()) continue;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (!ToLower(entry.path().filename().string()).starts_with("dosbox")) continue;
      const fs::path program = entry.path() / "dosbox.exe";
      if (IsFile(program)) return program;
    }
  }
  return std::nullopt;
}

fs::path Interpreter() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  return fs::path(std::string(folder, length < MAX_PATH ? length : 0)) / "cmd.exe";
}

bool IsInterpreter(const std::string& program) {
  return ToLower(fs::path(program).filename().string()) == "cmd.exe";
}

// One argument as the C runtime's parser reads it back: in quotes, with a
// backslash before a quote, and backslashes before one doubled.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

// The command interpreter's line: each word in quotes, the whole in quotes
// that /s takes away. A quote or a % would still be read by it, so a word
// with one is refused.
std::optional<std::string> InterpreterLine(const std::vector<std::string>& words) {
  std::string line = "\"";
  for (const std::string& word : words) {
    if (word.find_first_of("\"%\r\n") != std::string::npos) return std::nullopt;
    line += (line.size() > 1 ? " \"" : "\"") + word + "\"";
  }
  return line + "\"";
}

// The interpreter's switches as they stand, up to the /c that ends them (a
// /s before it), then what it runs.
std::optional<std::string> InterpreterCommandLine(const std::vector<std::string>& argv) {
  std::string line = Quoted(argv.front());
  bool quietQuotes = false;
  for (auto it = argv.begin() + 1; it != argv.end(); ++it) {
    const std::string word = ToLower(*it);
    if (word.find_first_of(" \t\"") != std::string::npos) return std::nullopt;
    quietQuotes = quietQuotes || word == "/s";
    if (word == "/c") {
      const auto rest = InterpreterLine({it + 1, argv.end()});
      if (!rest) return std::nullopt;
      return line + (quietQuotes ? " /c " : " /s /c ") + *rest;
    }
    line += " " + *it;
  }
  return std::nullopt;
}

std::optional<std::string> CommandLine(const std::vector<std::string>& argv) {
  if (IsInterpreter(argv.front())) return InterpreterCommandLine(argv);
  std::string line = Quoted(argv.front());
  for (auto it = argv.begin() + 1; it != argv.end(); ++it) line += " " + Quoted(*it);
  return line;
}

// The program of a command: its own path, or a launcher found on PATH.
std::optional<std::string> ProgramPath(const std::string& program) {
  if (program.find_first_of("\\/:") != std::string::npos) return program;
  const auto found = OnPath(program);
  if (!found) return std::nullopt;
  return found->string();
}

// The handles a child inherits, and nothing else of this process's: the
// mark, and copies of this process's standard handles, which it would
// otherwise be given by number alone.
class Inherited {
 public:
  explicit Inherited(HANDLE mark) : handles_{mark} {
    startup_.StartupInfo.cb = sizeof startup_;
    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE* slots[] = {&startup_.StartupInfo.hStdInput, &startup_.StartupInfo.hStdOutput,
                       &startup_.StartupInfo.hStdError};
    for (std::size_t i = 0; i < 3; ++i) {
      const HANDLE own = GetStdHandle(kinds[i]);
      HANDLE copy = nullptr;
      if (own == nullptr || own == INVALID_HANDLE_VALUE ||
          !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS)) {
        continue;
      }
      *slots[i] = copy;
      copies_.push_back(copy);
      startup_.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
    }
    handles_.insert(handles_.end(), copies_.begin(), copies_.end());
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data());
    if (InitializeProcThreadAttributeList(list, 1, 0, &size) &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                  handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      startup_.lpAttributeList = list;
    }
  }
  Inherited(const Inherited&) = delete;
  Inherited& operator=(const Inherited&) = delete;
  ~Inherited() {
    if (startup_.lpAttributeList != nullptr)
      DeleteProcThreadAttributeList(startup_.lpAttributeList);
    for (const HANDLE copy : copies_) CloseHandle(copy);
  }
  // False when the list could not be made (inheriting without it would hand
  // on every inheritable handle).
  bool Ready() const { return startup_.lpAttributeList != nullptr; }
  STARTUPINFOA* Startup() { return &startup_.StartupInfo; }

 private:
  STARTUPINFOEXA startup_{};
  std::vector<HANDLE> handles_;
  std::vector<HANDLE> copies_;
  std::vector<char> attributes_;
};

}  // namespace

SystemLaunch LaunchFor(ProgramKind kind, Launcher batchLauncher) {
  SystemLaunch launch;
  if (kind == ProgramKind::Windows) {
    launch.direct = true;
  } else if (kind == ProgramKind::Batch && batchLauncher == Launcher::Wine) {
    launch.commandTemplate =
        "\"" + Interpreter().string() + "\" " + InterpreterArguments + " {path} {args}";
  } else if (kind == ProgramKind::Dos || kind == ProgramKind::Batch) {
    if (const char* own = std::getenv("STINTOR_SIM_LAUNCHER"); own != nullptr && *own != '\0') {
      launch.commandTemplate = own;
    } else if (const auto dosBox = FindDosBox()) {
      launch.commandTemplate = "\"" + dosBox->string() + "\" " + DosBoxArguments;
    } else {
      launch.tried = "DOSBox (STINTOR_SIM_LAUNCHER, PATH, the program folders)";
    }
  }
  return launch;
}

ChildOutcome StartAndWait(StartCommand& command, const std::function<void()>& whileWaiting,
                          std::intptr_t childMark) {
  ChildOutcome outcome;
  const auto program = ProgramPath(command.argv.front());
  auto line = program ? CommandLine(command.argv) : std::nullopt;
  if (!line) return outcome;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // The folder lock itself stays ours alone; the child inherits its mark.
  // Where the system takes no such list of handles, the sim still starts,
  // without the mark.
  std::optional<Inherited> inherited;
  if (childMark != -1) inherited.emplace(reinterpret_cast<HANDLE>(childMark));
  const bool marked =
      inherited && inherited->Ready() &&
      CreateProcessA(program->c_str(), line->data(), nullptr, nullptr, TRUE,
                     EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, inherited->Startup(), &child);
  if (!marked && !CreateProcessA(program->c_str(), line->data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &startup, &child)) {
    return outcome;
  }
  CloseHandle(child.hThread);
  outcome.started = true;
  // The wait wakes when the child ends and, for a caller that handles this
  // thread's windows meanwhile, when a message for them arrives, or at the
  // latest after HookInterval.
  if (whileWaiting) {
    for (;;) {
      const DWORD woke =
          MsgWaitForMultipleObjects(1, &child.hProcess, FALSE, HookInterval, QS_ALLINPUT);
      if (woke != WAIT_TIMEOUT && woke != WAIT_OBJECT_0 + 1) break;
      whileWaiting();
    }
  } else {
    WaitForSingleObject(child.hProcess, INFINITE);
  }
  DWORD status = 0;
  if (GetExitCodeProcess(child.hProcess, &status)) outcome.exitStatus = static_cast<int>(status);
  CloseHandle(child.hProcess);
  return outcome;
}

void UseStartingConsole() {
  // A console handle is not one a window program can write to until it
  // attaches to that console; a file, a pipe or a device such as NUL is.
  const auto given = [](DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    return GetFileType(handle) != FILE_TYPE_UNKNOWN && !GetConsoleMode(handle, &mode);
  };
  const bool out = given(STD_OUTPUT_HANDLE);
  const bool error = given(STD_ERROR_HANDLE);
  if ((out && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!error) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace stintor::host
