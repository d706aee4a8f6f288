// How a program is started, the same on every system: its kind by content,
// and the launcher's command template filled in.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/host/dos_path.h"
#include "platform/host/file_system.h"
#include "platform/host/files.h"
#include "platform/host/process.h"
#include "platform/host/process_system.h"

namespace stintor::host {
namespace {

namespace fs = std::filesystem;

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         ToLower(text.substr(text.size() - suffix.size())) == suffix;
}

template <std::size_t N>
bool ReadExactly(FileSystem& files, int fd, std::array<std::uint8_t, N>& bytes,
                 std::int64_t offset) {
  return files.ReadAt(fd, bytes, offset) == static_cast<std::int64_t>(N);
}

// A DOS executable's header points at offset 0x3C to the header of a newer
// format; "PE\0\0" there is a Windows program.
bool HasPeHeader(FileSystem& files, int fd) {
  std::array<std::uint8_t, 4> field{};
  if (!ReadExactly(files, fd, field, 0x3C)) return false;
  std::array<std::uint8_t, 4> signature{};
  const std::int64_t offset = static_cast<std::uint32_t>(LoadInt32(field));
  return ReadExactly(files, fd, signature, offset) &&
         signature == std::array<std::uint8_t, 4>{'P', 'E', 0, 0};
}

ProgramKind KindOf(const std::string& hostPath) {
  FileSystem& files = System();
  const int fd = files.Open(hostPath, OpenFor::Read);
  if (fd < 0) return ProgramKind::None;
  std::array<std::uint8_t, 4> head{};
  const auto status = files.Status(fd);
  const bool regular = status && status->kind == FileKind::Regular;
  const std::int64_t got = regular ? files.ReadAt(fd, head, 0) : -1;
  ProgramKind kind = ProgramKind::None;
  const bool elf = got == 4 && head == std::array<std::uint8_t, 4>{0x7F, 'E', 'L', 'F'};
  if (elf || (got >= 2 && head[0] == '#' && head[1] == '!')) {
    kind = ProgramKind::Native;
  } else if (got >= 2 &&
             ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'))) {
    kind = HasPeHeader(files, fd) ? ProgramKind::Windows : ProgramKind::Dos;
  } else if (regular && EndsWithIgnoringCase(hostPath, ".com")) {
    kind = ProgramKind::Dos;
  } else if (regular &&
             (EndsWithIgnoringCase(hostPath, ".bat") || EndsWithIgnoringCase(hostPath, ".exe"))) {
    kind = ProgramKind::Batch;
  }
  files.Close(fd);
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

// The program's host path: the folder as it really is (a wine drive is a
// link), the name as given. Nothing when its drive is unknown.
std::optional<fs::path> ProgramHostPath(const std::string& programDosPath) {
  const std::string hostPath = ToHostPath(programDosPath);
  if (hostPath.empty()) return std::nullopt;
  const fs::path given = fs::absolute(hostPath);
  return fs::weakly_canonical(given.parent_path()) / given.filename();
}

}  // namespace

ProgramCheck CheckProgram(const std::string& programDosPath) {
  const std::optional<fs::path> absolute = ProgramHostPath(programDosPath);
  if (!absolute || !System().Status(absolute->string(), true)) return ProgramCheck::Missing;
  return KindOf(absolute->string()) == ProgramKind::None ? ProgramCheck::NotAProgram
                                                         : ProgramCheck::Program;
}

StartCommand SimStartCommand(const std::string& programDosPath,
                             const std::vector<std::string>& args, Launcher batchLauncher) {
  StartCommand command;
  const std::optional<fs::path> found = ProgramHostPath(programDosPath);
  if (!found) return command;
  const fs::path& absolute = *found;
  const ProgramKind kind = KindOf(absolute.string());
  if (kind == ProgramKind::None) return command;
  SystemLaunch launch = LaunchFor(kind, batchLauncher);
  if (launch.direct) {
    command.argv.push_back(absolute.string());
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    return command;
  }
  const std::string& commandTemplate = launch.commandTemplate;
  std::vector<std::string> words = TemplateWords(commandTemplate);
  if (words.empty()) {
    command.launcher = launch.tried;
    return command;
  }
  // A plain command ("wine", "my-launcher --fast") takes the program and its
  // arguments after its own words.
  if (commandTemplate.find('{') == std::string::npos) {
    words.insert(words.end(), {"{path}", "{args}"});
  }
  command.launcher = words.front();
  command.notStartedStatuses = std::move(launch.notStartedStatuses);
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
                        Launcher batchLauncher, const std::function<void()>& whileWaiting,
                        std::intptr_t childMark) {
  StartCommand command = SimStartCommand(programDosPath, args, batchLauncher);
  if (command.argv.empty()) {
    ChildOutcome outcome;
    outcome.launcher = command.launcher;
    return outcome;
  }
  ChildOutcome outcome = StartAndWait(command, whileWaiting, childMark);
  outcome.launcher = command.launcher;
  for (int refused : command.notStartedStatuses) {
    if (outcome.exitStatus == refused) outcome.launcherRefused = true;
  }
  return outcome;
}

void PauseSeconds(unsigned seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

}  // namespace stintor::host
