/*
 * Gives tests scratch folders, environment variables that are put back, files in the layouts under
 * test, a way to run programs and catch their output, and a user interface that answers from
 * queues. A Workspace lays out a season's folders; its writers build bytes with the layout
 * functions and hand them to WriteBytes, which makes missing folders on the way. Programs run from
 * here inherit the process's environment and, unless told otherwise, its current folder, so guards
 * that change these must end in reverse order. Under wine, links may be made through a Unix shell,
 * and one flag then sends their removal the same way. A settings folder for the player is set up
 * at program start.
 */
#include "test_support.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/player_key.h"

namespace stintor::test {
namespace {

// The byte order is whatever host::StoreInt32 lays down, so lengths and figures in test files
// follow the host layer.
void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
  std::uint8_t le[4];
  host::StoreInt32(le, value);
  bytes.insert(bytes.end(), le, le + 4);
}

// Goes into temporary names so that test processes running side by side do not collide, and lets
// PlayerFolder tell a forked child from its parent.
int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return ::getpid();
#endif
}

// Events carry the enum's number: a notice whose id has the value 12 is recorded as "show:12".
std::string MessageName(Message id) { return std::to_string(static_cast<int>(id)); }

#ifdef _WIN32
// wine's own call: the Unix path of a Windows one; nothing on Windows.
std::optional<std::string> UnixPath(const fs::path& path) {
  using Call = char* (*)(const wchar_t*);
  // Looked up at run time, because Windows has no such export and linking to it would keep the
  // program from starting there.
  const HMODULE kernel = GetModuleHandleA("kernel32");
  const auto call = kernel == nullptr ? nullptr
                                      : reinterpret_cast<Call>(reinterpret_cast<void (*)()>(
                                            GetProcAddress(kernel, "wine_get_unix_file_name")));
  if (call == nullptr) return std::nullopt;
  char* unix = call(fs::absolute(path).wstring().c_str());
  if (unix == nullptr) return std::nullopt;
  // Copied before the next line frees wine's buffer, which the caller has to give back to the
  // process heap.
  std::string found(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return found;
}

// Nothing is special to the shell inside single quotes except the quote itself, which is closed,
// escaped and opened again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a line of the Unix shell under wine, which starts a Unix program as
// it would a Windows one but neither waits for its end nor gives its
// status: a mark file that the line writes last tells both. False when the
// line failed, and on Windows itself.
bool RunUnixShell(const std::string& line) {
  // Gives each run in this process its own mark file, so a late write from one line is not read as
  // the status of the next.
  static int runs = 0;
  const fs::path mark = fs::temp_directory_path() / ("stintor-unix-" + std::to_string(ProcessId()) +
                                                     "-" + std::to_string(++runs));
  const auto unixMark = UnixPath(mark);
  if (!unixMark) return false;
  // The line travels as one double-quoted argument of sh -c, so it must hold no double quote
  // itself; words inside it go through ShellQuoted.
  std::string command = "/bin/sh -c \"" + line + "; echo $? > " + ShellQuoted(*unixMark) + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string status;
  // Waits up to 2000 times 10 ms, about 20 seconds. A mark file that is not there yet reads as
  // empty, and the line feed shows that the whole status has been written.
  for (int i = 0; i < 2000 && !status.ends_with('\n'); ++i) {
    Sleep(10);
    std::ifstream in(mark, std::ios::binary);
    status.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  fs::remove(mark, ec);
  // A wait that ran out leaves no complete status and so counts as a failure too.
  return status == "0\n";
}

// Set once a link was made through the Unix shell and kept for the rest of the process; RemoveName
// and ~TempDir then remove names on the Unix side.
bool linksMade = false;

bool MakeLink(const fs::path& target, const fs::path& link, DWORD flags) {
  CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(), flags);
  // The link on disk decides, not the return value of the call; without one, ln is tried.
  if (fs::is_symlink(link)) return true;
  const auto unixLink = UnixPath(link);
  // A relative target stays relative, with forward slashes, since a link resolves it from its own
  // folder; UnixPath would make it absolute.
  std::string unixTarget = target.generic_string();
  if (target.is_absolute()) {
    const auto absolute = UnixPath(target);
    if (!absolute) return false;
    unixTarget = *absolute;
  }
  const bool made = unixLink && RunUnixShell("ln -s -- " + ShellQuoted(unixTarget) + " " +
                                             ShellQuoted(*unixLink));
  linksMade = linksMade || made;
  return made;
}
#endif

}  // namespace

