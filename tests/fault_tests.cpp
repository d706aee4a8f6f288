// Faults around the season's files: a utility directory that is full or
// read-only while the table and the reports are written, a sim that crashes
// or is killed, car files that change under the engine, and damaged files.
// In each the season table, race.cfg and the car files stay whole.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/journal.h"
#include "engine/launch.h"
#include "engine/qualifying.h"
#include "engine/race_folder.h"
#include "engine/scoring.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/player_key.h"
#include "platform/host/text_file.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int SkipStatus = 77;
constexpr uid_t Nobody = 65534;

struct ChildLimits {
  std::optional<rlim_t> fileSizeBudget;  // writes past it fail with EFBIG
  std::optional<fs::path> readOnly;      // must refuse writes in the child
};

struct ChildResult {
  int status = -1;
  std::vector<Message> notices;
};

// The status a child ends with when it exits with a step's outcome.
template <class Outcome>
int StatusOf(Outcome outcome) {
  return static_cast<int>(outcome);
}

void ChownTree(const fs::path& root) {
  ASSERT_EQ(::lchown(root.c_str(), Nobody, Nobody), 0);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), Nobody, Nobody), 0);
  }
}

// Root writes through any permission, so a read-only scenario drops to an
// unprivileged user first; where that is not possible the test is skipped.
bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, Nobody) == 0 &&
         ::setresuid(Nobody, Nobody, Nobody) == 0;
}

// Runs the operation in a forked child, so a size limit or a dropped user
// ends with it. The child sends the ids of its notices through a pipe and
// exits with the operation's result (a step's outcome by its number); the
// files are checked afterwards.
template <class Operation>
ChildResult RunInChild(const ChildLimits& limits, const Operation& operation) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (limits.readOnly && (!DropPrivileges() || ::access(limits.readOnly->c_str(), W_OK) == 0)) {
      ::_exit(SkipStatus);
    }
    if (limits.fileSizeBudget) {
      // As the programs do at their start: a write past the limit fails.
      host::CatchFileSizeSignal();
      const rlimit budget{*limits.fileSizeBudget, *limits.fileSizeBudget};
      if (::setrlimit(RLIMIT_FSIZE, &budget) != 0) ::_exit(SkipStatus);
    }
    test::RecordingUi ui;
    const int result = static_cast<int>(operation(ui));
    for (const Notice& notice : ui.notices) {
      const auto id = static_cast<std::uint8_t>(notice.id);
      (void)!::write(fds[1], &id, 1);
    }
    ::_exit(result);
  }
  ::close(fds[1]);
  ChildResult out;
  std::uint8_t id = 0;
  while (::read(fds[0], &id, 1) == 1) out.notices.push_back(static_cast<Message>(id));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string RaceLine(int finish, int car, const std::string& name, int laps, int led) {
  return test::ColumnsLine({{0, std::to_string(finish)},
                            {3, std::to_string(finish)},
                            {8, std::to_string(car)},
                            {13, name},
                            {40, std::to_string(laps)},
                            {44, std::to_string(led)}});
}

