/*
 * Drives OpenWorkspace and LoadCurrentRace over a temporary sim and utility folder and checks what
 * they read, store, refuse and say. Opening finds or asks for the sim's start file and leaves the
 * settings file open; loading then reads the current race's calendar line, looks for the files its
 * type needs and closes the settings file. The tests steer this through the files on disk and the
 * scripted answers of the recording front end. The notices it collects are turned into message box
 * texts, so the wording is checked along with the decision. The second fixture builds on the first
 * but starts with stored settings and no calendar.
 */
#include <gtest/gtest.h>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"
#include "test_support.h"
#include "win/win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using test::RaceLine;

class Startup : public ::testing::Test {
 protected:
  Startup() : ws(dir.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    // A season's folder: a first start asks for the sim only where a
    // calendar is.
    ws.WriteCalendar({RaceLine{}});
    // Open() is given no folder, so the working directory tells the engine where the utility
    // folder is and must be set before the first call.
    fs::current_path(ws.util);
  }

  StartupStatus Open() { return OpenWorkspace(engine); }
  // Loads only after a good open, so a failed open's status and notices are not mixed with those
  // of a load.
  StartupStatus OpenAndLoad() {
    const StartupStatus status = OpenWorkspace(engine);
    return status == StartupStatus::Ok ? LoadCurrentRace(engine) : status;
  }
  std::vector<std::uint8_t> Settings() { return test::ReadBytes(ws.util / "stinta.ini"); }
  // Throws if fewer notices were given, so a missing message fails the test at this call.
  std::string BoxText(std::size_t i) { return win::EngineMessageBox(build, ui.notices.at(i)).text; }

  test::TempDir dir;
  test::Workspace ws;
  test::RecordingUi ui;
  // The engine's configuration is taken from the same build that words the boxes. It has to stay
  // above config, which is bound to a part of it, and config above engine.
  const win::WindowBuild& build = win::StintorwWindowBuild;
  const BuildConfig& config = build.engine;
  Engine engine{config, ui};
};

TEST_F(Startup, FirstStartStoresTheChosenStartFile) {
  // A chosen path of any case is stored lower-cased.
  const std::string chosen = ws.StartFileDos();
  ui.startFileAnswers = {chosen};
  ASSERT_EQ(Open(), StartupStatus::Ok);
  const std::string lower = host::ToLower(chosen);
  // The file's layout: the race number plus its offset, a flag of 1, the path's length in one
  // byte, then the path with no closing zero.
  std::vector<std::uint8_t> expected{1 + RaceNumberOffset, 1,
                                     static_cast<std::uint8_t>(lower.size())};
  expected.insert(expected.end(), lower.begin(), lower.end());
  EXPECT_EQ(Settings(), expected);
  EXPECT_EQ(engine.race.raceNumber, 1);
  EXPECT_EQ(engine.paths.simStartName, "nascar.exe");
  EXPECT_EQ(engine.paths.simDir, host::ToLower(test::Dos(ws.sim)) + "\\");
  EXPECT_EQ(engine.paths.carSetList, engine.paths.simDir + "cars\\bgn1999.lst");
  EXPECT_EQ(engine.paths.simEntryList, engine.paths.simDir + "cars\\stintor.lst");
  // A successful open leaves the file open; it is LoadCurrentRace that closes it.
  EXPECT_TRUE(engine.settingsFile.IsOpen());
}

TEST_F(Startup, FirstStartCancelledThenCancelLeavesNoSettingsFile) {
  // No answers are scripted, so the file dialog counts as cancelled and the retry question as
  // declined.
  EXPECT_EQ(Open(), StartupStatus::Failed);
  EXPECT_FALSE(fs::exists(ws.util / "stinta.ini"));
  ASSERT_EQ(ui.notices.size(), 1U);
  EXPECT_EQ(ui.notices[0].id, Message::StartFileNotFound);
  EXPECT_EQ(win::EngineMessageBox(build, ui.notices[0]).buttons, win::BoxButtons::RetryCancel);
  // The candidate is empty, which the box shows as a single blank between the quotes.
  EXPECT_EQ(BoxText(0), "' ' file \nwas not found in your system !");
}

