#include "host/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/dos_path.h"
#include "host/files.h"

extern char** environ;

namespace stintor::host {
namespace {

namespace fs = std::filesystem;

enum class Kind { Native, Windows, Dos, Batch, None };

// The built-in launch of each layer. DOSBox takes the program and its
// arguments as one DOS command line, after its folder has been mounted; CALL
// brings DOSBox back from a batch file to the exit that follows.
constexpr const char* WineTemplate = "wine {path} {args}";
constexpr const char* DosBoxTemplate =
    "dosbox -c 'mount {drive} \"{folder}\"' -c {drive}: -c 'call {name} {args}' -c exit";
// wine's status for a file it cannot find, and the one of its fallback when
// it cannot load the file as a program.
constexpr int WineFileNotFound = 53;
constexpr int WineCannotLoad = 1;
// What the poll loop sleeps between looks at the child.
constexpr auto PollInterval = std::chrono::milliseconds(20);

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         ToLower(text.substr(text.size() - suffix.size())) == suffix;
}

// A DOS executable's header points at offset 0x3C to the header of a newer
// format; "PE\0\0" there is a Windows program.
bool HasPeHeader(int fd) {
  std::array<std::uint8_t, 4> field{};
  if (::pread(fd, field.data(), field.size(), 0x3C) != 4) return false;
  std::array<std::uint8_t, 4> signature{};
  const off_t offset = static_cast<off_t>(static_cast<std::uint32_t>(LoadInt32(field)));
  return ::pread(fd, signature.data(), signature.size(), offset) == 4 &&
         signature == std::array<std::uint8_t, 4>{'P', 'E', 0, 0};
}

Kind KindOf(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Kind::None;
  struct stat st {};
  std::array<std::uint8_t, 4> head{};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const ssize_t got = regular ? ::pread(fd, head.data(), head.size(), 0) : -1;
  Kind kind = Kind::None;
  const bool elf = got == 4 && head == std::array<std::uint8_t, 4>{0x7F, 'E', 'L', 'F'};
  if (elf || (got >= 2 && head[0] == '#' && head[1] == '!')) {
    kind = Kind::Native;
  } else if (got >= 2 &&
             ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'))) {
    kind = HasPeHeader(fd) ? Kind::Windows : Kind::Dos;
  } else if (regular && EndsWithIgnoringCase(hostPath, ".com")) {
    kind = Kind::Dos;
  } else if (regular &&
             (EndsWithIgnoringCase(hostPath, ".bat") || EndsWithIgnoringCase(hostPath, ".exe"))) {
    kind = Kind::Batch;
  }
  ::close(fd);
  return kind;
}

// Splits a command template into words at blanks; a part in single or double
// quotes keeps its blanks (and the other quote character).
std::vector<std::string> TemplateWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

struct Placeholders {
  std::string path, dosPath, folder, name, drive;
  const std::vector<std::string>& args;
};

std::string JoinedArgs(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += (line.empty() ? "" : " ") + arg;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Fills one word of a template. A word that is just {args} gives each
// argument as its own entry. Inside a longer word a value lands in a command
// line that the launcher parses (DOSBox's shell), so it may not bring quotes
// or redirections there; false when one does.
bool ExpandWord(const std::string& word, const Placeholders& values,
                std::vector<std::string>& argv) {
  if (word == "{args}") {
    argv.insert(argv.end(), values.args.begin(), values.args.end());
    return true;
  }
  const std::pair<std::string_view, std::string> table[] = {
      {"{path}", values.path}, {"{dospath}", values.dosPath}, {"{folder}", values.folder},
      {"{name}", values.name}, {"{drive}", values.drive},     {"{args}", JoinedArgs(values.args)},
  };
  std::string out;
  for (std::size_t at = 0; at < word.size();) {
    bool replaced = false;
    for (const auto& [key, value] : table) {
      if (word.compare(at, key.size(), key) != 0) continue;
      if (word.size() != key.size() && value.find_first_of("\"<>|") != std::string::npos) {
        return false;
      }
      out += value;
      at += key.size();
      replaced = true;
      break;
    }
    if (!replaced) out += word[at++];
  }
  argv.push_back(std::move(out));
  return true;
}

const char* LauncherTemplate(Kind kind, Launcher batchLauncher) {
  if (const char* own = std::getenv("STINTOR_SIM_LAUNCHER"); own != nullptr && *own != '\0') {
    return own;
  }
  const bool wine =
      kind == Kind::Windows || (kind == Kind::Batch && batchLauncher == Launcher::Wine);
  return wine ? WineTemplate : DosBoxTemplate;
}

std::string AbsoluteDosPath(const std::string& dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':') return dosPath;
  std::string dir = CurrentDir();
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir + dosPath;
}

// DOSBox keeps Z: for itself; a sim on that drive gets C:.
std::string MountDrive(const std::string& dosPath) {
  if (dosPath.size() < 2 || dosPath[1] != ':') return "c";
  const char letter = ToLower(dosPath.substr(0, 1)).front();
  return letter >= 'a' && letter < 'z' ? std::string(1, letter) : "c";
}

}  // namespace

