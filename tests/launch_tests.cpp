#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/dos_messages.h"
#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/entry_table.h"
#include "engine/launch.h"
#include "engine/race_folder.h"
#include "engine/settings.h"
#include "engine/start.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "test_support.h"
#include "win/win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::Windows;

Bytes Head(const Bytes& bytes, std::size_t n = RaceConfigSize) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(n, bytes.size()))};
}
Bytes Tail(const Bytes& bytes, std::size_t from = RaceConfigSize) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())), bytes.end()};
}
// Paths as the system compares names: Windows keeps a folder in the letter
// case it was named in, and finds it in any.
std::string Folded(const std::string& text) { return Windows ? host::ToLower(text) : text; }
std::string Folded(const fs::path& path) { return Folded(path.string()); }
std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
  return host::LoadInt32(std::span(bytes).subspan(offset).first<4>());
}

// A front end that can pull a car file away once the sim directory is
// current, as if the user deleted it while the start message was up.
class LaunchUi : public test::RecordingUi {
 public:
  std::vector<std::string> AskSimArguments() override {
    if (!removeAtArguments.empty()) fs::remove(removeAtArguments);
    if (atArguments) atArguments();
    return RecordingUi::AskSimArguments();
  }
  fs::path removeAtArguments;
  std::function<void()> atArguments;
};