// Remembers the current folder but does not change it; the destructor goes back there. The base
// must exist already, as create_directory makes no parents.
TempDir::TempDir(const fs::path& base) : previousCwd_(fs::current_path()) {
  std::random_device rd;
  const fs::path root = base.empty() ? fs::temp_directory_path() : base;
  for (;;) {
    fs::path candidate = root / ("stintor-test-" + std::to_string(ProcessId()) + "-" +
                                 std::to_string(rd() % 1000000));
    std::error_code ec;
    // False for a name that is taken, so another number is drawn and two objects do not share a
    // folder.
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      break;
    }
  }
}

// Leaves the folder first, because Windows does not remove a process's current folder. Errors go
// to ec, since a destructor must not throw.
TempDir::~TempDir() {
  std::error_code ec;
  fs::current_path(previousCwd_, ec);
  // Tests make files and folders read-only; give the permissions back.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a folder on the next increment, so a locked folder is opened after it
    // got its permissions back.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
#ifdef _WIN32
  // Links are taken away as names on the Unix side, where wine made them.
  if (linksMade) {
    if (const auto unix = UnixPath(path_)) RunUnixShell("rm -rf -- " + ShellQuoted(*unix));
  }
#endif
  fs::remove_all(path_, ec);
}

// A null value removes the variable, which is how ScopedEnv restores one that was not set before.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  // An empty value takes the variable away.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied into a string, because the pointer from getenv may not outlive the change that follows.
  if (const char* old = std::getenv(name); old != nullptr) previous_ = old;
  SetEnv(name, value);
}

ScopedEnv::~ScopedEnv() { SetEnv(name_.c_str(), previous_ ? previous_->c_str() : nullptr); }

PortableSim::PortableSim(std::string program, const fs::path& script)
    : program_(std::move(program)),
      script_(script),
      variable_("STINTOR_SIM_SCRIPT", script.string().c_str()) {}

// May be called again between runs: the new commands replace the old ones under the same path.
void PortableSim::Script(const std::string& commands) const { WriteText(script_, commands); }

// With exec the program takes the shell's place, so its exit status and process id are those the
// caller sees; "$@" passes arguments on unsplit.
std::string PortableSim::ShellScript() const {
  return "#!/bin/sh\nexec '" + program_ + "' \"$@\"\n";
}

void PortableSim::Write(const fs::path& startFile) const {
  // It replaces a start file that a test made read-only.
  std::error_code ec;
  // Comes before the removal, since Windows refuses to delete a read-only file.
  fs::permissions(startFile, fs::perms::owner_all, ec);
  fs::remove(startFile, ec);
  if (Windows) {
    // The program itself becomes the start file, as Windows cannot run the shell script.
    fs::copy_file(program_, startFile);
  } else {
    WriteText(startFile, ShellScript());
  }
  fs::permissions(startFile, fs::perms::owner_all);
}

// The C++ library of mingw-w64 makes no symbolic links.
bool MakeFileLink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  return MakeLink(target, link, 0);
#else
  // Throws when it fails, so on POSIX systems a false answer does not occur.
  fs::create_symlink(target, link);
  return true;
#endif
}

bool MakeFolderLink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  return MakeLink(target, link, SYMBOLIC_LINK_FLAG_DIRECTORY);
#else
  fs::create_directory_symlink(target, link);
  return true;
#endif
}

// Takes away the link, not its target. A name that is not there is no error: rm has -f, and
// fs::remove reports through ec.
void RemoveName(const fs::path& path) {
#ifdef _WIN32
  if (const auto unix = linksMade ? UnixPath(path) : std::nullopt) {
    RunUnixShell("rm -f -- " + ShellQuoted(*unix));
    return;
  }
#endif
  std::error_code ec;
  fs::remove(path, ec);
}

