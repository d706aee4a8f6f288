// The stand-in sim and the demo generator, checked with the engine's own
// readers wherever the engine reads what they write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/launch.h"
#include "engine/qualifying.h"
#include "engine/race_folder.h"
#include "engine/scoring.h"
#include "engine/settings.h"
#include "platform/host/columns.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/process.h"
#include "platform/host/text_file.h"
#include "test_support.h"

namespace stintor::test {
namespace {

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Dropping the blank lines lets a test count a race result as five heading lines followed by the
// drivers.
std::vector<std::string> NonBlank(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// Little-endian: the bytes EB 11 01 00 give 70123. The top byte is made unsigned before its shift,
// since 0x80 or more shifted by 24 would not fit an int. Nothing checks the bounds, so the vector
// must reach offset + 3.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Runs a program in a directory, with or without a script for the sim.
host::ChildOutcome RunIn(const fs::path& dir, const std::string& program,
                         const std::vector<std::string>& args, const fs::path& script = {}) {
  // The child inherits the variable, so a value left in the environment has to be taken away for a
  // run without a script.
  if (script.empty()) {
    SetEnv("STINTOR_SIM_SCRIPT", nullptr);
  } else {
    SetEnv("STINTOR_SIM_SCRIPT", script.string().c_str());
  }
  // The working directory belongs to the whole process. The child takes it over as its own, and it
  // is put back afterwards so that later relative paths mean the same as before.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  const host::ChildOutcome outcome = host::RunAndWait(host::ToDosPath(program), args);
  fs::current_path(before);
  // Cleared after the run too, so that a later launch by the engine does not pick up this script.
  SetEnv("STINTOR_SIM_SCRIPT", nullptr);
  return outcome;
}

// ---------------------------------------------------------------------------
// Scripted mode.

class ScriptedSim : public ::testing::Test {
 protected:
  ScriptedSim() : ws(tmp.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    ws.WriteCar({"t_player.car", 51, {1, 2, 3, 4, 5, 6, 7, 8}, "Robin Ashdale", "R.Ashdale"});
    ws.WriteCar({"bgn07.car", 7, {11, 12, 13, 14, 15, 16, 17, 18}, "Buck Harlan", "Harlan"});
    ws.WriteCar({"bgn09.car", 9, {21, 22, 23, 24, 25, 26, 27, 28}, "Emmett Quill", "Quill"});
    // The player's car comes first, which gives it slot 0 in the save files; bgn07 has slot 1 and
    // bgn09 slot 2.
    WriteBytes(ws.cars() / "stintor.lst",
               EntryListBytes({"t_player.car", "bgn07.car", "bgn09.car"}));
    std::vector<std::uint8_t> cfg = PatternBytes(128);
    cfg[21] = 3;  // car count
    // The pattern leaves nonzero bytes after the count. With these three at 0, the four bytes from
    // 21 on also read as a little-endian 3.
    cfg[22] = cfg[23] = cfg[24] = 0;
    WriteBytes(ws.sim / "race.cfg", cfg);
  }

  // Each call overwrites script.txt. The sim runs in its own directory, but the files a script
  // names, such as rec.txt, lie beside the script in the temporary directory.
  host::ChildOutcome Run(const std::string& script, const std::vector<std::string>& args = {}) {
    WriteText(tmp.path() / "script.txt", script);
    return RunIn(ws.sim, STINTOR_SIM_PATH, args, tmp.path() / "script.txt");
  }

  // Declared before ws because members are built in this order and ws needs the path; the
  // directory is then also removed last.
  TempDir tmp;
  Workspace ws;
};

TEST_F(ScriptedSim, RecordShowsDirectoryArgumentsRaceConfigAndPerformance) {
  const std::vector<std::uint8_t> cfg = ReadBytes(ws.sim / "race.cfg");
  // Two record commands in one run show that the second adds to the file and does not replace it.
  ASSERT_EQ(Run("record rec.txt\nrecord rec.txt\n", {"-x", "two words"}).exitStatus, 0);

  std::string hex;
  char pair[3];
  for (std::size_t i = 0; i < 94; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", cfg[i]);
    hex += pair;
  }
  // The directory is compared in canonical form, since the temporary folder may be reached through
  // a link that the child's own working directory has resolved. The argument with a blank must
  // arrive as one.
  const std::vector<std::string> run = {"run",
                                        "cwd " + fs::canonical(ws.sim).string(),
                                        "argc 2",
                                        "arg 1 -x",
                                        "arg 2 two words",
                                        "cfg " + hex,
                                        "car t_player.car 1 2 3 4 5 6 7 8",
                                        "car bgn07.car 11 12 13 14 15 16 17 18",
                                        "car bgn09.car 21 22 23 24 25 26 27 28"};
  std::vector<std::string> twice = run;
  twice.insert(twice.end(), run.begin(), run.end());
  EXPECT_EQ(Lines(tmp.path() / "rec.txt"), twice);
}

// The entry list still names three cars, so the count of 2 in race.cfg alone keeps the third,
// bgn09, out of the record.
TEST_F(ScriptedSim, RecordStopsAtTheCarCountOfRaceConfig) {
  std::vector<std::uint8_t> cfg = ReadBytes(ws.sim / "race.cfg");
  cfg[21] = 2;
  WriteBytes(ws.sim / "race.cfg", cfg);
  ASSERT_EQ(Run("record rec.txt\n").exitStatus, 0);
  const std::string rec = ReadText(tmp.path() / "rec.txt");
  EXPECT_NE(rec.find("car bgn07.car"), std::string::npos);
  EXPECT_EQ(rec.find("car bgn09.car"), std::string::npos);
}

// The first two members are words of the script command, the others what the engine must read
// back. The figure that the mode does not give is expected as 0.
struct QualCase {
  const char* mode;
  const char* figure;
  bool bySpeed;
  float speed;
  std::uint32_t timeMs;
};

class ScriptedQualResult : public ScriptedSim, public ::testing::WithParamInterface<QualCase> {};

TEST_P(ScriptedQualResult, EngineReadsThePlayersFigure) {
  const QualCase& c = GetParam();
  ASSERT_EQ(Run(std::string("write-qual-result 5 ") + c.mode + " " + c.figure + "\n").exitStatus,
            0);
  RecordingUi ui;
  Engine engine(StintorwConfig, ui);
  // No workspace is opened and no car is loaded here, so the test itself supplies the result's
  // path and the player's name as it stands in the car file.
  engine.paths.simQualResult = Dos(ws.sim / "05qual.stn");
  engine.field.rows[0].resultName = "R.Ashdale";
  ReadUserQualifying(engine);
  EXPECT_EQ(engine.qualBySpeed, c.bySpeed);
  EXPECT_FLOAT_EQ(engine.field.rows[0].qualSpeed, c.speed);
  EXPECT_EQ(engine.field.rows[0].qualTime, c.timeMs);
}

// The times are those the engine's reader returns, not a rounding of the text: 30.123 comes back
// as 30122, one millisecond short, while 1:02.345 gives 60000 + 2345 = 62345.
INSTANTIATE_TEST_SUITE_P(Modes, ScriptedQualResult,
                         ::testing::Values(QualCase{"speed", "180.000", true, 180.0F, 0},
                                           QualCase{"speed", "99.5", true, 99.5F, 0},
                                           QualCase{"time", "30.123", false, 0.0F, 30122},
                                           QualCase{"time", "1:02.345", false, 0.0F, 62345}));

TEST_F(ScriptedSim, SaveGamePutsTheLapInThePlayersSlotAndEmptiesTheOthers) {
  // The number beside each file name is the offset of its first grid slot. The lap of 70123 does
  // not fit 16 bits, so a sim that stored two bytes would leave 4587 and fail.
  for (const auto& [file, base] : {std::pair{"racesave.bin", 314}, std::pair{"racesave.biw", 36}}) {
    ASSERT_EQ(Run(std::string("save-game daytona ") + file + " 70123\n").exitStatus, 0);
    const std::vector<std::uint8_t> save = ReadBytes(ws.tracks() / "daytona" / file);
    // Forty slots of four bytes take 160 bytes, so this check must come before the reads below,
    // which have no bounds check of their own.
    ASSERT_GE(save.size(), static_cast<std::size_t>(base + 160)) << file;
    EXPECT_EQ(U32At(save, base), 70123U) << file;
    for (int i = 1; i < 40; ++i) EXPECT_EQ(U32At(save, base + 4 * i), 0U) << file << " slot " << i;
  }
}

TEST_F(ScriptedSim, PokeChangesRaceConfigAndExitGivesTheStatus) {
  const std::vector<std::uint8_t> before = ReadBytes(ws.sim / "race.cfg");
  // Values are taken in hexadecimal or decimal. The last poke stands after exit and must not
  // happen: it would turn byte 13 of the pattern, a 14, into a 1, which the comparison of the
  // whole file shows.
  EXPECT_EQ(Run("poke-cfg 12 0x41\npoke-cfg 100 7\nexit 9\npoke-cfg 13 1\n").exitStatus, 9);
  std::vector<std::uint8_t> expected = before;
  expected[12] = 0x41;
  expected[100] = 7;
  EXPECT_EQ(ReadBytes(ws.sim / "race.cfg"), expected);
}

TEST_F(ScriptedSim, FaultsAndMistakes) {
#ifdef _WIN32
  // A program on Windows always ends with a status; abort's is 3.
  EXPECT_EQ(Run("crash\n").exitStatus, 3);
#else
  EXPECT_EQ(Run("crash\n").exitStatus, -1);  // no normal exit
#endif
  // Comment lines and blank lines are skipped, not taken for unknown commands.
  EXPECT_EQ(Run("sleep 1\n# a comment\n\n").exitStatus, 0);
  EXPECT_EQ(Run("no-such-command\n").exitStatus, 3);
  // Status 3 answers an unknown command, an unknown mode and a track name that leads out of the
  // tracks folder alike. The check at the end shows that the refused mode left no result file.
  EXPECT_EQ(Run("write-qual-result 5 lap 1\n").exitStatus, 3);
  EXPECT_EQ(Run("save-game ..\\x racesave.bin 1\n").exitStatus, 3);
  EXPECT_FALSE(fs::exists(ws.sim / "05qual.stn"));
}

TEST_F(ScriptedSim, WriteRaceResultCopiesTheFileByteForByte) {
  // The pattern runs through the values 0 to 250, line feed, carriage return and 0x1A among them,
  // so a copy made in text mode on Windows would not come out the same.
  std::vector<std::uint8_t> body = PatternBytes(20 * 1024);
  WriteBytes(tmp.path() / "result.bin", body);
  ASSERT_EQ(Run("write-race-result 5 result.bin\n").exitStatus, 0);
  EXPECT_EQ(ReadBytes(ws.sim / "05race.stn"), body);
}

// A race number is read in decimal, leading zeros or not (08 is no octal fault).
struct RaceNumberCase {
  // Becomes part of the test's name, where gtest does not take a word such as "-1".
  const char* name;
  const char* word;
  const char* file;  // nullptr: refused
};

class ScriptedRaceNumber : public ScriptedSim,
                           public ::testing::WithParamInterface<RaceNumberCase> {};

TEST_P(ScriptedRaceNumber, NamesTheRaceFileOrIsRefused) {
  const RaceNumberCase& c = GetParam();
  WriteText(tmp.path() / "result.txt", "result\n");
  const int status = Run(std::string("write-race-result ") + c.word + " result.txt\n").exitStatus;
  if (c.file == nullptr) {
    EXPECT_EQ(status, 3);
    // Looks for a race file of whatever number, since a word wrongly accepted could have been read
    // as another race.
    for (const auto& file : fs::directory_iterator(ws.sim)) {
      EXPECT_FALSE(file.path().filename().string().ends_with("race.stn")) << file.path();
    }
    return;
  }
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadText(ws.sim / c.file), "result\n");
}

// Read as octal, 08 and 09 would fail and 10 would name race 8. The refused words are another
// base, a sign, zero, trailing letters and a number too long for the two digits of the file name.
INSTANTIATE_TEST_SUITE_P(Words, ScriptedRaceNumber,
                         ::testing::Values(RaceNumberCase{"One", "5", "05race.stn"},
                                           RaceNumberCase{"LeadingZero", "05", "05race.stn"},
                                           RaceNumberCase{"Seven", "07", "07race.stn"},
                                           RaceNumberCase{"Eight", "08", "08race.stn"},
                                           RaceNumberCase{"Nine", "09", "09race.stn"},
                                           RaceNumberCase{"Ten", "10", "10race.stn"},
                                           RaceNumberCase{"Hex", "0x5", nullptr},
                                           RaceNumberCase{"Sign", "-1", nullptr},
                                           RaceNumberCase{"Zero", "0", nullptr},
                                           RaceNumberCase{"Trailing", "8a", nullptr},
                                           RaceNumberCase{"Hundred", "100", nullptr}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScriptedSim, RunRaceStartsFromTheGridAndWritesTheScoringColumns) {
  // Makes the save file that the grid is then written into; the lap of 30000 is replaced below.
  ASSERT_EQ(Run("save-game daytona racesave.bin 30000\n").exitStatus, 0);
  // The grid as the engine writes it: bgn09 first, the player second.
  std::vector<std::uint8_t> save = ReadBytes(ws.tracks() / "daytona" / "racesave.bin");
  // Slots follow the entry list and the lowest time starts first: bgn09 with 29900, the player
  // with 30100, bgn07 with 30200.
  for (auto [slot, time] : {std::pair{0, 30100}, std::pair{1, 30200}, std::pair{2, 29900}}) {
    // Two bytes are enough for times below 65536: 30100 is stored as 94 75. The upper two bytes of
    // each slot are already 0 from the save-game run.
    save[314 + 4 * slot] = static_cast<std::uint8_t>(time & 0xFF);
    save[315 + 4 * slot] = static_cast<std::uint8_t>(time >> 8);
  }
  WriteBytes(ws.tracks() / "daytona" / "racesave.bin", save);
  ASSERT_EQ(Run("run-race 5 daytona 50\n").exitStatus, 0);

  const std::vector<std::string> lines = NonBlank(Lines(ws.sim / "05race.stn"));
  ASSERT_EQ(lines.size(), 5U + 3U);
  // Driver to starting place and car number, the places following from the times above.
  const std::map<std::string, std::pair<int, int>> expected = {
      {"Emmett Quill", {1, 9}}, {"Robin Ashdale", {2, 51}}, {"Buck Harlan", {3, 7}}};
  int lapsLed = 0;
  std::set<int> finish;
  for (std::size_t i = 5; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Columns of a driver's line, from 0: finish at 0, start at 3, car at 8, name at 13, laps at
    // 40 and laps led at 44.
    const std::string driver = host::NameAt(line, 13, 25);
    ASSERT_TRUE(expected.contains(driver)) << line;
    EXPECT_EQ(host::NumberAt(line, 3), expected.at(driver).first) << line;
    EXPECT_EQ(host::NumberAt(line, 8), expected.at(driver).second) << line;
    finish.insert(host::NumberAt(line, 0));
    EXPECT_LE(host::NumberAt(line, 40), 50);
    lapsLed += host::NumberAt(line, 44);
  }
  // Three lines and three different places mean that no place is given twice. The laps led must
  // add up to the 50 laps of the race.
  EXPECT_EQ(finish, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(lapsLed, 50);
}

// ---------------------------------------------------------------------------
// The demo generator and demo mode.

class DemoWorkspace : public ::testing::Test {
 protected:
  DemoWorkspace() : root(tmp.path() / "demo"), util(root / "util"), sim(root / "sim") {}

  // Options go before the target directory, which is the last argument. The result is the
  // generator's exit status, which a test must check before it uses util or sim.
  int Generate(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = extra;
    args.push_back(root.string());
    return RunIn(tmp.path(), STINTOR_DEMO_PATH, args).exitStatus;
  }

  // The order of these members matters: root is built from tmp, and util and sim from root.
  TempDir tmp;
  fs::path root;
  fs::path util;
  fs::path sim;
  RecordingUi ui;
};

TEST_F(DemoWorkspace, EveryBuildStartsStraightAway) {
  ASSERT_EQ(Generate(), 0);
  for (const BuildConfig* config : {&StintorwConfig, &StintorbConfig}) {
    // OpenWorkspace is given no path, so the utility directory has to be the current one.
    fs::current_path(util);
    Engine engine(*config, ui);
    ASSERT_EQ(OpenWorkspace(engine), StartupStatus::Ok) << config->programName;
    ASSERT_EQ(LoadCurrentRace(engine), StartupStatus::Ok) << config->programName;
    EXPECT_EQ(engine.race.raceNumber, 1);
    EXPECT_EQ(engine.race.raceCount, 4);
    EXPECT_EQ(engine.paths.simStartName, "nascar.exe");
    EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
    EXPECT_EQ(engine.entries.playerName, "Robin Ashdale");
  }
  // The front end is shared by both passes, and each installs the race folder once, so a notice
  // from another step would raise the count.
  EXPECT_EQ(ui.notices.size(), 2U) << "only the two install notices";
}

TEST_F(DemoWorkspace, EveryRaceHasItsCarsRealListAndDifferentWeather) {
  ASSERT_EQ(Generate(), 0);
  std::set<std::string> tracks;
  std::set<int> raceTypes;
  std::set<int> temperatures;
  // Each pass builds a new Engine, so the race number passes from one to the next through the
  // files that AdvanceRaceNumber leaves in the utility directory.
  for (int race = 1; race <= 4; ++race) {
    fs::current_path(util);
    Engine engine(StintorwConfig, ui);
    ASSERT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
    ASSERT_EQ(LoadCurrentRace(engine), StartupStatus::Ok) << "race " << race;
    ASSERT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
    ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present) << engine.entries.missingCars;
    EXPECT_EQ(engine.entries.entryCount, engine.race.carCount);
    EXPECT_EQ(engine.field.rows[0].driverName, "Robin Ashdale");
    tracks.insert(engine.race.trackName);
    raceTypes.insert(engine.race.raceType);
    temperatures.insert(engine.race.temperature);

    // Every real driver is on the real list; the time-mode race lists times.
    engine.qualBySpeed = engine.race.trackName != "redmesa";
    engine.field.rows[0].qualSpeed = 150.0F;  // the player's lap, as if qualified
    engine.field.rows[0].qualTime = 60000;
    // Earlier steps may have shown notices, so the count is taken here; a driver missing from the
    // real list would otherwise go unnoticed among them.
    const std::size_t before = ui.notices.size();
    EXPECT_EQ(ReadRealQualifying(engine), StepOutcome::Done) << "race " << race;
    EXPECT_EQ(ui.notices.size(), before);
    for (int i = 1; i < engine.entries.entryCount; ++i) {
      const ResultRow& row = engine.field.rows[i];
      // The row's place in the entry list fixes its slot: row 2 has offset 314 + 8 = 322. Row 0 is
      // the player's, so the loop starts at 1.
      EXPECT_EQ(row.saveSlotOffset, 314 + 4 * i) << row.driverName;
      if (engine.qualBySpeed) {
        EXPECT_GT(row.qualSpeed, 80.0F) << row.driverName;
      } else {
        EXPECT_GT(row.qualTime, 55000U) << row.driverName;
        EXPECT_LT(row.qualTime, 65536U) << "a grid time must fit the slot's 16 bits";
      }
    }

    // The set changes the real drivers' values and never the player's.
    const auto playerBefore = engine.entries.rows[0].performance;
    ASSERT_EQ(ApplyPerformanceSet(engine), PerformanceOutcome::Applied);
    EXPECT_EQ(engine.entries.rows[0].performance, playerBefore);
    int changed = 0;
    for (int i = 1; i < engine.entries.entryCount; ++i) {
      // A comparison adds 0 or 1. Not all values need to move: with 25 entries, 13 changed drivers
      // are enough for the check after the loop.
      changed += engine.entries.rows[i].performance != engine.entries.savedRows[i].performance;
    }
    EXPECT_GT(changed, engine.entries.entryCount / 2);
    // The performance set is undone before the next race is loaded, because the passes share one
    // sim directory.
    RestorePerformance(engine);
    ASSERT_TRUE(AdvanceRaceNumber(engine));
  }
  EXPECT_EQ(tracks.size(), 4U);
  EXPECT_EQ(raceTypes, (std::set<int>{0, 1}));
  EXPECT_EQ(temperatures.size(), 4U);
}

TEST_F(DemoWorkspace, RefusesATargetThatHoldsFiles) {
  // One file in the target is enough for a refusal, which must come before util or sim is made.
  WriteText(root / "keep.txt", "mine");
  EXPECT_EQ(Generate(), 1);
  EXPECT_EQ(ReadText(root / "keep.txt"), "mine");
  EXPECT_FALSE(fs::exists(util));
  EXPECT_FALSE(fs::exists(sim));
  EXPECT_EQ(Generate({"--sim", (tmp.path() / "nothing").string()}), 1);
  // The target still holds keep.txt, so status 2 instead of 1 shows that an unknown option is
  // reported ahead of the refusal.
  EXPECT_EQ(Generate({"--bogus"}), 2);
}

TEST_F(DemoWorkspace, DemoModeQualifiesUntilTheGridIsSet) {
  ASSERT_EQ(Generate(), 0);
  // The second run must qualify again: the player's lap in the save file alone is not yet a grid,
  // so no race result may appear.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunIn(sim, (sim / "nascar.exe").string(), {}).exitStatus, 0);
  }
  EXPECT_TRUE(fs::exists(sim / "01qual.stn"));
  EXPECT_FALSE(fs::exists(sim / "01race.stn"));
  const auto bin = ReadBytes(sim / "tracks" / "ashford" / "racesave.bin");
  const auto biw = ReadBytes(sim / "tracks" / "ashford" / "racesave.biw");
  ASSERT_GE(bin.size(), 474U);
  // The player's slot comes first in both files, at 314 and at 36, and must hold the same lap.
  EXPECT_EQ(U32At(bin, 314), U32At(biw, 36));
  // At 172 mph, 1.5 miles take 1.5 / 172 * 3600 = 31.4 seconds, about 31400 ms. The two limits
  // allow speeds from about 142 to 216 mph.
  EXPECT_GT(U32At(bin, 314), 25000U);  // 1.5 miles at about 172 mph
  EXPECT_LT(U32At(bin, 314), 38000U);
}

// The engine's own launches drive the demo through a race weekend.
TEST_F(DemoWorkspace, EngineRunsQualifyingAndRaceWithTheStandInSim) {
  ASSERT_EQ(Generate(), 0);
  // The engine starts the sim itself here, not through RunIn, so the variable has to be cleared by
  // hand.
  SetEnv("STINTOR_SIM_SCRIPT", nullptr);
  fs::current_path(util);
  Engine engine(StintorwConfig, ui);
  ASSERT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
  ASSERT_EQ(LoadCurrentRace(engine), StartupStatus::Ok);
  ASSERT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
  ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done);
  // The entries are read before the qualifying results, which the engine then matches with the
  // rows of its field.
  ASSERT_EQ(ReadEntryTable(engine), CarFiles::Present);
  ReadUserQualifying(engine);
  EXPECT_TRUE(engine.qualBySpeed);
  EXPECT_GT(engine.field.rows[0].qualSpeed, 160.0F);
  ASSERT_EQ(ReadRealQualifying(engine), StepOutcome::Done);
  // Writes the grid that the sim looks for: without it the next launch would be another qualifying
  // run and leave no race result to store.
  BuildStartingGrid(engine);