// A started workspace at race 5: the player's car and two more, one of
// which the performance set changes.
class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() : ws(dir.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    test::RaceLine race;
    race.eventName = "Spring 300";
    race.carCount = 3;
    race.realStrength = 87;
    race.temperature = 12;
    race.windSpeed = 4;
    race.windDirection = "SE";
    ws.WriteCalendar({{}, {}, {}, {}, race});
    ws.WriteSettings("stinta.ini", 5, host::ToLower(ws.StartFileDos()));
    ws.WriteCar({"t_player.car", 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Pat Player", "P.PLAYER"});
    ws.WriteCar({"car1.car", 11, {11, 12, 13, 14, 15, 16, 17, 18}, "Al One", "A.ONE"});
    ws.WriteCar({"car2.car", 22, {21, 22, 23, 24, 25, 26, 27, 28}, "Bo Two", "B.TWO"});
    ws.WriteRaceFolder(5, {"t_player.car", "car1.car", "car2.car"}, "",
                       " 22 906 907 904 905 902 903 900 901\n");
    raceConfig = test::PatternBytes(128, 3);
    test::WriteBytes(ws.sim / "race.cfg", raceConfig);
    fs::current_path(ws.util);
    EXPECT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
    EXPECT_EQ(LoadCurrentRace(engine), StartupStatus::Ok);
    EXPECT_EQ(InstallRaceFolder(engine), StepOutcome::Done);
    ui.notices.clear();
    ui.events.clear();
  }

  // The sim: the portable stand-in, in the sim directory; it records its
  // run (folder and arguments) in ran.txt, then runs the script.
  void WriteSimScript(const std::string& script) {
    standIn.Script("record ran.txt\n" + script);
    standIn.Write(ws.sim / "nascar.exe");
  }
  static std::string SaveGame() { return "write tracks/daytona/racesave.bin save\n"; }
  static std::string SaveQualResult() { return "write 05qual.stn qual\n"; }
  static std::string SaveRaceResult() { return "write 05race.stn race\n"; }
  // A race.cfg longer than the one the sim found.
  static std::string ScribbleRaceConfig() {
    return "write race.cfg " + std::string(130, '0') + "\n";
  }
  // Records race.cfg and car2.car as the sim finds them, then changes race.cfg.
  static std::string RecordAndScribble() {
    return "copy race.cfg seen.cfg\ncopy cars/car2.car seen_car2.car\n" + ScribbleRaceConfig();
  }

  Bytes Sim(const std::string& name) const { return test::ReadBytes(ws.sim / name); }
  std::string BoxText(std::size_t i) const {
    return win::EngineMessageBox(win::StintorwWindowBuild, ui.notices.at(i)).text;
  }
  std::string Event(Message id) const { return "show:" + std::to_string(static_cast<int>(id)); }

  test::TempDir dir;
  test::Workspace ws;
  test::PortableSim standIn{STINTOR_PORTABLE_SIM, ws.sim / "stand-in.txt"};
  LaunchUi ui;
  Engine engine{StintorwConfig, ui};
  Bytes raceConfig;
};

TEST_F(LaunchTest, MissingCarsStopBothLaunchesBeforeAnythingIsTouched) {
  WriteSimScript(RecordAndScribble());
  fs::remove(ws.cars() / "car2.car");
  const std::string cwd = host::CurrentDir();
  EXPECT_EQ(LaunchQualifying(engine), LaunchOutcome::CarsMissing);
  EXPECT_EQ(LaunchRace(engine), LaunchOutcome::CarsMissing);
  EXPECT_EQ(engine.entries.missingCars, "CAR2.CAR");
  EXPECT_TRUE(ui.events.empty());
  EXPECT_EQ(host::CurrentDir(), cwd);
  EXPECT_EQ(Sim("race.cfg"), raceConfig);
  EXPECT_FALSE(fs::exists(ws.sim / "ran.txt"));
}

TEST_F(LaunchTest, QualifyingPatchesRaceConfigOnlyWhileTheSimRuns) {
  WriteSimScript(RecordAndScribble() + SaveGame() + SaveQualResult());
  ui.simArguments = {"-a b", "c"};
  ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done);

  EXPECT_EQ(ui.events,
            (std::vector<std::string>{Event(Message::QualifyingStart), "ask-sim-arguments",
                                      "before-sim", "after-sim", Event(Message::QualifyingDone)}));
  EXPECT_EQ(BoxText(0),
            "Now the game will start\n"
            "Please qualify and save the qualification results with correct name !\n");
  EXPECT_EQ(BoxText(1), "Qualification is over !\nNow you can run the race session !");
  // The sim ran in its directory with the arguments as given, no shell.
  EXPECT_EQ(Folded(test::ReadText(ws.sim / "ran.txt")),
            Folded("run\ncwd " + ws.sim.string() + "\nargc 2\narg 1 -a b\narg 2 c\n"));
  EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util));

  const Bytes seen = Sim("seen.cfg");
  Bytes expected = raceConfig;
  const std::string tag = "stintor";
  std::copy(tag.begin(), tag.end(), expected.begin() + 12);
  expected[19] = 0;
  expected[52] = WindDirectionCode("SE");
  EXPECT_EQ(Int32At(seen, 0), 87);
  EXPECT_EQ(Int32At(seen, 21), 3);
  EXPECT_EQ(Int32At(seen, 37), 0);
  EXPECT_EQ(Int32At(seen, 45), 120);
  EXPECT_EQ(Int32At(seen, 53), 40);
  EXPECT_EQ(Int32At(seen, 70), 0);
  for (std::size_t offset : {0U, 21U, 37U, 45U, 53U, 70U}) {
    std::copy_n(seen.begin() + offset, 4, expected.begin() + offset);
  }
  EXPECT_EQ(seen, expected);

  const Bytes after = Sim("race.cfg");
  EXPECT_EQ(Head(after), Head(raceConfig));
  EXPECT_EQ(Tail(after), Bytes(130 - RaceConfigSize, '0'));
}

TEST_F(LaunchTest, QualifyingReportsTheFirstMissingFile) {
  const auto trackDir = host::ToLower(test::Dos(ws.tracks() / "daytona")) + "\\";
  const auto simDir = host::ToLower(test::Dos(ws.sim)) + "\\";
  struct Case {
    std::string script;
    Message expected;
    std::string path;
    std::string text;
  } cases[] = {
      {"", Message::QualSaveMissing, trackDir + "racesave.bin",
       "Saved qualify results (racesave.bin) file was not found:\n  '" + trackDir +
           "racesave.bin'\nI can't start the race !\n"},
      {SaveQualResult(), Message::QualSaveMissing, trackDir + "racesave.bin", ""},
      {SaveGame(), Message::QualResultMissing, simDir + "05qual.stn",
       "Saved qualify results (NNqual.STN) file was not found:\n  '" + simDir +
           "05qual.stn'\nI can't start the race !\n"},
  };
  for (const Case& c : cases) {
    fs::remove(ws.tracks() / "daytona" / "racesave.bin");
    fs::remove(ws.sim / "05qual.stn");
    ui.notices.clear();
    WriteSimScript(ScribbleRaceConfig() + c.script);
    EXPECT_EQ(LaunchQualifying(engine), LaunchOutcome::Failed) << c.script;
    ASSERT_EQ(ui.ids(), (std::vector<Message>{Message::QualifyingStart, c.expected}));
    EXPECT_EQ(ui.notices[1].text, c.path);
    if (!c.text.empty()) {
      EXPECT_EQ(BoxText(1), c.text);
    }
    EXPECT_EQ(Head(Sim("race.cfg")), Head(raceConfig));
    EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util));
  }
}