namespace {

// The Windows command interpreter groups words by double quotes; the other branch repeats
// ShellQuoted, which is built on Windows only.
std::string InterpreterQuoted(const std::string& word) {
#ifdef _WIN32
  return "\"" + word + "\"";
#else
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

// A console program's lines end in carriage return and line feed on Windows.
std::string OutputText(const fs::path& file) {
  std::string text = ReadText(file);
  if (Windows) std::erase(text, '\r');
  return text;
}

}  // namespace

// Output goes through two files in scratch, which a later run with the same scratch overwrites.
// The environment changes end when the function returns.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& scratch, const ProgramOptions& options) {
  // Held by pointer, so a growing vector moves the pointers and not the guards, whose destructors
  // would put values back.
  std::vector<std::unique_ptr<ScopedEnv>> environment;
  for (const auto& [name, value] : options.environment) {
    environment.push_back(
        std::make_unique<ScopedEnv>(name.c_str(), value ? value->c_str() : nullptr));
  }
  const fs::path out = scratch / "program.out";
  const fs::path err = scratch / "program.err";
  std::string command = InterpreterQuoted(program);
  for (const std::string& arg : args) command += " " + InterpreterQuoted(arg);
  command += " > " + InterpreterQuoted(out.string()) + " " +
             (options.errorToOut ? std::string("2>&1") : "2> " + InterpreterQuoted(err.string()));
  // The redirections are opened after the cd, so scratch must be an absolute path when a folder is
  // given. On Windows /d changes the drive as well.
  if (!options.folder.empty()) {
    command = (Windows ? "cd /d " : "cd ") + InterpreterQuoted(options.folder.string()) + " && " +
              command;
  }
  ProgramRun run;
#ifdef _WIN32
  // The interpreter takes away the outer pair of quotes.
  run.status = std::system(("\"" + command + "\"").c_str());
#else
  const int raw = std::system(command.c_str());
  // -1 stands for a shell that did not exit normally or could not be started.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  run.out = OutputText(out);
  // Left empty when both streams share one file, as program.err could still hold an earlier run's
  // text.
  if (!options.errorToOut) run.err = OutputText(err);
  return run;
}

// Puts the schema after the word json: {"json", "a.json"} reaches the script as json, the schema's
// path, a.json.
ProgramRun CheckExport(const std::vector<std::string>& args, const fs::path& scratch) {
  const fs::path source = STINTOR_SOURCE_DIR;
  std::vector<std::string> all{(source / "tests" / "support" / "check_export.py").string()};
  if (!args.empty() && args.front() == "json") {
    all.push_back("json");
    all.push_back((source / "docs" / "season.schema.json").string());
    all.insert(all.end(), args.begin() + 1, args.end());
  } else {
    all.insert(all.end(), args.begin(), args.end());
  }
  return RunProgram("python3", all, scratch);
}

// Returns the reason why the export cannot be checked, or an empty text when it can.
std::string ExportCheckMissing() {
  if (Windows) return "python3 does not run under wine: the export is not read back";
  if (std::system("python3 -c 'import jsonschema' > /dev/null 2>&1") != 0) {
    return "python3 with python3-jsonschema is not installed (scripts/install-deps installs "
           "it): the export is not read back";
  }
  return "";
}

// The length is given because the text holds zero bytes, at which a plain C string would end.
std::string WindowsProgramBytes() { return DosProgramBytes(std::string_view("PE\0\0", 4)); }

// "MZ" and 0x3A zeros fill offsets 0 to 0x3B and the field takes 0x3C to 0x3F, which puts
// newHeader at 0x40.
std::string DosProgramBytes(std::string_view newHeader) {
  // The header's field at 0x3C points at the newer header, here at 0x40.
  std::string bytes = "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0", 4);
  return bytes + std::string(newHeader) + std::string(32, '\0');
}