// A started workspace at race 1: the player's car and two more, a stored
// race result of the three and a season table that knows one of them.
class FaultTest : public ::testing::Test {
 protected:
  FaultTest() : ws(dir.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    test::RaceLine race;
    race.carCount = 3;
    ws.WriteCalendar({race});
    ws.WriteSettings("stinta.ini", 1, host::ToLower(ws.StartFileDos()));
    ws.WriteCar({"t_player.car", 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Pat Player", "P.PLAYER"});
    ws.WriteCar({"car1.car", 11, {11, 12, 13, 14, 15, 16, 17, 18}, "Al One", "A.ONE"});
    ws.WriteCar({"car2.car", 22, {21, 22, 23, 24, 25, 26, 27, 28}, "Bo Two", "B.TWO"});
    ws.WriteRaceFolder(1, {"t_player.car", "car1.car", "car2.car"},
                       " 1 11 Al One            181.000\n 2 22 Bo Two            180.500\n",
                       " 22 906 907 904 905 902 903 900 901\n");
    fs::current_path(ws.util);
    EXPECT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
    EXPECT_EQ(LoadCurrentRace(engine), StartupStatus::Ok);
    EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
    raceResult = "head 1\nhead 2\nhead 3\nhead 4\nhead 5\nhead 6\nhead 7\n" +
                 RaceLine(1, 11, "Al One", 200, 120) + RaceLine(2, 1, "Pat Player", 200, 80) +
                 RaceLine(3, 22, "Bo Two", 199, 0);
    oldTable = "300  22 Bo Two                    400   10    2  0  0  1  2  3  9 \r\n";
    for (const char* file : {"t_player.car", "car1.car", "car2.car"}) {
      cars[file] = test::ReadBytes(ws.cars() / file);
    }
    raceConfig = test::ReadBytes(ws.sim / "race.cfg");
    ResetSeasonFiles();
  }

  void ResetSeasonFiles() {
    test::WriteText(ws.util / "01race.stn", raceResult);
    test::WriteText(ws.util / "Stintor.pts", oldTable);
    fs::remove(ws.util / "Stintor.tmp");
    fs::remove(ws.util / "01stand.stn");
  }
  std::string Table() const { return test::ReadText(ws.util / "Stintor.pts"); }
  // The table after a merge that nothing disturbed.
  std::string MergedTable() {
    EXPECT_EQ(RunInChild({}, [&](EngineUi& childUi) { return ScoreRace(Scoring(childUi)); }).status,
              StatusOf(ScoreOutcome::Done));
    const std::string merged = Table();
    ResetSeasonFiles();
    return merged;
  }
  // An engine of the child, with the race as started up here.
  Engine& Scoring(EngineUi& childUi) {
    child = std::make_unique<Engine>(StintorwConfig, childUi);
    child->race = engine.race;
    child->paths = engine.paths;
    return *child;
  }

  // The sim's start file: a shell that notes its pid, runs `before`, then
  // becomes the stand-in sim with the given script. The sim is copied into
  // the scratch tree so an unprivileged child can run it wherever the build
  // tree lies.
  void WriteStartFile(const std::string& simScript, const std::string& before = "") {
    test::WriteText(dir.path() / "sim.txt", simScript);
    const fs::path sim = dir.path() / "stintor_sim";
    fs::copy_file(STINTOR_SIM_PROGRAM, sim, fs::copy_options::overwrite_existing);
    test::WriteText(ws.sim / "nascar.exe",
                    "#!/bin/sh\necho $$ > '" + (dir.path() / "sim.pid").string() + "'\n" + before +
                        "\nSTINTOR_SIM_SCRIPT='" + (dir.path() / "sim.txt").string() + "' exec '" +
                        sim.string() + "' \"$@\"\n");
    fs::permissions(ws.sim / "nascar.exe", fs::perms::owner_all);
  }

  // A new run of a program on the workspace, up to its menu (or only up to
  // the settings file: a race number past the calendar ends the season).
  Engine& Restarted(EngineUi& runUi, bool loadRace = true) {
    child = std::make_unique<Engine>(StintorwConfig, runUi);
    EXPECT_EQ(ClaimWorkspace(*child), StartupStatus::Ok);
    EXPECT_EQ(OpenWorkspace(*child), StartupStatus::Ok);
    if (loadRace) {
      EXPECT_EQ(LoadCurrentRace(*child), StartupStatus::Ok);
    }
    return *child;
  }
  std::uint8_t SettingsRace() const {
    return static_cast<std::uint8_t>(test::ReadBytes(ws.util / "stinta.ini").at(0) -
                                     RaceNumberOffset);
  }

  void ExpectSimFilesWhole(const std::set<std::string>& changed = {}) const {
    EXPECT_EQ(test::ReadBytes(ws.sim / "race.cfg"), raceConfig);
    for (const auto& [file, bytes] : cars) {
      if (changed.count(file) == 0) {
        EXPECT_EQ(test::ReadBytes(ws.cars() / file), bytes) << file;
      }
    }
  }

  test::TempDir dir;
  // The player's key lies in the test's folder, which a child run as
  // another user may write.
  test::ScopedEnv playerFolder{host::PlayerFolderVariable, (dir.path() / "player").c_str()};
  test::Workspace ws;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  std::unique_ptr<Engine> child;
  std::string raceResult;
  std::string oldTable;
  std::map<std::string, Bytes> cars;
  Bytes raceConfig;
};

// Names the instances of a table after their cases.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// --- A full utility directory -------------------------------------------

struct FullCase {
  const char* name;
  bool oldTableExists;
  std::ptrdiff_t budgetPastTable;  // bytes a file may hold, from the new table's size
  bool tableReplaced;
  std::vector<Message> notices;
};

class FullDisk : public FaultTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullDisk, TableIsTheOldOrTheNewOneNeverAPart) {
  const FullCase& c = GetParam();
  if (!c.oldTableExists) {
    oldTable.clear();
    fs::remove(ws.util / "Stintor.pts");
  }
  const std::string merged = MergedTable();
  if (!c.oldTableExists) fs::remove(ws.util / "Stintor.pts");
  // Text files are written with CR LF: the size on disk is larger.
  const auto tableBytes = static_cast<std::ptrdiff_t>(merged.size());
  const auto budget =
      static_cast<rlim_t>(std::max<std::ptrdiff_t>(0, tableBytes + c.budgetPastTable));