// A folder without a season (a new player's home folder, or the folder
// above the utility folder): the missing calendar is named before the sim
// is asked for, and nothing is left behind.
TEST_F(Startup, FirstStartWithoutACalendarNamesItBeforeAskingForTheSim) {
  fs::remove(ws.util / "stintor.cal");
  ui.startFileAnswers = {ws.StartFileDos()};
  EXPECT_EQ(Open(), StartupStatus::Failed);
  // An answer lies ready above, so zero questions means that the calendar was looked for first.
  EXPECT_EQ(ui.startFileQuestions, 0);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::CalendarMissing});
  // The first 57 characters are the first line with its line feed; the rest of the text is left
  // unchecked.
  EXPECT_EQ(BoxText(0).substr(0, 57), "'stintor.cal' file was not found in the util directory !\n");
  EXPECT_FALSE(fs::exists(ws.util / "stinta.ini"));
  EXPECT_FALSE(engine.settingsFile.IsOpen());
}

TEST_F(Startup, RetryAsksAgainAndTheEmptyCandidateNeverPasses) {
  ui.retryAnswers = {true, true};
  ui.startFileAnswers = {};  // cancelled twice: the candidate stays empty
  EXPECT_EQ(Open(), StartupStatus::Failed);
  // One question at first and one for each of the two retries. The third failure finds no retry
  // answer left and ends the start.
  EXPECT_EQ(ui.startFileQuestions, 3);
  EXPECT_EQ(ui.notices.size(), 3U);
}

TEST_F(Startup, CancelledDialogKeepsTheEarlierCandidate) {
  ui.startFileAnswers = {test::Dos(ws.sim / "wrong.exe")};
  // After the retry no dialog answer is left, so the second question is cancelled and the second
  // notice names the first path again, lower-cased.
  ui.retryAnswers = {true};
  EXPECT_EQ(Open(), StartupStatus::Failed);
  ASSERT_EQ(ui.notices.size(), 2U);
  EXPECT_EQ(ui.notices[1].text, host::ToLower(test::Dos(ws.sim / "wrong.exe")));
}

TEST_F(Startup, PathLongerThanTheFileCanHoldIsRefused) {
  // The path has 3 + 260 = 263 characters, more than one length byte can record. It is refused for
  // its length although no such file exists either.
  ui.startFileAnswers = {"z:\\" + std::string(260, 'a')};
  EXPECT_EQ(Open(), StartupStatus::Failed);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::StartFileTooLong});
  EXPECT_FALSE(fs::exists(ws.util / "stinta.ini"));
}

TEST_F(Startup, StartFilePathOfExactly255CharactersIsStored) {
  // A start file whose DOS path is 255 characters: z:\ and the host path.
  const std::string prefix = test::Dos(ws.sim) + "\\";
  // The name fills what the prefix leaves: with a prefix of 60 characters there are 191 n's, and
  // 60 + 191 + 4 = 255.
  const std::string name = std::string(255 - prefix.size() - 4, 'n') + ".exe";
  ASSERT_LT(name.size(), 256U);
  test::WriteText(ws.sim / name, "#!/bin/sh\n");
  ui.startFileAnswers = {prefix + name};
  ASSERT_EQ(Open(), StartupStatus::Ok);
  const std::vector<std::uint8_t> settings = Settings();
  // Three bytes stand before the path, so the file has 258.
  ASSERT_EQ(settings.size(), 3U + 255U);
  EXPECT_EQ(settings[2], 255);
  // The first engine still has the file open; closing it lets the second one read it as a fresh
  // start would.
  engine.settingsFile.Close();

  Engine again{config, ui};
  ASSERT_EQ(OpenWorkspace(again), StartupStatus::Ok);
  EXPECT_EQ(again.paths.simStartFile, host::ToLower(prefix + name));
  EXPECT_EQ(again.paths.simStartName, host::ToLower(name));
}