// Maps the Unix root to drive z: as wine does: /tmp/a becomes z:\tmp\a.
std::string Dos(const fs::path& hostPath) {
#ifdef _WIN32
  return hostPath.string();
#else
  std::string dos = "z:";
  for (char c : hostPath.string()) dos += c == '/' ? '\\' : c;
  return dos;
#endif
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened reads as empty, so callers cannot tell it from one without bytes.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Pads with spaces up to a column, or overwrites from there when earlier text reaches past it. {0,
// "1"}, {3, "12"} gives "1", two spaces, "12".
std::string ColumnsLine(const std::vector<std::pair<std::size_t, std::string>>& fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    if (line.size() < column) line.resize(column, ' ');
    line.replace(column, text.size(), text);
  }
  return line + "\n";
}

// Seven heading lines precede the results. A name has 27 columns, 13 to 39; the laps overwrite
// what runs on from column 40.
std::string StoredRaceText(const std::vector<ResultLine>& lines) {
  std::string text = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";
  for (const ResultLine& l : lines) {
    std::vector<std::pair<std::size_t, std::string>> fields = {
        {0, std::to_string(l.finish)}, {3, std::to_string(l.start)},
        {8, std::to_string(l.car)},    {13, l.name},
        {40, std::to_string(l.laps)},  {44, std::to_string(l.led)}};
    if (!l.status.empty()) fields.emplace_back(48, l.status);
    text += ColumnsLine(fields);
  }
  return text;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

// Counts up from start and wraps after 250: a start of 250 gives 250, 0, 1. The period of 251 does
// not line up with blocks of 256, so shifted data shows.
std::vector<std::uint8_t> PatternBytes(std::size_t size, std::uint8_t start) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((start + i) % 251);
  return bytes;
}

// The car number sits at offset 28 and the figures start at 31. With eight of them the driver
// name's length is at 63 and its text at 67.
std::vector<std::uint8_t> CarFileBytes(const CarSpec& car) {
  std::vector<std::uint8_t> bytes = PatternBytes(28, 101);
  bytes.push_back(static_cast<std::uint8_t>(car.carNumber));
  bytes.push_back(0xAA);
  bytes.push_back(0xBB);
  for (std::int32_t v : car.performance) AppendInt32(bytes, v);
  AppendInt32(bytes, static_cast<std::int32_t>(car.driverName.size()));
  bytes.insert(bytes.end(), car.driverName.begin(), car.driverName.end());
  AppendInt32(bytes, static_cast<std::int32_t>(car.resultName.size()));
  bytes.insert(bytes.end(), car.resultName.begin(), car.resultName.end());
  const std::vector<std::uint8_t> tail = PatternBytes(car.padding, 201);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// No count is stored: an empty list is an empty file, and "t_player.car" alone takes 4 + 12 = 16
// bytes.
std::vector<std::uint8_t> EntryListBytes(const std::vector<std::string>& names) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& name : names) {
    AppendInt32(bytes, static_cast<std::int32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  return bytes;
}

std::string CalendarLine(int number, const RaceLine& r) {
  char line[160];
  // Fields start at columns 0, 4, 25, 37, 43, 50, 58, 65, 71 and 77. Names are cut to their width,
  // but a number too wide for its field pushes the rest right.
  std::snprintf(line, sizeof line, "%-4d%-20.20s %-10.10s  %-6d%-7d%-8d%-7d%-6d%-6d%s", number,
                r.eventName.c_str(), (r.trackName + "          ").c_str(), r.carCount, r.aiStrength,
                r.realStrength, r.raceType, r.temperature, r.windSpeed, r.windDirection.c_str());
  return line;
}

std::string CalendarText(const std::vector<RaceLine>& races) {
  std::ostringstream out;
  out << races.size() << "\n";
  out << "No. Event               Track        cars  AI     real    type   temp  wind  dir\n";
  for (std::size_t i = 0; i < races.size(); ++i) {
    out << CalendarLine(static_cast<int>(i + 1), races[i]) << "\n";
  }
  return out.str();
}

Workspace::Workspace(const fs::path& root) : util(root / "util"), sim(root / "Nascar99") {
  fs::create_directories(util);
  fs::create_directories(sim);
}

void Workspace::WriteSim(const std::string& startFile) {
  WriteText(sim / startFile, "#!/bin/sh\nexit 0\n");
  // A newly written file has no execute permission on POSIX systems, so the start file could not
  // be run without this.
  fs::permissions(sim / startFile, fs::perms::owner_all);
  WriteText(cars() / "bgn1999.lst", "base car set\n");
  WriteBytes(cars() / "stintor.lst", EntryListBytes({}));
  WriteBytes(sim / "race.cfg", PatternBytes(128));
}

void Workspace::WriteTrack(const std::string& name) {
  WriteText(tracks() / name / (name + ".dat"), "track data\n");
}

void Workspace::WriteCar(const CarSpec& car) { WriteBytes(cars() / car.file, CarFileBytes(car)); }

// Pads to two digits, as the file names in WriteRaceFolder do: race 1 lies in races/01, with
// 01qual.txt and 01.set.
fs::path Workspace::RaceFolder(int number) const {
  char nn[8];
  std::snprintf(nn, sizeof nn, "%02d", number);
  return util / "races" / nn;
}

void Workspace::WriteRaceFolder(int number, const std::vector<std::string>& carFiles,
                                const std::string& realQual, const std::string& set) {
  char nn[8];
  std::snprintf(nn, sizeof nn, "%02d", number);
  const fs::path folder = RaceFolder(number);
  WriteBytes(folder / "stintor.lst", EntryListBytes(carFiles));
  WriteText(folder / (std::string(nn) + "qual.txt"), realQual);
  WriteText(folder / (std::string(nn) + ".set"), set);
}

void Workspace::WriteCalendar(const std::vector<RaceLine>& races) {
  WriteText(util / "stintor.cal", CalendarText(races));
}

void Workspace::WriteSettings(const std::string& fileName, int raceNumber,
                              const std::string& startFile) {
  // Race 1 is stored as 0x5B. The length has one byte, so the start file's path may have at most
  // 255 characters.
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(raceNumber + 0x5A), 1,
                                  static_cast<std::uint8_t>(startFile.size())};
  bytes.insert(bytes.end(), startFile.begin(), startFile.end());
  WriteBytes(util / fileName, bytes);
}

std::string Workspace::StartFileDos(const std::string& startFile) const {
  return Dos(sim / startFile);
}

// The calendar gets one race of default values, and the car file's name must match the entry in
// race folder 1.
void Workspace::WriteOneRaceSeason() {
  WriteSim();
  WriteTrack("daytona");
  WriteCalendar({{}});
  WriteSettings("stinta.ini", 1, host::ToLower(StartFileDos()));
  WriteCar({"t_player.car", 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Pat Player", "P.PLAYER"});
  WriteRaceFolder(1, {"t_player.car"});
}

void RecordingUi::Show(const Notice& notice) {
  notices.push_back(notice);
  events.push_back("show:" + MessageName(notice.id));
}

// Without a queued answer it declines, so a caller that retries on true does not loop forever.
bool RecordingUi::AskRetry(const Notice& notice) {
  notices.push_back(notice);
  events.push_back("ask-retry:" + MessageName(notice.id));
  if (retryAnswers.empty()) return false;
  const bool answer = retryAnswers.front();
  retryAnswers.pop_front();
  return answer;
}

void RecordingUi::AskStartFile(std::string& candidate) {
  ++startFileQuestions;
  events.push_back("ask-start-file");
  // With no answer left the candidate stays as the caller passed it, though the question has been
  // counted.
  if (startFileAnswers.empty()) return;
  candidate = startFileAnswers.front();
  startFileAnswers.pop_front();
}

std::vector<std::string> RecordingUi::AskSimArguments() {
  events.push_back("ask-sim-arguments");
  return simArguments;
}

std::vector<Message> RecordingUi::ids() const {
  std::vector<Message> out;
  for (const Notice& n : notices) out.push_back(n.id);
  return out;
}

namespace {

// The player's own settings folder of a test process (the key that signs
// the journal), unless the run names one: a test never touches the home of
// whoever runs it. Removed when the process that made it ends (a forked
// child leaves it to its parent).
class PlayerFolder {
 public:
  // When the variable is set already, folder_ stays empty and the destructor removes nothing.
  PlayerFolder() {
    if (std::getenv(host::PlayerFolderVariable) != nullptr) return;
    folder_ = std::make_unique<TempDir>();
    SetEnv(host::PlayerFolderVariable, folder_->path().string().c_str());
  }
  ~PlayerFolder() {
    // Gives up ownership without running ~TempDir, so a child that exits does not delete the
    // folder its parent still uses.
    if (ProcessId() != owner_) static_cast<void>(folder_.release());
  }
  PlayerFolder(const PlayerFolder&) = delete;
  PlayerFolder& operator=(const PlayerFolder&) = delete;

 private:
  // Taken at construction; a forked child inherits this number while its own process id differs.
  int owner_ = ProcessId();
  std::unique_ptr<TempDir> folder_;
};

const PlayerFolder playerFolder;

}  // namespace

}  // namespace stintor::test