  const ChildResult run =
      RunInChild({budget, {}}, [&](EngineUi& childUi) { return ScoreRace(Scoring(childUi)); });
  ASSERT_NE(run.status, SkipStatus) << "no file size limit here";
  // A table whose report did not fit is in place; the race's mark stays in
  // the journal for the next start to write the report.
  EXPECT_EQ(run.status, StatusOf(c.tableReplaced ? ScoreOutcome::ReportNotWritten
                                                 : ScoreOutcome::TableNotReplaced));
  EXPECT_EQ(run.notices, c.notices);
  if (c.tableReplaced) {
    EXPECT_EQ(Table(), merged);
  } else if (c.oldTableExists) {
    EXPECT_EQ(Table(), oldTable);
  } else {
    EXPECT_FALSE(fs::exists(ws.util / "Stintor.pts"));
  }
  EXPECT_FALSE(fs::exists(ws.util / "Stintor.tmp"));
  ExpectSimFilesWhole();
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, FullDisk,
    ::testing::Values(FullCase{"NothingFits", true, -100000, false, {Message::FileWriteFailed}},
                      FullCase{"HalfTheTable", true, -60, false, {Message::FileWriteFailed}},
                      FullCase{"AllButOneByte", true, -1, false, {Message::FileWriteFailed}},
                      FullCase{"TableButNotTheReport", true, 0, true, {Message::FileWriteFailed}},
                      FullCase{"FirstTableHalf", false, -60, false, {Message::FileWriteFailed}},
                      FullCase{
                          "FirstTableButNotTheReport", false, 0, true, {Message::FileWriteFailed}}),
    CaseName<FullCase>);

// --- A read-only utility directory --------------------------------------

struct ReadOnlyCase {
  const char* name;
  const char* readOnly;  // in the utility directory; "." for the directory
  bool leftoverTemp;     // a writable temporary table from an earlier run
  bool tableReplaced;
  std::vector<Message> notices;
};

class ReadOnly : public FaultTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnly, TableIsTheOldOrTheNewOneNeverAPart) {
  const ReadOnlyCase& c = GetParam();
  const std::string merged = MergedTable();
  if (c.leftoverTemp) test::WriteText(ws.util / "Stintor.tmp", "left over\n");
  if (std::string_view(c.readOnly) == "01stand.stn") test::WriteText(ws.util / c.readOnly, "old\n");
  const fs::path target = ws.util / c.readOnly;
  if (::geteuid() == 0) ChownTree(dir.path());
  fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  const ChildResult run =
      RunInChild({{}, target}, [&](EngineUi& childUi) { return ScoreRace(Scoring(childUi)); });
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  if (run.status == SkipStatus) GTEST_SKIP() << "cannot run as a user that permissions stop";
  const bool reported = std::string_view(c.readOnly) != "01stand.stn";
  EXPECT_EQ(run.status, StatusOf(!c.tableReplaced ? ScoreOutcome::TableNotReplaced
                                 : reported       ? ScoreOutcome::Done
                                                  : ScoreOutcome::ReportNotWritten));
  EXPECT_EQ(run.notices, c.notices);
  EXPECT_EQ(Table(), c.tableReplaced ? merged : oldTable);
  ExpectSimFilesWhole();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadOnly,
    ::testing::Values(
        ReadOnlyCase{"Directory", ".", false, false, {Message::FileWriteFailed}},
        ReadOnlyCase{
            "DirectoryAfterTheTemporaryTable", ".", true, false, {Message::FileWriteFailed}},
        ReadOnlyCase{"TableFile", "Stintor.pts", false, false, {Message::FileReadOnly}},
        ReadOnlyCase{"Report", "01stand.stn", false, true, {Message::FileWriteFailed}}),
    CaseName<ReadOnlyCase>);