StartCommand SimStartCommand(const std::string& programDosPath,
                             const std::vector<std::string>& args, Launcher batchLauncher) {
  StartCommand command;
  const std::string hostPath = ToHostPath(programDosPath);
  if (hostPath.empty()) return command;
  // The folder as it really is (a wine drive is a link); the name as given.
  const fs::path given = fs::absolute(hostPath);
  const fs::path absolute = fs::weakly_canonical(given.parent_path()) / given.filename();
  const Kind kind = KindOf(absolute.string());
  if (kind == Kind::None) return command;
  if (kind == Kind::Native) {
    command.argv.push_back(absolute.string());
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    return command;
  }
  const char* commandTemplate = LauncherTemplate(kind, batchLauncher);
  std::vector<std::string> words = TemplateWords(commandTemplate);
  if (words.empty()) return command;
  // A plain command ("wine", "my-launcher --fast") takes the program and its
  // arguments after its own words.
  if (std::string_view(commandTemplate).find('{') == std::string_view::npos) {
    words.insert(words.end(), {"{path}", "{args}"});
  }
  command.launcher = words.front();
  if (commandTemplate == WineTemplate)
    command.notStartedStatuses = {WineFileNotFound, WineCannotLoad};
  const std::string dosPath = AbsoluteDosPath(programDosPath);
  const Placeholders values{
      absolute.string(),   dosPath, absolute.parent_path().string(), absolute.filename().string(),
      MountDrive(dosPath), args};
  std::vector<std::string> argv;
  for (const std::string& word : words) {
    if (!ExpandWord(word, values, argv)) return command;
  }
  command.argv = std::move(argv);
  return command;
}

ChildOutcome RunAndWait(const std::string& programDosPath, const std::vector<std::string>& args,
                        Launcher batchLauncher, const std::function<void()>& whileWaiting) {
  StartCommand command = SimStartCommand(programDosPath, args, batchLauncher);
  ChildOutcome outcome;
  outcome.launcher = command.launcher;
  if (command.argv.empty()) return outcome;

  std::vector<char*> cargv;
  cargv.reserve(command.argv.size() + 1);
  for (std::string& a : command.argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  // A launcher is looked up on PATH; a program started directly is named by
  // its own path and never handed to a shell.
  pid_t pid = 0;
  const int spawned = command.launcher.empty()
                          ? ::posix_spawn(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ)
                          : ::posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ);
  if (spawned != 0) return outcome;
  outcome.started = true;
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, whileWaiting ? WNOHANG : 0);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return outcome;
    if (ended == 0) {
      whileWaiting();
      std::this_thread::sleep_for(PollInterval);
    }
  }
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  for (int refused : command.notStartedStatuses) {
    if (outcome.exitStatus == refused) outcome.launcherRefused = true;
  }
  return outcome;
}

void PauseSeconds(unsigned seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

}  // namespace stintor::host