TEST_F(Startup, StoredPathOfTenCharactersReadsBack) {
  // Stored path of exactly 10 characters: byte 2 is 10.
  fs::create_directories(ws.util / "s");
  // The path is 5 characters of folder and 5 of file name. A length of 10 is also the code of a
  // line feed, so a reader that took the file for text would go wrong on it.
  ws.WriteSettings("stinta.ini", 4, "z:\\s\\a.exe");
  EXPECT_EQ(Settings()[2], 10);
  EXPECT_EQ(Open(), StartupStatus::Failed);  // no car set in z:\s, but the path was read
  EXPECT_EQ(engine.paths.simStartFile, "z:\\s\\a.exe");
  EXPECT_EQ(engine.paths.simDir, "z:\\s\\");
  EXPECT_EQ(engine.race.raceNumber, 4);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::CarSetMissing});
  EXPECT_TRUE(fs::exists(ws.util / "stinta.ini"));  // kept
}

TEST_F(Startup, UpperCaseStartFileIsUsedLowerCased) {
  ws.WriteSettings("stinta.ini", 1, "C:\\Nascar99\\NASCAR.EXE");
  // The status does not matter here: the stored path is lower-cased and split whether or not a sim
  // is found there.
  Open();
  EXPECT_EQ(engine.paths.simStartFile, "c:\\nascar99\\nascar.exe");
  EXPECT_EQ(engine.paths.simStartName, "nascar.exe");
  EXPECT_EQ(engine.paths.simDir, "c:\\nascar99\\");
}

TEST_F(Startup, StoredLengthPastTheBytesGivesTheShorterPath) {
  // The length byte says 200 but only four bytes follow, so the path ends where the file does.
  test::WriteBytes(ws.util / "stinta.ini", {1 + RaceNumberOffset, 1, 200, 'z', ':', '\\', 'q'});
  Open();
  EXPECT_EQ(engine.paths.simStartFile, "z:\\q");
}

TEST_F(Startup, DamagedSettingsFileIsDeleted) {
  // The race number, the flag and the length take three bytes, so these sizes are too short to
  // decode; three bytes are the least that do.
  for (std::size_t size : {0U, 1U, 2U}) {
    test::WriteBytes(ws.util / "stinta.ini", std::vector<std::uint8_t>(size, 7));
    ui.notices.clear();
    EXPECT_EQ(Open(), StartupStatus::Failed) << size;
    EXPECT_EQ(ui.ids(), std::vector<Message>{Message::SettingsDamaged});
    EXPECT_FALSE(fs::exists(ws.util / "stinta.ini")) << size;
  }
  // The notices are cleared at the start of each pass, so this is the one from the last size.
  EXPECT_EQ(BoxText(0),
            "'stinta.ini' file is probably damaged !!!\n"
            "The util will try to delete this file, but if it'll be\n"
            "unsuccesful, please delete it by yourself !!!\n");
  EXPECT_EQ(win::EngineMessageBox(win::StintorbWindowBuild, ui.notices[0]).text.substr(0, 13),
            "'stintor.ini'");
}

TEST_F(Startup, UnopenableSettingsFileIsNamedWithTheReason) {
  // Made by hand, so only the wording is tested: the second field is the file and the third the
  // reason shown in brackets.
  const Notice notice{Message::SettingsUnopenable, "stinta.ini", "Permission denied"};
  EXPECT_EQ(win::EngineMessageBox(build, notice).text,
            "The following file can't be opened for reading and writing:\n  'stinta.ini'\n"
            "(Permission denied)\n"
            "Nothing was changed: make the file readable and writable\n"
            "for your user, then start the util again !");
  EXPECT_EQ(win::EngineMessageBox(build, notice).icon, win::BoxIcon::Error);
}