// A settings file that is whole but cannot be opened holds the season's
// race number and the sim's path: it is reported and left as it is.
TEST_F(FaultTest, SettingsFileThatCannotBeOpenedIsKept) {
  const fs::path settings = ws.util / "stinta.ini";
  const Bytes before = test::ReadBytes(settings);
  if (::geteuid() == 0) ChownTree(dir.path());
  fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ChildResult run = RunInChild({{}, settings}, [](EngineUi& childUi) {
    Engine opening(StintorwConfig, childUi);
    return OpenWorkspace(opening);
  });
  fs::permissions(settings, fs::perms::owner_write, fs::perm_options::add);
  if (run.status == SkipStatus) GTEST_SKIP() << "cannot run as a user that permissions stop";
  EXPECT_EQ(run.status, StatusOf(StartupStatus::Failed));
  EXPECT_EQ(run.notices, std::vector<Message>{Message::SettingsUnopenable});
  EXPECT_EQ(test::ReadBytes(settings), before);
}

// --- The sim crashes or is killed ----------------------------------------

struct SimEndCase {
  const char* name;
  LaunchOutcome (*launch)(Engine&);
  const char* script;
  bool kill;
  Message missing;
};

class SimEnd : public FaultTest, public ::testing::WithParamInterface<SimEndCase> {};

