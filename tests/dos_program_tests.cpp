// The real stinta_b, run headless as a child process on a scratch workspace:
// keys from a key file, a PNG of the screen at every key wait. On Windows it
// is stinta_b.exe, under wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/host/dos_path.h"
#include "tests/dos_weekend.h"

namespace stintor::dos::test {
namespace {

using stintor::test::ReadBytes;
using stintor::test::ReadText;
using stintor::test::Windows;
using stintor::test::WriteText;

constexpr const char* Farewell = "\n\nBye for now ! See you soon !\n";

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
  int screens = 0;
  fs::path screenDir;
};

using Environment = decltype(stintor::test::ProgramOptions::environment);

// Runs the program in the utility directory with the environment given and
// no pause before the sim.
ProgramRun RunWithEnvironment(const DosWeekend& weekend, Environment environment) {
  const fs::path root = weekend.dir.path();
  environment.emplace_back("STINTA_NO_PAUSE", "1");
  const stintor::test::ProgramRun ran =
      stintor::test::RunProgram(STINTA_B_PROGRAM, {}, root, {weekend.ws.util, environment});
  ProgramRun run{ran.status, ran.out, ran.err, 0, root / "screens"};
  if (fs::exists(run.screenDir)) {
    for (const auto& entry : fs::directory_iterator(run.screenDir)) {
      if (entry.path().extension() == ".png") ++run.screens;
    }
  }
  return run;
}

// Headless, with the keys.
ProgramRun RunStintaB(const DosWeekend& weekend, const std::string& keys) {
  const fs::path root = weekend.dir.path();
  fs::remove_all(root / "screens");
  WriteText(root / "keys", keys);
  return RunWithEnvironment(weekend, {{"STINTA_SCREEN", (root / "screens").string()},
                                      {"STINTA_KEYS", (root / "keys").string()}});
}

// Keeps a screen the program showed for people to look at.
void KeepScreen(const ProgramRun& run, int number, const std::string& name) {
  char file[32];
  std::snprintf(file, sizeof file, "screen-%04d.png", number);
  fs::create_directories(STINTOR_TEST_OUTPUT_DIR);
  fs::copy_file(run.screenDir / file, fs::path(STINTOR_TEST_OUTPUT_DIR) / (name + ".png"),
                fs::copy_options::overwrite_existing);
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::string FileText(const DosWeekend& w, const char* name) { return ReadText(w.ws.util / name); }

TEST(StintaBProgram, AWholeRaceWeekendFromQualifyingToTheStandings) {
  DosWeekend w;
  w.WriteSettings();
  w.SimQualifies();
  w.SimRaces();
  const std::string simFilesBefore = SimFilesSnapshot(w.ws);
  // Install box, '1', start box, no parameters, done box, grid screen, 'y'
  // for the race, start box, no parameters, done box, race screen, 'Y' for
  // the standings, standings screen, done box.
  const ProgramRun run = RunStintaB(w, " 1 \r  y \r  Y  ");

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with(Farewell)) << run.out;
  EXPECT_EQ(run.screens, 14);
  // The sim ran twice, each time with two empty arguments.
  EXPECT_EQ(Occurrences(w.Recorded(), "run\n"), 2);
  EXPECT_EQ(Occurrences(w.Recorded(), "argc 2\narg 1 \narg 2 \n"), 2);

  // The reports, with this build's tab headings and rules.
  EXPECT_TRUE(FileText(w, "01qual_r.stn").starts_with("\t\tQualifying order in Race No 01 at "));
  EXPECT_TRUE(FileText(w, "01race.stn").starts_with("\t\t\tRace results:\n\t\tRace No 01 at "));
  EXPECT_NE(FileText(w, "01stand.stn").find(std::string(96, '=') + "\r\n"), std::string::npos);
  EXPECT_EQ(FileText(w, "01stand.stn").find(std::string(97, '=')), std::string::npos);
  EXPECT_TRUE(fs::exists(w.ws.util / "stintor.pts"));
  // The season moved on; the sim's files are as they were.
  EXPECT_EQ(ReadBytes(w.ws.util / "stinta.ini").at(0), 2 + 0x5A);
  EXPECT_EQ(SimFilesSnapshot(w.ws), simFilesBefore);
  EXPECT_FALSE(fs::exists(w.ws.util / "missing.txt"));

  KeepScreen(run, 1, "stinta_b-message-box");
  KeepScreen(run, 2, "stinta_b-menu");
  KeepScreen(run, 4, "stinta_b-input-box");
  KeepScreen(run, 6, "stinta_b-qualifying");
  KeepScreen(run, 11, "stinta_b-race");
  KeepScreen(run, 13, "stinta_b-standings");
}

// stinta_b plays the DOS sim: its page reads the season's texts in code
// page 437, as the export does with --code-page 437.
TEST(StintaBProgram, ThePageReadsTheTextsInTheDosSimsCodePage) {
  DosWeekend w;
  w.WriteSettings();
  w.SimQualifies();
  w.SimRaces();
  stintor::test::RaceLine second;
  second.eventName = "Rockingham \x82t\x82";
  second.trackName = "rock";
  w.ws.WriteCalendar({stintor::test::RaceLine{}, second});
  const ProgramRun run = RunStintaB(w, " 1 \r  y \r  Y  ");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(FileText(w, "season.html").find("Rockingham \xc3\xa9t\xc3\xa9"), std::string::npos);
}

TEST(StintaBProgram, AfterTheStandingsTheNextStartInstallsTheNextRace) {
  DosWeekend w;
  w.WriteSettings();
  w.SimQualifies();
  w.SimRaces();
  ASSERT_EQ(RunStintaB(w, " 1 \r  y \r  Y  ").status, 0);
  w.ws.WriteTrack("rock");
  w.ws.WriteRaceFolder(2, {FieldCars[0], FieldCars[2]});
  const ProgramRun next = RunStintaB(w, " \x1b");
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(ReadBytes(w.ws.cars() / "stintor.lst"), ReadBytes(w.ws.RaceFolder(2) / "stintor.lst"));
}

// The window closed or the keys run out while the standings are shown: the
// race is in the table and the race number has moved on, so the next start
// offers the next race and the race is counted once.
TEST(StintaBProgram, ARunEndedDuringTheStandingsCountsTheRaceOnce) {
  DosWeekend w;
  w.WriteSettings();
  w.SimQualifies();
  w.SimRaces();
  const ProgramRun run = RunStintaB(w, " 1 \r  y \r  Y");
  EXPECT_EQ(run.status, 3) << "the keys ran out at the standings screen";
  EXPECT_EQ(ReadBytes(w.ws.util / "stinta.ini").at(0), 2 + 0x5A);
  const std::string table = FileText(w, "stintor.pts");
  EXPECT_EQ(Occurrences(table, PlayerName), 1);
  EXPECT_FALSE(fs::exists(w.ws.util / "stintor.jnl"));
  // The next start installs race 2: race 1 is not offered again.
  w.ws.WriteTrack("rock");
  w.ws.WriteRaceFolder(2, {FieldCars[0], FieldCars[2]});
  EXPECT_EQ(RunStintaB(w, " \x1b").status, 0);
  EXPECT_EQ(ReadBytes(w.ws.cars() / "stintor.lst"), ReadBytes(w.ws.RaceFolder(2) / "stintor.lst"));
  EXPECT_EQ(FileText(w, "stintor.pts"), table);
}

TEST(StintaBProgram, TwoMissingRaceFilesShowBothBoxesThenTheFarewell) {
  DosWeekend w(1);
  w.WriteSettings();
  const ProgramRun run = RunStintaB(w, "  ");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Farewell);
  EXPECT_EQ(run.screens, 2);
}