TEST_F(Startup, MissingCarSetAndEntryList) {
  ws.WriteSettings("stinta.ini", 1, ws.StartFileDos());
  fs::remove(ws.cars() / "stintor.lst");
  EXPECT_EQ(Open(), StartupStatus::Failed);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::EntryListMissing});
  // Now both lists are gone and only the car set is named, so it is checked first and its absence
  // ends the start.
  fs::remove(ws.cars() / "bgn1999.lst");
  ui.notices.clear();
  EXPECT_EQ(Open(), StartupStatus::Failed);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::CarSetMissing});
  EXPECT_EQ(BoxText(0),
            "You must use Varnel's 1999 BGN original carset\n"
            "as the base for building updated carsets for this util !\n"
            "Exit, copy the carset to Nascar99 CARS directory\nand start the util again !");
  // A missing sim file does not cost the stored settings, unlike a damaged settings file, which is
  // deleted.
  EXPECT_TRUE(fs::exists(ws.util / "stinta.ini"));
}

TEST_F(Startup, UpperCaseSimFoldersAreFound) {
  // The engine keeps the sim's paths in lower case, so on a host where case counts these folders
  // are found only if the lookup ignores it.
  fs::rename(ws.cars(), ws.sim / "CARS");
  fs::rename(ws.tracks(), ws.sim / "TRACKS");
  ws.WriteCalendar({RaceLine{}});
  ws.WriteRaceFolder(1, {});
  ws.WriteSettings("stinta.ini", 1, ws.StartFileDos());
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Ok) << ui.events.size();
}

TEST_F(Startup, AdvanceRaceNumberChangesByteZeroOnly) {
  ws.WriteSettings("stinta.ini", 5, ws.StartFileDos());
  ASSERT_EQ(Open(), StartupStatus::Ok);
  // Closed before the patch, as it is once a race has been loaded; AdvanceRaceNumber does not need
  // it open.
  engine.settingsFile.Close();
  const auto before = Settings();
  ASSERT_TRUE(AdvanceRaceNumber(engine));
  auto after = Settings();
  EXPECT_EQ(after[0], 6 + RaceNumberOffset);
  // With the old byte 0 put back, one comparison covers all the other bytes and the length.
  after[0] = before[0];
  EXPECT_EQ(after, before);
}

TEST(PathOperations, RaceFilePathAndSplit) {
  test::RecordingUi ui;
  Engine engine(StintorwConfig, ui);
  engine.paths.utilityDir = "Z:\\Games\\Util";
  // The number, padded to two digits, goes into both the folder and the file name. Longer numbers
  // are not cut, so 100 stays 100.
  EXPECT_EQ(RaceFilePath(engine, 12, "qual.txt"), "z:\\games\\util\\races\\12\\12qual.txt");
  EXPECT_EQ(RaceFilePath(engine, 5, "grid.txt"), "z:\\games\\util\\races\\05\\05grid.txt");
  EXPECT_EQ(RaceNumberText(7), "07");
  EXPECT_EQ(RaceNumberText(100), "100");
  // Gives the index after the last backslash: it is at 4 here, so the name starts at 5. Without a
  // backslash the result is 0 and the whole text is the name.
  EXPECT_EQ(AfterLastBackslash("c:\\a\\b.exe"), 5U);
  EXPECT_EQ(AfterLastBackslash("b.exe"), 0U);
  // The folder already ends in a backslash, and no second one is added.
  EXPECT_EQ(JoinPath("c:\\", "x"), "c:\\x");
}

// ---- Calendar and current race ----

class Calendar : public Startup {
 protected:
  Calendar() {
    // Each case writes its own calendar, or none.
    fs::remove(ws.util / "stintor.cal");
    // With settings stored, the cases here skip the first start's question for the sim.
    ws.WriteSettings("stinta.ini", 1, ws.StartFileDos());
    ws.WriteRaceFolder(1, {});
  }
  void WriteCalendarLines(int n, const std::vector<std::string>& raceLines) {
    std::string text = std::to_string(n) + "\nheading\n";
    for (const auto& l : raceLines) text += l + "\n";
    test::WriteText(ws.util / "stintor.cal", text);
  }
};