TEST_F(LaunchTest, RaceWithResultPutsTheCarsBack) {
  const Bytes car2 = test::ReadBytes(ws.cars() / "car2.car");
  const Bytes car1 = test::ReadBytes(ws.cars() / "car1.car");
  WriteSimScript(RecordAndScribble() + SaveRaceResult());
  ASSERT_EQ(LaunchRace(engine), LaunchOutcome::Done);
  EXPECT_EQ(ui.events,
            (std::vector<std::string>{Event(Message::RaceStart), "ask-sim-arguments", "before-sim",
                                      "after-sim", Event(Message::RaceDone)}));
  EXPECT_EQ(BoxText(0),
            "Now the game will start !\n"
            "Please run the Race and save the race results with correct name.\n"
            "You may also exit the race and return later to race, but do not save results.\n");
  EXPECT_EQ(BoxText(1), "Race is over !!!\nNow you can generate the standings and statistics.\n");

  // While the sim ran car 22 held the set's values.
  const Bytes seenCar = Sim("seen_car2.car");
  const std::int32_t fromSet[] = {900, 901, 902, 903, 904, 905, 906, 907};
  for (std::size_t k = 0; k < 8; ++k)
    EXPECT_EQ(Int32At(seenCar, PerformanceOffset + 4 * k), fromSet[k]);
  EXPECT_EQ(test::ReadBytes(ws.cars() / "car2.car"), car2);
  EXPECT_EQ(test::ReadBytes(ws.cars() / "car1.car"), car1);
  EXPECT_EQ(Head(Sim("race.cfg")), Head(raceConfig));
  EXPECT_EQ(Int32At(Sim("seen.cfg"), 21), 3);
  EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util));
}

TEST_F(LaunchTest, RaceLeftWithoutResultKeepsTheSetUntilASecondRunSaves) {
  const Bytes own = test::ReadBytes(ws.cars() / "car2.car");
  WriteSimScript(RecordAndScribble());
  ASSERT_EQ(LaunchRace(engine), LaunchOutcome::Failed);
  ASSERT_EQ(ui.ids(), (std::vector<Message>{Message::RaceStart, Message::RaceResultMissing}));
  const std::string result = host::ToLower(test::Dos(ws.sim)) + "\\05race.stn";
  EXPECT_EQ(ui.notices[1].text, result);
  EXPECT_EQ(BoxText(1), "Following file (race results) was not found:\n  '" + result +
                            "'\nI can't generate the standings and statistics !\n");
  EXPECT_EQ(Head(Sim("race.cfg")), Head(raceConfig));
  EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util));
  const Bytes atSecondStart = test::ReadBytes(ws.cars() / "car2.car");
  EXPECT_EQ(atSecondStart, Sim("seen_car2.car"));
  EXPECT_EQ(Int32At(atSecondStart, PerformanceOffset), 900);

  // A later run starts with the set still in the car, as it was left; its
  // finished race puts back the car's own values, not the set.
  LaunchUi laterUi;
  Engine later{StintorwConfig, laterUi};
  ASSERT_EQ(ClaimWorkspace(later), StartupStatus::Ok);
  ASSERT_EQ(OpenWorkspace(later), StartupStatus::Ok);
  ASSERT_EQ(LoadCurrentRace(later), StartupStatus::Ok);
  EXPECT_TRUE(laterUi.notices.empty());
  EXPECT_EQ(test::ReadBytes(ws.cars() / "car2.car"), atSecondStart);
  WriteSimScript("copy cars/car2.car seen_car2.car\n" + SaveRaceResult());
  ASSERT_EQ(LaunchRace(later), LaunchOutcome::Done);
  EXPECT_EQ(Sim("seen_car2.car"), atSecondStart);
  EXPECT_EQ(test::ReadBytes(ws.cars() / "car2.car"), own);
  EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl"));
}

