/*
 * Runs the session functions and the standings step on a temporary workspace at race 5 and checks
 * the outcome returned, the files left and the notices shown. The fixture writes the files, then
 * opens the workspace, loads the race and installs its folder, and the tests start from there. A
 * scripted sim decides what a launch leaves, and a recording front end supplies the screen state
 * and collects the notices. The season passes from step to step through the utility folder's
 * files, while the working directory is left at the sim folder to expose paths resolved against
 * it. The last test checks names and paths without a workspace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/launch.h"
#include "engine/race_folder.h"
#include "engine/season_files.h"
#include "engine/session.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

// A front end whose screen does not come back after the sim.
class SessionUi : public test::RecordingUi {
 public:
  // The loss shows only from here on, so the screen still counts as present while the sim is
  // started and runs.
  void AfterSimEnd() override {
    RecordingUi::AfterSimEnd();
    lost = loseScreen;
  }
  bool ScreenLost() const override { return lost; }
  // This is the test's wish and stays set; lost is the state a launch produced, which the test
  // clears before the next one.
  bool loseScreen = false;
  bool lost = false;
};

// A started workspace at race 5 with three cars; the sim is the portable
// stand-in.
class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : ws(dir.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    // Five default race lines, the fewest that give the stored race number 5 a line of its own.
    ws.WriteCalendar({{}, {}, {}, {}, {}});
    ws.WriteSettings("stinta.ini", 5, host::ToLower(ws.StartFileDos()));
    ws.WriteCar({"t_player.car", 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Pat Player", "P.PLAYER"});
    ws.WriteCar({"car1.car", 11, {11, 12, 13, 14, 15, 16, 17, 18}, "Al One", "A.ONE"});
    ws.WriteCar({"car2.car", 22, {21, 22, 23, 24, 25, 26, 27, 28}, "Bo Two", "B.TWO"});
    ws.WriteRaceFolder(5, {"t_player.car", "car1.car", "car2.car"}, "", "");
    fs::current_path(ws.util);
    EXPECT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
    EXPECT_EQ(LoadCurrentRace(engine), StartupStatus::Ok);
    EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
    // The engine finds its files through the utility folder, not here.
    fs::current_path(ws.sim);
    // Notices of the set-up are dropped, so Shown() holds just what the test's own calls said.
    ui.notices.clear();
  }

  // The script begins by recording ran.txt, which tells a test that the sim was launched even when
  // the rest is empty and nothing gets saved.
  void WriteSimScript(const std::string& script) {
    standIn.Script("record ran.txt\n" + script);
    standIn.Write(ws.sim / "nascar.exe");
  }
  // Seven heading lines come first, then one row per car with its values at fixed columns, such as
  // 11 at column 8 and Al One at column 13. Stored under race 5's name, it lets MakeStandings work
  // without a launch.
  void WriteStoredRace() {
    std::string text = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";
    text += test::ColumnsLine(
        {{0, "1"}, {3, "2"}, {8, "11"}, {13, "Al One"}, {40, "200"}, {44, "120"}});
    text +=
        test::ColumnsLine({{0, "2"}, {3, "1"}, {8, "22"}, {13, "Bo Two"}, {40, "200"}, {44, "80"}});
    test::WriteText(ws.util / "05race.stn", text);
  }
  // Reads the file and not the engine's copy, so it shows what the next start would find; at(0)
  // throws if the file is empty.
  int SettingsRace() const {
    return test::ReadBytes(ws.util / "stinta.ini").at(0) - RaceNumberOffset;
  }
  std::vector<Message> Shown() const { return ui.ids(); }

  // Declaration order is construction order: ws takes its root from dir, and standIn its script
  // path from ws. Destruction runs backwards, so the folder outlives its users.
  test::TempDir dir;
  test::Workspace ws;
  test::PortableSim standIn{STINTOR_PORTABLE_SIM, ws.sim / "stand-in.txt"};
  SessionUi ui;
  Engine engine{StintaBConfig, ui};
};

// What a launch leaves decides the outcome; a front end asks again only
// after RetryWanted, and no later step runs after any launch but a done one.
TEST_F(SessionTest, TheLaunchDecidesTheOutcome) {
  struct Case {
    const char* name;
    SimSession (*session)(Engine&);
    const char* removedCar;
    std::string sim;
    bool loseScreen;
    SessionOutcome outcome;
    // Held apart from outcome because the two can differ: with the screen lost, the launch is Done
    // while the session is Failed.
    LaunchOutcome sessionResult;
    bool simRan;
  } cases[] = {
      {"qualifying, car missing", RunQualifyingSession, "car2.car", "", false,
       SessionOutcome::CarsMissing, LaunchOutcome::CarsMissing, false},
      {"qualifying, nothing saved", RunQualifyingSession, nullptr, "", false,
       SessionOutcome::RetryWanted, LaunchOutcome::Failed, true},
      {"race, car missing", RunRaceSession, "car1.car", "", false, SessionOutcome::CarsMissing,
       LaunchOutcome::CarsMissing, false},
      {"race, nothing saved", RunRaceSession, nullptr, "", false, SessionOutcome::RetryWanted,
       LaunchOutcome::Failed, true},
      {"race, screen lost", RunRaceSession, nullptr, "write 05race.stn race\n", true,
       SessionOutcome::Failed, LaunchOutcome::Done, true},
      {"race, saved", RunRaceSession, nullptr, "write 05race.stn race\n", false,
       SessionOutcome::Done, LaunchOutcome::Done, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.removedCar != nullptr) fs::remove(ws.cars() / c.removedCar);
    // A ran.txt from the case before would make a launch that was turned down look as if the sim
    // had run.
    for (const char* stale : {"ran.txt", "05race.stn"}) fs::remove(ws.sim / stale);
    fs::remove(ws.util / "05race.stn");
    WriteSimScript(c.sim);
    ui.loseScreen = c.loseScreen;
    ui.lost = false;

    const SimSession run = c.session(engine);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(run.sessionResult, c.sessionResult);
    EXPECT_EQ(fs::exists(ws.sim / "ran.txt"), c.simRan);
    // With the screen lost, the sim did write a result, yet it must not turn up in the utility
    // folder.
    EXPECT_EQ(fs::exists(ws.util / "05race.stn"), c.outcome == SessionOutcome::Done);
    EXPECT_FALSE(fs::exists(ws.util / "05qual_r.stn"));
    // Puts the file back, so that the next case does not end in CarsMissing because of this one.
    if (c.removedCar != nullptr) {
      ws.WriteCar({c.removedCar, 11, {}, c.removedCar, "X"});
    }
  }
}

TEST_F(SessionTest, StandingsMoveTheSeasonOnOnlyAfterAMerge) {
  EXPECT_EQ(MakeStandings(engine), SessionOutcome::NoRaceResult);
  EXPECT_EQ(Shown(), std::vector{Message::StoredRaceMissing});
  EXPECT_EQ(ui.notices[0].text, "05race.stn") << "the message names the bare file";
  EXPECT_EQ(SettingsRace(), 5);

  WriteStoredRace();
  // A folder where the temporary table goes: the old table stays.
  fs::create_directory(ws.util / "stintor.tmp");
  ui.notices.clear();
  EXPECT_EQ(MakeStandings(engine), SessionOutcome::TableNotReplaced);
  EXPECT_EQ(SettingsRace(), 5);
  EXPECT_FALSE(fs::exists(ws.util / "05stand.stn"));

  // With the folder out of the way the same call succeeds, so the failed attempt left nothing that
  // blocks a repeat.
  fs::remove(ws.util / "stintor.tmp");
  ui.notices.clear();
  EXPECT_EQ(MakeStandings(engine), SessionOutcome::Done);
  EXPECT_TRUE(ui.notices.empty());
  EXPECT_EQ(SettingsRace(), 6);
  EXPECT_TRUE(fs::exists(ws.util / "stintor.pts"));
  EXPECT_TRUE(fs::exists(ws.util / "05stand.stn"));
  EXPECT_FALSE(fs::exists(ws.sim / "05stand.stn")) << "nothing goes to the working directory";
}

TEST_F(SessionTest, ASettingsFileThatCannotTakeTheNextRaceIsNamedBare) {
  WriteStoredRace();
  fs::remove(ws.util / "stinta.ini");
  // A folder of that name exists but cannot be written as a file, so moving the race number fails
  // while the standings are still made.
  fs::create_directory(ws.util / "stinta.ini");
  EXPECT_EQ(MakeStandings(engine), SessionOutcome::Done) << "the standings themselves were made";
  ASSERT_EQ(Shown(), std::vector{Message::FileWriteFailed});
  EXPECT_EQ(ui.notices[0].text, "stinta.ini");
}

// The page follows every standings step; one that cannot be written is
// said and changes nothing else: the season has moved on all the same, and
// the next start writes the page.
TEST_F(SessionTest, TheSeasonPageFollowsTheStandingsOrIsSaidToFail) {
  WriteStoredRace();
  fs::create_directory(ws.util / "season.html");
  EXPECT_EQ(MakeStandings(engine), SessionOutcome::Done);
  ASSERT_EQ(Shown(), std::vector{Message::SeasonPageNotWritten});
  EXPECT_EQ(ui.notices[0].text, "season.html");
  EXPECT_EQ(SettingsRace(), 6);
  const std::string table = test::ReadText(ws.util / "stintor.pts");
  const std::string standings = test::ReadText(ws.util / "05stand.stn");

  fs::remove(ws.util / "season.html");
  ui.notices.clear();
  // Calling again with no new race run must not add the points a second time, hence the comparison
  // of the table's text.
  EXPECT_EQ(MakeStandings(engine), SessionOutcome::TableNotReplaced) << "never merged twice";
  EXPECT_EQ(test::ReadText(ws.util / "stintor.pts"), table);

  fs::current_path(ws.util);
  test::RecordingUi next;
  // A second engine plays the next start. ClaimWorkspace is given no path, so the working
  // directory had to become the utility folder first.
  Engine restarted{engine.config, next};
  ASSERT_EQ(ClaimWorkspace(restarted), StartupStatus::Ok);
  EXPECT_TRUE(next.notices.empty());
  const std::string page = test::ReadText(ws.util / "season.html");
  // The page speaks of race 05, the last one counted, although the settings file already names
  // race 6.
  EXPECT_NE(page.find("Season standings after Race No 05"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"driver\">Al One</td><td>"), std::string::npos);
  EXPECT_EQ(test::ReadText(ws.util / "stintor.pts"), table);
  EXPECT_EQ(test::ReadText(ws.util / "05stand.stn"), standings);
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

TEST_F(SessionTest, TheQualifyingReportIsLookedForInTheUtilityFolder) {
  EXPECT_FALSE(QualifyingReportExists(engine));
  // A file of the right name in the wrong folder: it would be found if the bare name were opened
  // from the working directory.
  test::WriteText(ws.sim / "05qual_r.stn", "in the working directory\n");
  EXPECT_FALSE(QualifyingReportExists(engine));
  test::WriteText(ws.util / "05qual_r.stn", "an earlier run's report\n");
  EXPECT_TRUE(QualifyingReportExists(engine));
}

TEST(SeasonFiles, BareNamesAndTheirPlaceInTheUtilityFolder) {
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  // This text is put in front of the per-race names, so 07 gives 07race.stn, while names such as
  // stintor.cal take no number.
  engine.race.raceNumberText = "07";
  engine.paths.utilityDir = "z:\\Games\\Util";
  const std::pair<SeasonFile, const char*> cases[] = {
      {SeasonFile::Settings, "stinta.ini"},
      {SeasonFile::Calendar, "stintor.cal"},
      {SeasonFile::QualifyingReport, "07qual_r.stn"},
      {SeasonFile::StoredRaceResult, "07race.stn"},
      {SeasonFile::StandingsReport, "07stand.stn"},
      {SeasonFile::PointsTable, "Stintor.pts"},
      {SeasonFile::TempTable, "Stintor.tmp"},
      {SeasonFile::MissingCars, "missing.txt"},
      {SeasonFile::Journal, "stintor.jnl"},
      {SeasonFile::SeasonPage, "season.html"},
      {SeasonFile::TableBackup, "Stintor.pts.bak"},
      {SeasonFile::StandingsBackup, "07stand.stn.bak"},
      {SeasonFile::KeptReplay, "season.rpl"},
  };
  for (const auto& [file, name] : cases) {
    EXPECT_EQ(SeasonFileName(engine, file), name);
    // The folder keeps its case here, unlike in RaceFilePath, which lower-cases the whole path.
    EXPECT_EQ(SeasonFilePath(engine, file), std::string("z:\\Games\\Util\\") + name);
  }
  // Not started up: no folder, and never the root's.
  engine.paths.utilityDir.clear();
  EXPECT_EQ(SeasonFilePath(engine, SeasonFile::StandingsReport), "07stand.stn");
}

}  // namespace
}  // namespace stintor