TEST_F(Calendar, ReadsTheRaceLine) {
  RaceLine r;
  r.eventName = "ABCDEFGHIJKLMNOPQRST";  // 20 characters right up to the track column
  r.trackName = "daytona";
  r.carCount = 30;
  r.aiStrength = 97;
  r.realStrength = 85;
  r.raceType = 3;
  r.temperature = 21;
  r.windSpeed = 12;
  r.windDirection = "SW";
  ws.WriteCalendar({r});
  ASSERT_EQ(OpenAndLoad(), StartupStatus::Ok);
  const CurrentRace& race = engine.race;
  EXPECT_EQ(race.raceCount, 1);
  EXPECT_EQ(race.eventName, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(race.trackName, "daytona");
  EXPECT_EQ(race.carCount, 30);
  EXPECT_EQ(race.aiStrength, 97);
  EXPECT_EQ(race.realStrength, 85);
  EXPECT_EQ(race.raceType, 3);
  // Temperature and wind speed are kept in tenths, so 21 becomes 210 and 12 becomes 120. The wind
  // direction becomes a code, 160 for SW.
  EXPECT_EQ(race.temperature, 210);
  EXPECT_EQ(race.windSpeed, 120);
  EXPECT_EQ(race.windDirection, 160);
  EXPECT_EQ(race.raceNumberText, "01");
  EXPECT_FALSE(engine.settingsFile.IsOpen());
  EXPECT_TRUE(ui.notices.empty());
}

TEST_F(Calendar, RaceCountAgainstLines) {
  // Line 1 says 10: eleven further lines are enough, ten are not.
  std::vector<std::string> lines(10, test::CalendarLine(1, RaceLine{}));
  test::WriteText(
      ws.util / "stintor.cal", "10\nheading\n" + [&] {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
      }());
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Ok);
  test::WriteText(
      ws.util / "stintor.cal", "10\nheading\n" + std::string() + [&] {
        std::string s;
        for (std::size_t i = 0; i < 9; ++i) s += lines[i] + "\n";
        return s;
      }());
  ui.notices.clear();
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Failed);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::NotEnoughRaces});
}

TEST_F(Calendar, ALineIsReadInPiecesOf249Characters) {
  ws.WriteSettings("stinta.ini", 2, ws.StartFileDos());
  ws.WriteRaceFolder(2, {});
  RaceLine second;
  second.eventName = "Second";
  RaceLine piece;
  piece.eventName = "Piece";
  struct Case {
    std::size_t firstLineLength;  // race 1's line, padded with blanks
    std::string after;            // what follows on the same line
    StartupStatus status;
    const char* eventName;
  };
  // Race 2 is looked for each time. A first line of 248 characters and its feed fit in one piece,
  // so Second is race 2. In the last case the rest of the same line becomes race 2 and pushes
  // Second down to third place.
  const Case cases[] = {
      {248, "", StartupStatus::Ok, "Second"},
      // With the line feed the line is 250 characters: the feed alone is the
      // next line, and race 2 finds no data.
      {249, "", StartupStatus::Failed, ""},
      // What stands from column 249 on is the next line: race 2.
      {249, test::CalendarLine(2, piece), StartupStatus::Ok, "Piece"},
  };
  for (const Case& c : cases) {
    std::string first = test::CalendarLine(1, RaceLine{});
    first.resize(c.firstLineLength, ' ');
    WriteCalendarLines(2, {first + c.after, test::CalendarLine(2, second)});
    ui.notices.clear();
    // Cleared so that the event name of the case before cannot satisfy this one's check.
    engine.race = {};
    EXPECT_EQ(OpenAndLoad(), c.status) << c.firstLineLength << c.after;
    EXPECT_EQ(engine.race.eventName, c.eventName) << c.firstLineLength << c.after;
  }
  EXPECT_EQ(ui.ids(), std::vector<Message>{}) << "the last case";
}