// A sim that cannot be started: the player is told so, naming the start file
// and the launcher, instead of being sent to look for results; race.cfg and
// the car files are put back. A launcher's "not started" status that comes
// with saved results was the sim's own.
TEST_F(LaunchTest, ASimThatCannotStartIsSaidSoAndLosesNothing) {
  const fs::path bin = dir.path() / "bin";
  fs::create_directories(bin);
  const test::ScopedEnv path("PATH", bin.string().c_str());
  const test::ScopedEnv noLauncher("STINTOR_SIM_LAUNCHER", nullptr);
  // Nor a DOSBox in the program folders of Windows.
  const test::ScopedEnv programFiles("ProgramFiles", bin.string().c_str());
  const test::ScopedEnv programFiles86("ProgramFiles(x86)", nullptr);
  const std::string saveAll = SaveGame() + SaveQualResult() + SaveRaceResult();
  // Windows starts a Windows program itself; its launchers take a DOS one.
  const std::string windowsSim = test::WindowsProgramBytes();
  const std::string launched = Windows ? test::DosProgramBytes() : windowsSim;
  struct Case {
    const char* what;
    std::string startFile;  // the start file's bytes; empty: the stand-in
    bool executable;
    bool wine;             // the stand-in is a wine on PATH
    const char* exit;      // the stand-in's last command
    const char* launcher;  // STINTOR_SIM_LAUNCHER, nullptr: unset
    const char* tried;     // the launcher named; nullptr: the sim ran
  } cases[] = {
      // Windows starts no script, whatever its mode.
      {"a script without its exec bit", standIn.ShellScript(), false, false, "", nullptr, ""},
      // One that Windows cannot load goes through no launcher.
      {"a Windows sim and no wine", windowsSim, false, false, "", nullptr, Windows ? "" : "wine"},
      {"a DOS sim and no DOSBox", test::DosProgramBytes(), false, false, "", nullptr,
       Windows ? "DOSBox (STINTOR_SIM_LAUNCHER, PATH, the program folders)" : "dosbox"},
      {"wine cannot find it", windowsSim, true, true, "exit 53", nullptr, "wine"},
      {"wine cannot load it", windowsSim, false, true, "exit 1", nullptr, "wine"},
      {"a launcher that is not there", launched, false, false, "", "no-such-launcher {path}",
       "no-such-launcher"},
      // No launcher of Windows has a status of its own: the sim's is its own.
      {"the sim saved its results and ended with 1", Windows ? "" : windowsSim, false, !Windows,
       "exit 1", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Only a POSIX host starts a Windows program through wine.
    if (Windows && c.wine) continue;
    for (const bool race : {false, true}) {
      const std::string what = std::string(c.what) + (race ? ", race" : ", qualifying");
      for (const char* stale : {"05qual.stn", "05race.stn", "tracks/daytona/racesave.bin"}) {
        fs::remove(ws.sim / stale);
      }
      // A sim saves everything; a wine that did not start it, nothing.
      standIn.Script((c.wine && c.tried != nullptr ? "" : saveAll) + c.exit);
      if (c.startFile.empty()) {
        standIn.Write(ws.sim / "nascar.exe");
      } else {
        fs::permissions(ws.sim / "nascar.exe", fs::perms::owner_all);
        test::WriteText(ws.sim / "nascar.exe", c.startFile);
      }
      fs::permissions(ws.sim / "nascar.exe",
                      c.executable ? fs::perms::owner_all : fs::perms::owner_read);
      fs::remove(bin / "wine");
      if (c.wine) standIn.Write(bin / "wine");
      const test::ScopedEnv launcher("STINTOR_SIM_LAUNCHER", c.launcher);
      const Bytes carBefore = Sim("cars/car2.car");
      ui.notices.clear();
      ui.events.clear();

      const LaunchOutcome result = race ? LaunchRace(engine) : LaunchQualifying(engine);

      EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util)) << what;
      EXPECT_EQ(Sim("race.cfg"), raceConfig) << what;
      EXPECT_EQ(Sim("cars/car2.car"), carBefore) << what;
      if (c.tried == nullptr) {
        EXPECT_EQ(result, LaunchOutcome::Done) << what;
        continue;
      }
      EXPECT_EQ(result, LaunchOutcome::Failed) << what;
      const Message start = race ? Message::RaceStart : Message::QualifyingStart;
      EXPECT_EQ(ui.events,
                (std::vector<std::string>{Event(start), "ask-sim-arguments", "before-sim",
                                          "after-sim", Event(Message::SimNotStarted)}))
          << what;
      ASSERT_EQ(ui.notices.size(), 2U) << what;
      EXPECT_EQ(ui.notices[1].text, engine.paths.simStartFile) << what;
      EXPECT_EQ(ui.notices[1].detail, c.tried) << what;
      // Windows names the start file by its host path already.
      EXPECT_EQ(ui.notices[1].hostPath, Windows ? "" : (ws.sim / "nascar.exe").string()) << what;
    }
  }
}