struct EndCase {
  const char* name;
  std::string keys;
  int screens;
};

// Every normal end leaves graphics mode, says farewell and exits with 0.
// Headless, each byte of the key file is one key wait, so the two bytes of
// an arrow key are two screens.
TEST(StintaBProgram, NormalEndsSayFarewell) {
  const EndCase cases[] = {
      {"escape", " \x1b", 2},
      {"up on item 0, then enter on the exit item", std::string(" \0H\r", 4), 4},
      {"'2' before qualifying starts nothing", " 2 \x1b", 4},
      {"'3' before the race shows two boxes", " 3  \x1b", 5},
      {"digits and letters do nothing", " 49x\x1b", 5},
  };
  for (const EndCase& c : cases) {
    DosWeekend w;
    w.WriteSettings();
    const ProgramRun run = RunStintaB(w, c.keys);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, Farewell) << c.name;
    EXPECT_EQ(run.screens, c.screens) << c.name;
    EXPECT_EQ(w.Recorded(), "") << c.name;
    EXPECT_FALSE(fs::exists(w.ws.util / "01stand.stn")) << c.name;
  }
}

struct ParameterCase {
  const char* typed;
  const char* recorded;
};

TEST(StintaBProgram, TheParameterLineGivesTheSimTwoArguments) {
  const ParameterCase cases[] = {
      {"", "argc 2\narg 1 \narg 2 \n"},
      {"-fast", "argc 2\narg 1 -fast\narg 2 \n"},
      {"ab cd ef", "argc 2\narg 1 ab\narg 2 cd ef\n"},
      {"a 123456789012", "argc 2\narg 1 a\narg 2 123456789\n"},
  };
  for (const ParameterCase& c : cases) {
    DosWeekend w;
    w.WriteSettings();
    const std::string simFilesBefore = SimFilesSnapshot(w.ws);
    // The sim saves nothing: the saved-game box, then "no" to trying again.
    const ProgramRun run = RunStintaB(w, std::string(" 1 ") + c.typed + "\r n\x1b");
    EXPECT_EQ(run.status, 0) << c.typed;
    const std::string recorded = w.Recorded();
    EXPECT_NE(recorded.find(c.recorded), std::string::npos) << c.typed << "\n" << recorded;
    EXPECT_EQ(SimFilesSnapshot(w.ws), simFilesBefore) << c.typed;
  }
}

