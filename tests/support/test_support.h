// Shared helpers of the test suites: a scratch directory, a workspace
// builder for utility and sim directories, and a scripted front end.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_ui.h"
#include "engine/records.h"

namespace stintor::test {

namespace fs = std::filesystem;

// True in the Windows build, where a few rules of the system differ.
#ifdef _WIN32
constexpr bool Windows = true;
#else
constexpr bool Windows = false;
#endif

// A fresh directory under the system's temporary folder, removed (with
// write permission given back) at the end of the test. The working
// directory is restored too.
class TempDir {
 public:
  // Under the system's temporary folder, or under base when one is given.
  explicit TempDir(const fs::path& base = {});
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  fs::path previousCwd_;
};

// Sets an environment variable, or with nullptr takes it away.
void SetEnv(const char* name, const char* value);

// Sets (or, with nullptr, unsets) an environment variable for the life of
// the object, then gives back what was there: a test chooses the launcher
// and PATH itself, whatever the machine has installed.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// The portable stand-in sim (tools/portable_sim), a program of this system,
// running the script that STINTOR_SIM_SCRIPT names for the life of the
// object; the test's own files lie beside the script.
class PortableSim {
 public:
  PortableSim(std::string program, const fs::path& script);
  PortableSim(const PortableSim&) = delete;
  PortableSim& operator=(const PortableSim&) = delete;

  // The script of the sim's next runs, one command a line.
  void Script(const std::string& commands) const;
  // A shell script that runs the program with its arguments.
  std::string ShellScript() const;
  // Makes startFile the sim: on Windows a copy of the program, elsewhere
  // ShellScript(), so that a script's launch by its content starts it there.
  void Write(const fs::path& startFile) const;

 private:
  std::string program_;
  fs::path script_;
  ScopedEnv variable_;
};

// A symbolic link to a file or a folder, made through the system's own
// call on Windows, or under wine (which makes none) by the Unix side; false
// when none was made. The target stays as given, relative or not.
bool MakeFileLink(const fs::path& target, const fs::path& link);
bool MakeFolderLink(const fs::path& target, const fs::path& link);
// Removes the name itself, a link too: under wine a Windows program's
// removal of a link removes the file it points to.
void RemoveName(const fs::path& path);

// A program run to its end by the system's command interpreter.
struct ProgramRun {
  int status = -1;  // its exit status; -1 when it did not exit normally
  std::string out;  // standard output, lines ending in a line feed
  std::string err;  // standard error, the same; empty when it went to out
};
struct ProgramOptions {
  fs::path folder;  // empty: the current one
  // Set for the run; a variable without a value is taken away for it.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  bool errorToOut = false;
};
// Runs the program with its arguments, each quoted for the interpreter;
// the output goes through files in scratch.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& scratch, const ProgramOptions& options = {});

// tests/support/check_export.py on an export of stintor_report: "json
// FILE" validates the document against docs/season.schema.json, "csv
// FILE..." reads the files back as CSV and prints their records. Status 77
// where python3-jsonschema is not installed.
ProgramRun CheckExport(const std::vector<std::string>& args, const fs::path& scratch);
// Why the export cannot be read back here, or empty when it can (python3 is
// not run under wine).
std::string ExportCheckMissing();

// The first bytes of a Windows program (MZ with a PE header) and of a DOS
// program (MZ, with the given newer header or none), as launchers see them.
std::string WindowsProgramBytes();
std::string DosProgramBytes(std::string_view newHeader = {});

// DOS form of a host path ("/tmp/x" gives "z:\tmp\x").
std::string Dos(const fs::path& hostPath);

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const fs::path& path, const std::string& text);
std::vector<std::uint8_t> ReadBytes(const fs::path& path);
std::string ReadText(const fs::path& path);

// A fixed-column text line: each text put at its 0-based column over blanks,
// then a line feed.
std::string ColumnsLine(const std::vector<std::pair<std::size_t, std::string>>& fields);