// A start file that is gone or is no program is said with its path before
// the start message: nothing else is shown, patched or started. A good one
// starts as before.
TEST_F(LaunchTest, AStartFileThatIsNoProgramIsSaidBeforeTheStartMessage) {
  WriteSimScript(SaveGame() + SaveQualResult() + SaveRaceResult());
  const fs::path aside = ws.sim / "stand-in.bin";
  fs::rename(ws.sim / "nascar.exe", aside);
  struct Case {
    const char* what;
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;  // nullptr: the sim runs
  } cases[] = {
      {"missing", "nascar.exe", [](const fs::path&) {}, "missing"},
      {"a folder", "nascar.exe", [](const fs::path& file) { fs::create_directory(file); },
       "not a program"},
      {"a text file", "nascar.txt",
       [](const fs::path& file) { test::WriteText(file, "neither script nor program\n"); },
       "not a program"},
      {"the stand-in", "nascar.exe", [&](const fs::path& file) { fs::copy_file(aside, file); },
       nullptr},
  };
  for (const Case& c : cases) {
    for (const bool race : {false, true}) {
      const std::string what = std::string(c.what) + (race ? ", race" : ", qualifying");
      const fs::path file = ws.sim / c.name;
      fs::remove_all(file);
      c.make(file);
      if (fs::is_regular_file(file)) fs::permissions(file, fs::perms::owner_all);
      engine.paths.simStartFile = host::ToLower(ws.StartFileDos(c.name));
      ui.notices.clear();
      ui.events.clear();

      const LaunchOutcome result = race ? LaunchRace(engine) : LaunchQualifying(engine);

      EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util)) << what;
      EXPECT_EQ(Sim("race.cfg"), raceConfig) << what;
      if (c.said == nullptr) {
        EXPECT_EQ(result, LaunchOutcome::Done) << what;
        continue;
      }
      const Message said = std::string(c.said) == "missing" ? Message::SimStartFileMissing
                                                            : Message::SimStartFileNotAProgram;
      EXPECT_EQ(result, LaunchOutcome::Failed) << what;
      EXPECT_EQ(ui.events, std::vector<std::string>{Event(said)}) << what;
      ASSERT_EQ(ui.notices.size(), 1U) << what;
      EXPECT_EQ(ui.notices[0].text, engine.paths.simStartFile) << what;
      // Windows names the start file by its host path already.
      EXPECT_EQ(ui.notices[0].hostPath, Windows ? "" : file.string()) << what;
      EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl")) << what;
    }
  }
}