  ASSERT_EQ(LaunchRace(engine), LaunchOutcome::Done);
  StoreRaceResult(engine, engine.paths.simRaceResult);
  ASSERT_EQ(ScoreRaceRows(engine), StepOutcome::Done);
  const int n = engine.raceRows.count;
  ASSERT_EQ(n, 25);
  std::set<int> finish;
  std::set<std::string> drivers;
  int lapsLed = 0;
  int poles = 0;
  for (int i = 0; i < n; ++i) {
    const RaceRow& row = engine.raceRows.rows[i];
    finish.insert(row.finishPos);
    drivers.insert(row.driverName);
    lapsLed += row.lapsLed;
    poles += row.poles;
    EXPECT_LE(row.lapsCompleted, 167);
  }
  // Among 25 rows, 25 different places with 1 the lowest and 25 the highest mean that each place
  // is given exactly once.
  EXPECT_EQ(finish.size(), 25U);
  EXPECT_EQ(*finish.begin(), 1);
  EXPECT_EQ(*finish.rbegin(), 25);
  EXPECT_TRUE(drivers.contains("Robin Ashdale"));
  // The laps led by all drivers add up to the length of the race, the same 167 that limits the
  // laps a driver completes.
  EXPECT_EQ(lapsLed, 167);
  EXPECT_EQ(poles, 1);
  if (Windows) {
    // The engine's paths are lower case; Windows keeps the folder as named.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), util));
  } else {
    // The launches must leave the engine in the utility directory; the canonical form allows for a
    // temporary folder reached through a link.
    EXPECT_EQ(fs::current_path(), fs::canonical(util));
  }
}

}  // namespace
}  // namespace stintor::test