TEST_P(SimEnd, RaceConfigIsPutBackAndTheUtilityDirectoryIsCurrent) {
  const SimEndCase& c = GetParam();
  WriteStartFile(c.script);
  std::thread killer;
  if (c.kill) {
    killer = std::thread([&] {
      // Not a timing: the sim has patched race.cfg once it has recorded.
      const fs::path seen = dir.path() / "seen.txt";
      for (int i = 0; i < 12000 && !fs::exists(seen); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      const pid_t pid = std::stoi(test::ReadText(dir.path() / "sim.pid"));
      ::kill(pid, SIGKILL);
    });
  }
  const std::string utilDir = host::CurrentDir();
  EXPECT_EQ(c.launch(engine), LaunchOutcome::Failed);
  if (killer.joinable()) killer.join();
  EXPECT_TRUE(fs::exists(dir.path() / "seen.txt")) << "the sim ran";
  EXPECT_EQ(ui.ids().back(), c.missing);
  EXPECT_EQ(host::CurrentDir(), utilDir);
  EXPECT_EQ(fs::current_path(), ws.util);
  // Without a saved result the race's set stays in the car files for the
  // race's second start; the rest of the file is as it was.
  ExpectSimFilesWhole({"car2.car"});
  Bytes car2 = test::ReadBytes(ws.cars() / "car2.car");
  ASSERT_EQ(car2.size(), cars["car2.car"].size());
  std::copy_n(cars["car2.car"].begin() + PerformanceOffset, 32, car2.begin() + PerformanceOffset);
  EXPECT_EQ(car2, cars["car2.car"]);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, SimEnd,
    ::testing::Values(SimEndCase{"QualifyingCrash", LaunchQualifying,
                                 "poke-cfg 21 99\npoke-cfg 0 7\nrecord seen.txt\ncrash\n", false,
                                 Message::QualSaveMissing},
                      SimEndCase{"RaceCrash", LaunchRace,
                                 "poke-cfg 21 99\nrecord seen.txt\ncrash\n", false,
                                 Message::RaceResultMissing},
                      SimEndCase{"RaceKilled", LaunchRace,
                                 "poke-cfg 45 1\nrecord seen.txt\nsleep 600000\n", true,
                                 Message::RaceResultMissing}),
    CaseName<SimEndCase>);

// --- Car files that change under the engine ------------------------------

TEST_F(FaultTest, ReadOnlyCarFileKeepsItsValuesAndTheOthersComeBack) {
  test::WriteText(dir.path() / "result.txt", raceResult);
  WriteStartFile("record seen.txt\nwrite-race-result 01 result.txt\n");
  const fs::path car = ws.cars() / "car2.car";
  if (::geteuid() == 0) ChownTree(dir.path());
  fs::permissions(car, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ChildResult run =
      RunInChild({{}, car}, [&](EngineUi& childUi) { return LaunchRace(Scoring(childUi)); });
  fs::permissions(car, fs::perms::owner_read | fs::perms::owner_write);
  if (run.status == SkipStatus) GTEST_SKIP() << "cannot run as a user that permissions stop";
  EXPECT_EQ(run.status, StatusOf(LaunchOutcome::Done));
  EXPECT_TRUE(fs::exists(dir.path() / "seen.txt"));
  ExpectSimFilesWhole();
}

struct CarChangeCase {
  const char* name;
  const char* duringSim;                // shell commands run in the sim directory before the sim
  std::optional<std::size_t> car1Size;  // car1.car afterwards; none: gone
};

class CarChange : public FaultTest, public ::testing::WithParamInterface<CarChangeCase> {};

TEST_P(CarChange, WhileTheSimRunsNothingIsCreatedOrLengthened) {
  const CarChangeCase& c = GetParam();
  test::WriteText(dir.path() / "result.txt", raceResult);
  WriteStartFile("write-race-result 01 result.txt\n", c.duringSim);
  EXPECT_EQ(LaunchRace(engine), LaunchOutcome::Done);
  if (c.car1Size) {
    EXPECT_EQ(fs::file_size(ws.cars() / "car1.car"), *c.car1Size);
  } else {
    EXPECT_FALSE(fs::exists(ws.cars() / "car1.car"));
  }
  EXPECT_EQ(fs::current_path(), ws.util);
  ExpectSimFilesWhole({"car1.car"});
}

INSTANTIATE_TEST_SUITE_P(Changes, CarChange,
                         ::testing::Values(CarChangeCase{"Removed", "rm cars/car1.car", {}},
                                           CarChangeCase{"CutShort", "truncate -s 20 cars/car1.car",
                                                         20}),
                         CaseName<CarChangeCase>);

TEST_F(FaultTest, CarGoneAfterQualifyingStopsTheGridBeforeAnythingIsWritten) {
  WriteStartFile("write-qual-result 01 speed 180.000\nsave-game daytona racesave.bin 50000\n",
                 "rm cars/car1.car");
  ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done);
  const Bytes save = test::ReadBytes(ws.tracks() / "daytona" / "racesave.bin");
  EXPECT_EQ(ReadEntryTable(engine), CarFiles::Missing);
  EXPECT_EQ(engine.entries.missingCars, "CAR1.CAR");
  EXPECT_EQ(test::ReadBytes(ws.tracks() / "daytona" / "racesave.bin"), save);
  EXPECT_FALSE(fs::exists(ws.util / "01qual_r.stn"));
  ExpectSimFilesWhole({"car1.car"});
}

// --- Damaged files --------------------------------------------------------

std::string Nul(std::string text) {
  for (char& c : text) {
    if (c == '#') c = '\0';
  }
  return text;
}

struct DamagedCase {
  const char* name;
  std::string raceResult;            // empty: the fixture's
  std::string seasonTable;           // empty: the fixture's
  std::vector<std::string> inTable;  // lines the new table holds
};

class Damaged : public FaultTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(Damaged, ScoringKeepsEveryDriverAndEveryLineWhole) {
  const DamagedCase& c = GetParam();
  if (!c.raceResult.empty()) test::WriteText(ws.util / "01race.stn", c.raceResult);
  if (!c.seasonTable.empty()) test::WriteText(ws.util / "Stintor.pts", c.seasonTable);
  EXPECT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  const std::string table = Table();
  for (const std::string& line : c.inTable) EXPECT_NE(table.find(line), std::string::npos) << line;
  EXPECT_EQ(table.back(), '\n');
  EXPECT_FALSE(fs::exists(ws.util / "Stintor.tmp"));
  EXPECT_TRUE(fs::exists(ws.util / "01stand.stn"));
  ExpectSimFilesWhole();
}

const std::string Heads = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    ::testing::Values(
        DamagedCase{"BlankLineInTheTable",
                    "",
                    "\r\n300  22 Bo Two                    400   10    2  0  0  1  2  3  9 \r\n",
                    {"185  11 Al One", "175  1  Pat Player", "465  22 Bo Two"}},
        DamagedCase{"TableLineWithoutName",
                    "",
                    "300  22                           400   10    2  0  0  1  2  3  9 \r\n",
                    {"300  22    ", "185  11 Al One", "175  1  Pat Player", "165  22 Bo Two"}},
        DamagedCase{"TableNumbersPastTheirRange",
                    "",
                    "2147483600 22 Bo Two              99999999999 10 2  0  0  1  2  3  9 \r\n",
                    {"2147483647 22 Bo Two"}},
        DamagedCase{
            "TableLongLinesNulAndNoLineEnd",
            "",
            Nul(std::string(300, 'x') + "\n77   5  Cy#Three" + std::string(200, ' ') +
                "\n300  22 Bo Two                    400   10    2  0  0  1  2  3  9"),
            {"465  22 Bo Two", std::string(119, 'x'), "185  11 Al One", "175  1  Pat Player"}},
        DamagedCase{"ResultNumbersPastTheirRange",
                    Heads + RaceLine(1, 11, "Al One", 200, 120) +
                        test::ColumnsLine({{0, "2"},
                                           {3, "1"},
                                           {8, "1"},
                                           {13, "Pat Player"},
                                           {40, "9999"},
                                           {44, "99999999999"}}) +
                        RaceLine(3, 22, "Bo Two", 199, 0),
                    "",
                    {"180  1  Pat Player" + std::string(16, ' ') + "2147483647 2147483647"}},
        DamagedCase{"ResultLongLinesNulAndNoLineEnds",
                    Nul(Heads + std::string(400, 'y') + "\n" + RaceLine(1, 11, "Al#One", 200, 1) +
                        std::string(200, '#') + "\r" + RaceLine(2, 22, "Bo Two", 200, 0)),
                    "",
                    {"300  22 Bo Two", std::string(25, 'y')}}),
    CaseName<DamagedCase>);