TEST_F(LaunchTest, CarGoneAfterTheCheckStopsTheRaceAndRestoresEverything) {
  WriteSimScript(RecordAndScribble());
  ui.removeAtArguments = ws.cars() / "car1.car";
  const Bytes car2 = test::ReadBytes(ws.cars() / "car2.car");
  EXPECT_EQ(LaunchRace(engine), LaunchOutcome::CarsMissing);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::RaceStart});
  EXPECT_EQ(engine.entries.missingCars, "CAR1.CAR");
  EXPECT_FALSE(fs::exists(ws.sim / "ran.txt"));
  EXPECT_EQ(Sim("race.cfg"), raceConfig);
  EXPECT_EQ(test::ReadBytes(ws.cars() / "car2.car"), car2);
  EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util));
}

// A race.cfg that is there but cannot take the race's settings stops both
// launches, found before the start message or while it is up: the sim does
// not start, nothing is patched, and the message names the file and why.
TEST_F(LaunchTest, ARaceConfigThatCannotBePatchedStopsTheLaunch) {
  WriteSimScript(SaveGame() + SaveQualResult() + SaveRaceResult());
  const fs::path cfg = ws.sim / "race.cfg";
  const fs::path outside = dir.path() / "outside.cfg";
  // wine makes no symbolic links: that cause is left to Windows itself.
  const bool links = test::MakeFileLink(outside, dir.path() / "probe.cfg");
  const struct {
    const char* what;
    std::function<void()> arrange;
    Message message;
    const char* boxWhy;    // the window's line saying why
    const char* panelWhy;  // the menu screen's
  } causes[] = {
      {"read-only", [&] { fs::permissions(cfg, fs::perms::owner_read | fs::perms::group_read); },
       Message::RaceConfigReadOnly, "It is read-only: make it writable for your user",
       "It is read-only: make it writable and start the session again !"},
      {"a second hard link", [&] { fs::create_hard_link(cfg, outside); },
       Message::RaceConfigHardLinked,
       "It has a second name (a hard link): make it a file of its own",
       "It has a second name (hard link): make it a file of its own !"},
      {"a link out of the folder",
       [&] {
         fs::rename(cfg, outside);
         test::MakeFileLink(outside, cfg);
       },
       Message::RaceConfigLinkedOut,
       "It is a link out of the sim's folder: put the file itself there",
       "It is a link out of the sim's folder: put the file itself there !"},
  };
  const Bytes car2 = Sim("cars/car2.car");
  for (const auto& cause : causes) {
    if (!links && cause.message == Message::RaceConfigLinkedOut) continue;
    for (const bool whileStartMessage : {false, true}) {
      for (const bool race : {false, true}) {
        const std::string what = std::string(cause.what) +
                                 (whileStartMessage ? ", while the start message is up" : "") +
                                 (race ? ", race" : ", qualifying");
        // Windows removes no read-only file.
        fs::permissions(cfg, fs::perms::owner_all);
        test::RemoveName(cfg);
        fs::remove(outside);
        test::WriteBytes(cfg, raceConfig);
        ui.atArguments = whileStartMessage ? cause.arrange : nullptr;
        if (!whileStartMessage) cause.arrange();
        ui.notices.clear();

        EXPECT_EQ(race ? LaunchRace(engine) : LaunchQualifying(engine), LaunchOutcome::Failed)
            << what;

        const Message start = race ? Message::RaceStart : Message::QualifyingStart;
        const std::vector<Message> shown = whileStartMessage
                                               ? std::vector<Message>{start, cause.message}
                                               : std::vector<Message>{cause.message};
        EXPECT_EQ(ui.ids(), shown) << what;
        EXPECT_FALSE(fs::exists(ws.sim / "ran.txt")) << what;
        EXPECT_EQ(Sim("race.cfg"), raceConfig) << what;
        EXPECT_EQ(Sim("cars/car2.car"), car2) << what;
        EXPECT_FALSE(fs::exists(ws.util / "stintor.jnl")) << what;
        EXPECT_EQ(Folded(fs::current_path()), Folded(ws.util)) << what;
        const Notice& refused = ui.notices.back();
        const std::string& path = refused.text;
        EXPECT_EQ(Folded(host::ToHostPath(path)), Folded(cfg)) << what;
        EXPECT_EQ(win::EngineMessageBox(win::StintorwWindowBuild, refused).text,
                  "The sim was not started: the race can't be set in this file:\n  '" + path +
                      "'\n" + cause.boxWhy + ",\nthen start the session again !")
            << what;
        EXPECT_EQ(dos::EngineMessagePanel(refused).lines,
                  (std::array<std::string, 4>{
                      "The sim was not started: the race can't be set in this file:", path,
                      cause.panelWhy, "Press any key to continue"}))
            << what;
      }
    }
  }
}