TEST(StintaBProgram, TheFirstStartTakesATypedHostPathInItsDosForm) {
  DosWeekend w;
  const std::string typed = (w.ws.sim / "nascar.exe").string();
  const ProgramRun run = RunStintaB(w, typed + "\r \x1b");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::uint8_t> settings = ReadBytes(w.ws.util / "stinta.ini");
  const std::string stored(settings.begin() + 3, settings.end());
  EXPECT_EQ(stored, host::ToLower(stintor::test::Dos(w.ws.sim / "nascar.exe")));
}

TEST(StintaBProgram, EscapeAtTheNotFoundBoxGivesUp) {
  DosWeekend w;
  // A missing path, any key asks again, a second missing path, ESCAPE: each
  // typed byte and each box is a key wait.
  const ProgramRun run = RunStintaB(w, "/no/such\r /nor/this\r\x1b");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.screens, 9 + 1 + 10 + 1);
  EXPECT_FALSE(fs::exists(w.ws.util / "stinta.ini"));
}

TEST(StintaBProgram, AStartUpFailureEndsWithStatus1AndNoFarewell) {
  DosWeekend w;
  w.WriteSettings();
  fs::remove(w.ws.util / "stintor.cal");
  const ProgramRun run = RunStintaB(w, " ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.screens, 1);
}

TEST(StintaBProgram, MissingCarsAreListedInMissingTxt) {
  DosWeekend w;
  w.WriteSettings();
  fs::remove(w.ws.cars() / "car3.car");
  const ProgramRun run = RunStintaB(w, " 1 \x1b");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screens, 4);
  EXPECT_EQ(w.Recorded(), "");
  EXPECT_TRUE(
      FileText(w, "missing.txt").starts_with("Following cars are needed to run the util: \r\n"));
}