TEST_F(FaultTest, DamagedRealListBuildsNoGridOutsideTheSavedGame) {
  WriteStartFile("write-qual-result 01 speed 180.000\nsave-game daytona racesave.bin 50000\n");
  ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done);
  const fs::path saveFile = ws.tracks() / "daytona" / "racesave.bin";
  const Bytes save = test::ReadBytes(saveFile);
  const std::string lists[] = {
      std::string(500, '9') + "\n 2 22 Bo Two 180.5\n",
      Nul(" 1 11 Al#One            181.000\n 2 22 Bo Two ##  180.500\n"),
      " 1 11 Al One            181.000\r 2 22 Bo Two            180.500",
      " 99999999999 11 Al One  1e308\n-99999999999 22 Bo Two  " + std::string(300, '9') + "\n",
  };
  for (const std::string& list : lists) {
    test::WriteText(ws.RaceFolder(1) / "01qual.txt", list);
    fs::remove(ws.util / "01qual_r.stn");
    ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
    ReadUserQualifying(engine);
    if (ReadRealQualifying(engine) == StepOutcome::Done) (void)BuildStartingGrid(engine);
    EXPECT_EQ(fs::file_size(saveFile), save.size());
    ExpectSimFilesWhole();
  }
}

// --- The program ends at any moment ----------------------------------------

struct InterruptCase {
  const char* name;
  LaunchOutcome (*launch)(Engine&);
  std::vector<std::string> restored;  // as the start names them
};

class Interrupted : public FaultTest, public ::testing::WithParamInterface<InterruptCase> {};