TEST_F(LaunchTest, RaceConfigWithoutAWholeRecordIsLeftAlone) {
  WriteSimScript("if-exists race.cfg copy race.cfg seen.cfg\n" + SaveGame() + SaveQualResult());
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, RaceConfigSize - 1}) {
    const Bytes shortConfig = test::PatternBytes(size, 9);
    test::WriteBytes(ws.sim / "race.cfg", shortConfig);
    ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done) << size;
    EXPECT_EQ(Sim("seen.cfg"), shortConfig) << size;
    EXPECT_EQ(Sim("race.cfg"), shortConfig) << size;
  }
  fs::remove(ws.sim / "race.cfg");
  fs::remove(ws.sim / "seen.cfg");
  ASSERT_EQ(LaunchQualifying(engine), LaunchOutcome::Done);
  EXPECT_FALSE(fs::exists(ws.sim / "race.cfg"));
  EXPECT_FALSE(fs::exists(ws.sim / "seen.cfg"));
}

TEST_F(LaunchTest, StoredRaceResultIsTheHeadingAndTheSimFileByteForByte) {
  // The heading holds the first two characters of the race number: race 100
  // is "10" there, though its files are 100race.stn.
  struct Case {
    const BuildConfig& config;
    const char* raceNumberText;
    std::string heading;
  } cases[] = {
      {StintorwConfig, "05",
       "          Race results:\n               Race No 05 at 'Spring 300' ('daytona' track)\n\r"},
      {StintaBConfig, "05",
       "\t\t\tRace results:\n\t\tRace No 05 at 'Spring 300' ('daytona' track)\n\r"},
      {StintorwConfig, "100",
       "          Race results:\n               Race No 10 at 'Spring 300' ('daytona' track)\n\r"},
      {StintaBConfig, "123",
       "\t\t\tRace results:\n\t\tRace No 12 at 'Spring 300' ('daytona' track)\n\r"},
  };
  for (const Case& c : cases) {
    Engine build{c.config, ui};
    build.race = engine.race;
    build.paths.utilityDir = engine.paths.utilityDir;
    build.race.raceNumberText = c.raceNumberText;
    const std::string stored = std::string(c.raceNumberText) + "race.stn";
    for (const std::size_t size : {100U, 20000U}) {
      const Bytes body = test::PatternBytes(size);
      test::WriteBytes(ws.sim / "05race.stn", body);
      StoreRaceResult(build, test::Dos(ws.sim / "05race.stn"));
      Bytes expected(c.heading.begin(), c.heading.end());
      expected.insert(expected.end(), body.begin(), body.end());
      EXPECT_EQ(test::ReadBytes(ws.util / stored), expected) << size << " " << stored;
    }
  }
  EXPECT_TRUE(ui.notices.empty());
}

TEST_F(LaunchTest, StoredRaceResultThatCannotBeWrittenIsReported) {
  StoreRaceResult(engine, test::Dos(ws.sim / "absent.stn"));
  EXPECT_FALSE(fs::exists(ws.util / "05race.stn"));
  fs::create_directory(ws.util / "05race.stn");  // nothing can open it as a file
  test::WriteBytes(ws.sim / "05race.stn", test::PatternBytes(10));
  StoreRaceResult(engine, test::Dos(ws.sim / "05race.stn"));
  ASSERT_EQ(ui.ids(), (std::vector<Message>{Message::FileWriteFailed, Message::FileWriteFailed}));
  EXPECT_EQ(ui.notices[1].text, "05race.stn");
}

}  // namespace
}  // namespace stintor