TEST_F(Calendar, SeasonOverAfterTheLastRace) {
  ws.WriteCalendar({RaceLine{}, RaceLine{}});
  ws.WriteRaceFolder(2, {});
  ws.WriteSettings("stinta.ini", 2, ws.StartFileDos());
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Ok);
  // Race 3 of a calendar of two: being past the count is reported as the season's end, not as
  // missing race data.
  ws.WriteSettings("stinta.ini", 3, ws.StartFileDos());
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Failed);
  ASSERT_EQ(ui.ids(), std::vector<Message>{Message::SeasonOver});
  const win::BoxText box = win::EngineMessageBox(build, ui.notices[0]);
  EXPECT_EQ(box.caption, "Warning !");
  EXPECT_EQ(box.icon, win::BoxIcon::Warning);
  EXPECT_EQ(
      box.text,
      "Your season is over !!!\nPress any key, delete 'stinta.ini' file and start new season !\n");
  EXPECT_EQ(
      win::EngineMessageBox(win::StintorbWindowBuild, ui.notices[0]).text,
      "Your season is over !!!\nPress any key, delete 'stintor,ini' file and start new season !\n");
}

// A double blank ends the event name, so xyz is dropped while the single blank inside Daytona 300
// stays. A track name of nine characters is already too long, and one that points out of the
// tracks folder is answered like an unknown one.
TEST_F(Calendar, EventAndTrackColumns) {
  struct Case {
    std::string line;
    Message expected;  // FileWriteFailed stands for "accepted"
    std::string event;
  } cases[] = {
      {"1   Daytona 300  xyz     daytona     3", Message::FileWriteFailed, "Daytona 300"},
      {"1   Event                daytonaxy   3", Message::UnknownTrack, ""},  // 9 + 1 blank
      {"1   Event                daytonaxyz  3", Message::UnknownTrack, ""},  // 10 characters
      {"1   Event                dayt", Message::NoRaceData, ""},             // ends in the column
      {"1   Event", Message::NoRaceData, ""},
      {"1   Event                nowhere     3", Message::TrackNotFound, ""},
      {"1   Event                ..\\x       3", Message::TrackNotFound, ""},
  };
  for (const Case& c : cases) {
    WriteCalendarLines(1, {c.line});
    ui.notices.clear();
    const StartupStatus status = OpenAndLoad();
    if (c.expected == Message::FileWriteFailed) {
      EXPECT_EQ(status, StartupStatus::Ok) << c.line;
      EXPECT_EQ(engine.race.eventName, c.event);
    } else {
      EXPECT_EQ(status, StartupStatus::Failed) << c.line;
      EXPECT_EQ(ui.ids(), std::vector<Message>{c.expected}) << c.line;
    }
  }
}

TEST_F(Calendar, TrackNameKeepsItsCaseForDisplay) {
  fs::rename(ws.tracks() / "daytona", ws.tracks() / "DayTona");
  fs::rename(ws.tracks() / "DayTona" / "daytona.dat", ws.tracks() / "DayTona" / "DAYTONA.DAT");
  RaceLine r;
  r.trackName = "DayTona";
  ws.WriteCalendar({r});
  ASSERT_EQ(OpenAndLoad(), StartupStatus::Ok);
  EXPECT_EQ(engine.race.trackName, "DayTona");
  // The paths use the lower-cased name while race.trackName keeps the calendar's spelling, and the
  // renamed folder and file must still be found through them.
  EXPECT_EQ(engine.paths.trackDir, engine.paths.simDir + "tracks\\daytona\\");
  EXPECT_EQ(engine.paths.trackFile, engine.paths.trackDir + "daytona.dat");
}