// The program itself is killed while the sim runs (the sim kills its
// parent), with race.cfg and the cars patched: the next start puts them back.
TEST_P(Interrupted, TheNextStartPutsTheSimFilesBack) {
  const InterruptCase& c = GetParam();
  WriteStartFile("record seen.txt\nsleep 100\n", "kill -9 $PPID");
  const ChildResult run =
      RunInChild({}, [&](EngineUi& childUi) { return c.launch(Scoring(childUi)); });
  EXPECT_EQ(run.status, -1) << "killed";
  ASSERT_TRUE(fs::exists(ws.util / "stintor.jnl"));

  test::RecordingUi next;
  Restarted(next);
  ExpectSimFilesWhole();
  ASSERT_EQ(next.ids(), std::vector<Message>{Message::SimFilesRestored});
  std::string names;
  for (const std::string& name : c.restored) names += (names.empty() ? "" : ", ") + name;
  EXPECT_EQ(next.notices[0].text, names);
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

INSTANTIATE_TEST_SUITE_P(
    Launches, Interrupted,
    ::testing::Values(InterruptCase{"Qualifying", LaunchQualifying, {"race.cfg"}},
                      InterruptCase{"Race", LaunchRace, {"race.cfg", "car2.car"}}),
    CaseName<InterruptCase>);

TEST_F(FaultTest, ASecondProgramOnTheWorkspaceIsRefusedUntilTheFirstEnds) {
  test::RecordingUi first;
  Engine& running = Restarted(first);
  test::RecordingUi second;
  Engine other{StintorwConfig, second};
  EXPECT_EQ(ClaimWorkspace(other), StartupStatus::Failed);
  EXPECT_EQ(second.ids(), std::vector<Message>{Message::WorkspaceInUse});
  running.workspaceLock = {};
  second.notices.clear();
  EXPECT_EQ(ClaimWorkspace(other), StartupStatus::Ok);
  EXPECT_TRUE(second.notices.empty());
  // A holder that is killed leaves nothing stuck.
  other.workspaceLock = {};
  EXPECT_EQ(RunInChild({},
                       [&](EngineUi& childUi) {
                         Engine holder{StintorwConfig, childUi};
                         ClaimWorkspace(holder);
                         ::raise(SIGKILL);
                         return 0;
                       })
                .status,
            -1);
  EXPECT_EQ(ClaimWorkspace(other), StartupStatus::Ok);
}

struct MergeEndCase {
  const char* name;
  bool tableReplaced;  // the run ended after the rename, else right before it
};

class MergeEnd : public FaultTest, public ::testing::WithParamInterface<MergeEndCase> {};

// Between the merge and the move of the race number: the next start
// finishes the move, and the race is in the table once.
TEST_P(MergeEnd, TheRaceIsCountedOnce) {
  const std::string merged = MergedTable();
  if (GetParam().tableReplaced) {
    test::WriteText(ws.util / "Stintor.pts", merged);
  } else {
    test::WriteText(ws.util / "Stintor.tmp", merged);
  }
  ASSERT_EQ(MarkRaceMerged(engine, host::Bytes(merged)), StepOutcome::Done);
  test::RecordingUi next;
  Engine& run = Restarted(next, false);
  EXPECT_EQ(next.ids(), std::vector<Message>{Message::RaceCountedAtStart});
  EXPECT_EQ(next.notices[0].text, "01");
  EXPECT_EQ(SettingsRace(), 2);
  EXPECT_EQ(run.race.raceNumber, 2);
  EXPECT_EQ(Table(), merged);
  EXPECT_FALSE(fs::exists(ws.util / "Stintor.tmp"));
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
  // The standings step the run ended in is finished too.
  EXPECT_TRUE(fs::exists(ws.util / "01stand.stn"));
  EXPECT_NE(test::ReadText(ws.util / "season.html").find("you drive as Pat Player"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Moments, MergeEnd,
                         ::testing::Values(MergeEndCase{"BeforeTheRename", false},
                                           MergeEndCase{"AfterTheRename", true}),
                         CaseName<MergeEndCase>);

TEST_F(FaultTest, AMergedRaceIsMarkedUntilItsStandingsAreWhole) {
  ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  EXPECT_TRUE(test::ReadText(ws.util / "stintor.jnl").starts_with("stintor journal 2\nmerged 1 "));
  EXPECT_TRUE(RaceMarkedMerged(engine));
  ASSERT_TRUE(AdvanceRaceNumber(engine));
  EXPECT_EQ(SettingsRace(), 2);
  EXPECT_TRUE(fs::exists(ws.util / "stintor.jnl")) << "the page is still to come";
  ClearRaceMerged(engine);
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

// --- Names planted in the workspace ----------------------------------------

struct PlantedCase {
  const char* name;
  const char* file;  // in the utility directory, or the cars folder for the install
  bool hardLink;
  bool install;  // the race folder install writes it, else the scoring
};

class Planted : public FaultTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(Planted, NoWriteGoesThroughALinkOutOfTheWorkspace) {
  const PlantedCase& c = GetParam();
  const fs::path outside = dir.path() / "outside.txt";
  test::WriteText(outside, "keep me\n");
  const fs::path planted = (c.install ? ws.cars() : ws.util) / c.file;
  fs::remove(planted);
  if (c.hardLink) {
    fs::create_hard_link(outside, planted);
  } else {
    fs::create_symlink(outside, planted);
  }
  if (c.install) {
    EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
  } else {
    EXPECT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  }
  EXPECT_EQ(test::ReadText(outside), "keep me\n");
  EXPECT_FALSE(fs::is_symlink(ws.util / "Stintor.pts"));
  EXPECT_FALSE(fs::exists(ws.util / "Stintor.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, Planted,
    ::testing::Values(PlantedCase{"TemporaryTableSymlink", "Stintor.tmp", false, false},
                      PlantedCase{"TemporaryTableHardLink", "Stintor.tmp", true, false},
                      PlantedCase{"TableSymlink", "Stintor.pts", false, false},
                      PlantedCase{"ReportSymlink", "01stand.stn", false, false},
                      PlantedCase{"ReportHardLink", "01stand.stn", true, false},
                      PlantedCase{"EntryListSymlink", "stintor.lst", false, true},
                      PlantedCase{"EntryListHardLink", "stintor.lst", true, true}),
    CaseName<PlantedCase>);

TEST_F(FaultTest, ACarFileLinkedOutOfTheCarsFolderIsMissingAndNeverPatched) {
  const fs::path outside = dir.path() / "outside.car";
  fs::rename(ws.cars() / "car2.car", outside);
  const Bytes own = test::ReadBytes(outside);
  fs::create_symlink(outside, ws.cars() / "car2.car");
  WriteStartFile("record seen.txt\n");
  EXPECT_EQ(LaunchRace(engine), LaunchOutcome::CarsMissing);
  EXPECT_EQ(engine.entries.missingCars, "CAR2.CAR");
  EXPECT_EQ(test::ReadBytes(outside), own);
  // A link to a car beside it is a car like any other.
  fs::remove(ws.cars() / "car2.car");
  fs::rename(outside, ws.cars() / "car2.own");
  fs::create_symlink("car2.own", ws.cars() / "car2.car");
  EXPECT_EQ(FindMissingCars(engine), CarFiles::Present);
}

// --- Files too short for a patch, and writes that do not fit ---------------

TEST_F(FaultTest, ASavedGameShorterThanItsSlotsIsNotLengthened) {
  WriteStartFile("write-qual-result 01 speed 180.000\nsave-game daytona racesave.bin 50000\n");
  ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done);
  const fs::path saveFile = ws.tracks() / "daytona" / "racesave.bin";
  Bytes save = test::ReadBytes(saveFile);
  save.resize(320);  // the player's slot, not the others
  test::WriteBytes(saveFile, save);
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  ReadUserQualifying(engine);
  ASSERT_EQ(ReadRealQualifying(engine), StepOutcome::Done);
  ui.notices.clear();
  EXPECT_EQ(BuildStartingGrid(engine), StepOutcome::Shown);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::SimFileRefused});
  EXPECT_EQ(test::ReadBytes(saveFile), save);
  EXPECT_FALSE(fs::exists(ws.util / "01qual_r.stn"));
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

struct CutCase {
  const char* name;
  bool install;  // the sim's entry list, else the stored race result
};

class CutWrite : public FaultTest, public ::testing::WithParamInterface<CutCase> {};

// A full disk: the file keeps its old bytes (or stays absent) and the
// failure is reported, never followed by the success message.
TEST_P(CutWrite, AFileThatDoesNotFitIsNotWrittenAtAll) {
  const bool install = GetParam().install;
  test::WriteText(dir.path() / "result.txt", raceResult);
  WriteStartFile("write-race-result 01 result.txt\n");
  const fs::path target = install ? ws.cars() / "stintor.lst" : ws.util / "01race.stn";
  fs::remove(ws.util / "01race.stn");
  if (install) test::WriteBytes(target, test::EntryListBytes({"old.car"}));
  const bool existed = fs::exists(target);
  const Bytes before = existed ? test::ReadBytes(target) : Bytes{};
  if (!install) {
    ASSERT_EQ(LaunchRace(engine), LaunchOutcome::Done);
  }
  const ChildResult run = RunInChild({rlim_t{20}, {}}, [&](EngineUi& childUi) {
    Engine& e = Scoring(childUi);
    return install ? InstallRaceFolder(e) : StoreRaceResult(e, e.paths.simRaceResult);
  });
  EXPECT_EQ(run.status, StatusOf(StepOutcome::Shown));
  EXPECT_EQ(run.notices.back(), Message::FileWriteFailed);
  EXPECT_EQ(std::count(run.notices.begin(), run.notices.end(), Message::RaceFolderInstalled), 0);
  EXPECT_EQ(fs::exists(target), existed);
  if (existed) {
    EXPECT_EQ(test::ReadBytes(target), before);
  }
  for (const auto& entry : fs::directory_iterator(target.parent_path())) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CutWrite,
                         ::testing::Values(CutCase{"StoredRaceResult", false},
                                           CutCase{"SimEntryList", true}),
                         CaseName<CutCase>);

}  // namespace
}  // namespace stintor