TEST(StintaBProgram, WithoutADisplayItSaysSoAndEnds) {
  if (Windows) {
    GTEST_SKIP() << "SDL's fall-back to a driver that shows nothing is the Linux build's; "
                    "dos_no_display_tests holds the Windows window without a display";
  }
  DosWeekend w;
  // SDL tries its X11 driver, finds no display and falls back to one that
  // shows nothing; a first start then has written nothing yet.
  const ProgramRun run = RunWithEnvironment(w, {{"DISPLAY", std::nullopt},
                                                {"WAYLAND_DISPLAY", std::nullopt},
                                                {"STINTA_SCREEN", std::nullopt},
                                                {"SDL_VIDEODRIVER", "x11,offscreen"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\n");
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(w.ws.util / "stinta.ini"));
}

// In a key script: the path of the weekend's start file, typed.
constexpr const char* TypedStartFile = "<start file>";

struct CloseCase {
  const char* name;
  bool firstStart;
  std::string keys;  // the window closes at the wait after the last key
  // What the steps that ended before and at the close have left.
  bool settingsLeft;
  int raceNumberAfter;  // 0: not looked at
  int simRuns;
  std::vector<std::string> reports;
};

// A closed window (here: the key file running out) ends every question and
// wait as ESCAPE would; the step it was closed in ends as the menu ends it
// on ESCAPE, and the program ends with status 3, without the farewell.
TEST(StintaBProgram, AClosedWindowEndsTheStepAsEscapeThenTheProgramWithStatus3) {
  const CloseCase cases[] = {
      {"at the start file prompt", true, "", false, 0, 0, {}},
      {"after typing an existing start file", true, TypedStartFile, false, 0, 0, {}},
      {"at the not-found box", true, "/no/such\r", false, 0, 0, {}},
      {"at the menu", false, " ", true, 1, 0, {}},
      {"at the sim's parameters: the sim never starts", false, " 1 ", true, 1, 0, {}},
      {"at the qualifying's done box: the grid is built",
       false,
       " 1 \r",
       true,
       1,
       1,
       {"01qual_r.stn"}},
      {"at the race question", false, " 1 \r  ", true, 1, 1, {"01qual_r.stn"}},
      {"at the race screen", false, " 1 \r  y \r ", true, 1, 2, {"01qual_r.stn", "01race.stn"}},
      {"at the standings screen: the season moves on",
       false,
       " 1 \r  y \r  Y",
       true,
       2,
       2,
       {"01qual_r.stn", "01race.stn", "01stand.stn"}},
  };
  for (const CloseCase& c : cases) {
    DosWeekend w;
    if (!c.firstStart) w.WriteSettings();
    w.SimQualifies();
    w.SimRaces();
    const std::string simFilesBefore = SimFilesSnapshot(w.ws);
    const std::string keys = c.keys == TypedStartFile ? (w.ws.sim / "nascar.exe").string() : c.keys;
    const ProgramRun run = RunStintaB(w, keys);
    EXPECT_EQ(run.status, 3) << c.name << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find("key script has run out"), std::string::npos) << c.name;
    // The screen of the wait the window was closed at is the last one.
    EXPECT_EQ(run.screens, static_cast<int>(keys.size()) + 1) << c.name;
    EXPECT_EQ(fs::exists(w.ws.util / "stinta.ini"), c.settingsLeft) << c.name;
    if (c.raceNumberAfter != 0) {
      EXPECT_EQ(ReadBytes(w.ws.util / "stinta.ini").at(0), c.raceNumberAfter + 0x5A) << c.name;
    }
    EXPECT_EQ(Occurrences(w.Recorded(), "run\n"), c.simRuns) << c.name;
    EXPECT_EQ(SimFilesSnapshot(w.ws), simFilesBefore) << c.name;
    std::vector<std::string> reports;
    for (const char* report : {"01qual_r.stn", "01race.stn", "01stand.stn"}) {
      if (fs::exists(w.ws.util / report)) reports.emplace_back(report);
    }
    EXPECT_EQ(reports, c.reports) << c.name;
  }
}

}  // namespace
}  // namespace stintor::dos::test