TEST_F(Calendar, WindDirections) {
  // The codes run counter-clockwise from E in steps of 32, a full circle being 256: NW is the
  // third step, 3 * 32 = 96. A trailing blank does no harm, NNW counts as N, and text that names
  // no direction gives 0, the same as E.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"E", 0},   {"NE", 32},  {"N", 64},    {"NW", 96}, {"W", 128}, {"SW", 160},
               {"S", 192}, {"SE", 224}, {"SE ", 224}, {"X", 0},   {"", 0},    {"NNW", 64}};
  for (const Case& c : cases) EXPECT_EQ(WindDirectionCode(c.text), c.value) << c.text;

  // Read from column 77 to the line end.
  RaceLine r;
  r.windDirection = "SE";
  ws.WriteCalendar({r});
  ASSERT_EQ(OpenAndLoad(), StartupStatus::Ok);
  EXPECT_EQ(engine.race.windDirection, 224);
}

TEST_F(Calendar, BlankNumberColumnTakesTheNextNumber) {
  std::string line = test::CalendarLine(1, RaceLine{});
  // Blanks are skipped when a number is read, so the empty car count takes the 95 from the column
  // after it instead of giving 0 or an error.
  line.replace(37, 6, "      ");  // car count left blank up to the next column
  WriteCalendarLines(1, {line});
  ASSERT_EQ(OpenAndLoad(), StartupStatus::Ok);
  EXPECT_EQ(engine.race.carCount, 95);
}

TEST_F(Calendar, RaceFilesOfTheRaceType) {
  RaceLine r;
  r.raceType = 1;
  ws.WriteCalendar({r});
  // Type 1 needs both the grid and the qualifying file. Both are named in one pass, so the check
  // does not stop at the first one missing.
  fs::remove(ws.RaceFolder(1) / "01qual.txt");
  EXPECT_EQ(OpenAndLoad(), StartupStatus::RaceFilesMissing);
  EXPECT_EQ(ui.ids(), (std::vector<Message>{Message::RealGridMissing, Message::RealQualMissing}));
  EXPECT_EQ(ui.notices[1].text, RaceFilePath(engine, 1, "qual.txt"));
  EXPECT_EQ(BoxText(0), "The following file is missing, but is necessary to run the race:\n  '" +
                            RaceFilePath(engine, 1, "grid.txt") +
                            "'\nExit and make sure that this file is present\n in the RACES/#RACE "
                            "directory !");
  // The settings file is closed on this way out too, not only after a good load.
  EXPECT_FALSE(engine.settingsFile.IsOpen());

  r.raceType = 2;
  ws.WriteCalendar({r});
  ui.notices.clear();
  EXPECT_EQ(OpenAndLoad(), StartupStatus::RaceFilesMissing);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::PointsTableMissing});

  // In the same folder type 3 asks for none of these files, where type 2 wanted the points table.
  r.raceType = 3;
  ws.WriteCalendar({r});
  ui.notices.clear();
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Ok);
  EXPECT_TRUE(ui.notices.empty());
}

TEST_F(Calendar, MissingCalendar) {
  // Settings are stored here, so this is not a first start, yet the missing calendar gets the same
  // message and the settings file is closed again.
  EXPECT_EQ(OpenAndLoad(), StartupStatus::Failed);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::CalendarMissing});
  EXPECT_FALSE(engine.settingsFile.IsOpen());
}

TEST_F(Calendar, RaceSevenNamesItsFiles) {
  // Seven lines are the fewest that hold race 7.
  std::vector<RaceLine> races(7);
  ws.WriteCalendar(races);
  ws.WriteRaceFolder(7, {});
  ws.WriteSettings("stinta.ini", 7, ws.StartFileDos());
  ASSERT_EQ(OpenAndLoad(), StartupStatus::Ok);
  EXPECT_EQ(engine.race.raceNumberText, "07");
  EXPECT_EQ(engine.paths.realQualFile,
            host::ToLower(engine.paths.utilityDir) + "\\races\\07\\07qual.txt");
}

}  // namespace
}  // namespace stintor