// A driver's line of a stored race result, at the sim's columns.
struct ResultLine {
  int finish;
  int start;
  int car;
  std::string name;
  int laps;
  int led;
  std::string status = {};  // left out when empty
};

// A stored race result: the sim's seven heading lines, then a line a driver.
std::string StoredRaceText(const std::vector<ResultLine>& lines);

// Bytes in lower-case hexadecimal, two digits each, as the journal and the
// digests' test vectors write them.
std::string HexText(std::span<const std::uint8_t> bytes);

// Bytes 1, 2, 3, ... (mod 251) so an offset error shows at once.
std::vector<std::uint8_t> PatternBytes(std::size_t size, std::uint8_t start = 1);

struct CarSpec {
  std::string file;  // car file name in the cars directory
  int carNumber = 0;
  std::array<std::int32_t, 8> performance{};
  std::string driverName;
  std::string resultName;
  std::size_t padding = 16;  // pattern bytes after the result name
};
// The bytes of a car file: pattern bytes with the fields the engine reads.
std::vector<std::uint8_t> CarFileBytes(const CarSpec& car);
// An entry list of the given names (length-prefixed, little-endian).
std::vector<std::uint8_t> EntryListBytes(const std::vector<std::string>& names);

// A calendar race line with every column in place.
struct RaceLine {
  std::string eventName = "Daytona 300";
  std::string trackName = "daytona";
  int carCount = 3;
  int aiStrength = 95;
  int realStrength = 80;
  int raceType = 0;
  int temperature = 7;
  int windSpeed = 3;
  std::string windDirection = "NW";
};
std::string CalendarLine(int number, const RaceLine& race);
std::string CalendarText(const std::vector<RaceLine>& races);

// A utility directory and a sim directory side by side under a TempDir.
// Nothing is written until asked, so each test builds what it needs.
class Workspace {
 public:
  explicit Workspace(const fs::path& root);
  fs::path util;
  fs::path sim;
  fs::path cars() const { return sim / "cars"; }
  fs::path tracks() const { return sim / "tracks"; }

  // The sim's start file (a small executable script by default), the car
  // set list, the sim's entry list and race.cfg.
  void WriteSim(const std::string& startFile = "nascar.exe");
  void WriteTrack(const std::string& name);
  void WriteCar(const CarSpec& car);
  // Race folder of race n with its entry list, real qualifying list and set.
  fs::path RaceFolder(int number) const;
  void WriteRaceFolder(int number, const std::vector<std::string>& carFiles,
                       const std::string& realQual = "", const std::string& set = "");
  void WriteCalendar(const std::vector<RaceLine>& races);
  // The settings file of a later start: race number and start file path.
  void WriteSettings(const std::string& fileName, int raceNumber, const std::string& startFile);
  // The DOS path of the sim's start file.
  std::string StartFileDos(const std::string& startFile = "nascar.exe") const;
  // A season of one race at its race 1: the sim with the daytona track, the
  // calendar, stinta.ini, the player's car and race 1's folder with it.
  void WriteOneRaceSeason();
};

// A front end that records every notice and answers from scripts.
class RecordingUi : public EngineUi {
 public:
  void Show(const Notice& notice) override;
  bool AskRetry(const Notice& notice) override;
  void AskStartFile(std::string& candidate) override;
  std::vector<std::string> AskSimArguments() override;
  void BeforeSimStart() override { events.push_back("before-sim"); }
  void AfterSimEnd() override { events.push_back("after-sim"); }

  std::vector<Notice> notices;
  std::vector<std::string> events;           // "show:<id>", "ask-retry:<id>", "ask-start-file", ...
  std::deque<bool> retryAnswers;             // default false (cancel) when empty
  std::deque<std::string> startFileAnswers;  // empty deque: the question is cancelled
  std::vector<std::string> simArguments;
  int startFileQuestions = 0;

  std::vector<Message> ids() const;
};

}  // namespace stintor::test
