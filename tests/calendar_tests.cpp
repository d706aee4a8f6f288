// The calendar read as lines and a race line read by its columns, without a
// start; what a start makes of them (its messages, the track and the race
// files) is held by startup_tests.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/settings.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

// Line 1 says how many races follow the heading; lines past them are not
// read. A line keeps its line feed, not the carriage return before it; the
// last line needs none.
TEST(CalendarLines, AsFarAsLineOneSays) {
  const struct {
    const char* what;
    std::string text;
    std::int32_t raceCount;
    std::vector<std::string> lines;
    bool complete;
  } cases[] = {
      {"three races and a line after them",
       "3\nheading\nr1\nr2\nr3\nnot read\n",
       3,
       {"3\n", "heading\n", "r1\n", "r2\n", "r3\n"},
       true},
      {"a race short", "3\nheading\nr1\nr2\n", 3, {"3\n", "heading\n", "r1\n", "r2\n"}, false},
      {"no races", "0\nheading\n", 0, {"0\n", "heading\n"}, true},
      {"no heading", "0\n", 0, {"0\n"}, false},
      {"no number", "races\nheading\nr1\n", 0, {"races\n", "heading\n"}, true},
      {"carriage returns", "1\r\nheading\r\nr1", 1, {"1\n", "heading\n", "r1"}, true},
      {"empty", "", 0, {""}, false},
  };
  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  engine.paths.utilityDir = test::Dos(dir.path());
  EXPECT_FALSE(ReadCalendarLines(engine)) << "no calendar";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteText(dir.path() / "stintor.cal", c.text);
    const std::optional<CalendarLines> read = ReadCalendarLines(engine);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->raceCount, c.raceCount);
    EXPECT_EQ(read->lines, c.lines);
    EXPECT_EQ(read->complete, c.complete);
  }
  EXPECT_TRUE(ui.notices.empty());
}

// The weather's figures are the calendar's times ten, held within their
// 32 bits (a figure that long runs on into the next column); a sign is read.
TEST(CalendarRaceLine, FiguresTimesTenWithinTheirRange) {
  const struct {
    const char* temperature;
    const char* windSpeed;  // none when empty
    std::int32_t temperatureTen;
    std::int32_t windSpeedTen;
  } cases[] = {
      {"-5", "+3", -50, 30},
      {"300000000", "", std::numeric_limits<std::int32_t>::max(), 0},
      {"-300000000", "", std::numeric_limits<std::int32_t>::min(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.temperature);
    std::vector<std::pair<std::size_t, std::string>> fields = {
        {4, "Event"}, {25, "daytona"}, {37, "3"}, {65, c.temperature}, {77, "N"}};
    if (*c.windSpeed != '\0') fields.emplace_back(71, c.windSpeed);
    const CalendarEntry entry = ParseRaceLine(test::ColumnsLine(fields));
    EXPECT_EQ(entry.temperature, c.temperatureTen);
    EXPECT_EQ(entry.windSpeed, c.windSpeedTen);
    EXPECT_EQ(entry.windDirection, 64) << "the line feed ends the wind's text";
  }
}

// A race read from another race's line takes its fields and keeps its own
// number; the season's race count is the calendar's, not the line's.
TEST(CalendarRaceLine, ARaceTakesTheLinesFieldsAndKeepsItsNumber) {
  test::RaceLine line;
  line.eventName = "Red Mesa 200";
  line.trackName = "redmesa";
  line.carCount = 28;
  line.aiStrength = 91;
  line.realStrength = 77;
  line.raceType = 2;
  line.temperature = 24;
  line.windSpeed = 9;
  line.windDirection = "SW";
  const CalendarEntry entry = ParseRaceLine(test::CalendarLine(4, line));
  EXPECT_EQ(entry.trackProblem, TrackProblem::None);

  const CurrentRace race = CalendarRace(100, entry);
  EXPECT_EQ(race.raceNumber, 100);
  EXPECT_EQ(race.raceNumberText, "100");
  EXPECT_EQ(race.eventName, "Red Mesa 200");
  EXPECT_EQ(race.trackName, "redmesa");
  EXPECT_EQ(race.carCount, 28);
  EXPECT_EQ(race.aiStrength, 91);
  EXPECT_EQ(race.realStrength, 77);
  EXPECT_EQ(race.raceType, 2);
  EXPECT_EQ(race.temperature, 240);
  EXPECT_EQ(race.windSpeed, 90);
  EXPECT_EQ(race.windDirection, 160);

  CurrentRace running;
  running.raceNumber = 7;
  running.raceNumberText = "07";
  running.raceCount = 36;
  TakeRaceFields(running, entry);
  EXPECT_EQ(running.raceNumber, 7);
  EXPECT_EQ(running.raceNumberText, "07");
  EXPECT_EQ(running.raceCount, 36);
  EXPECT_EQ(running.eventName, "Red Mesa 200");
  EXPECT_EQ(running.windDirection, 160);
}

// Race type 0 needs the real qualifying list alone; the start ends once
// every check is made, with the settings file closed.
TEST(CurrentRace, RaceTypeZeroNeedsTheRealQualifyingList) {
  test::TempDir dir;
  test::Workspace ws(dir.path());
  ws.WriteSim();
  ws.WriteTrack("daytona");
  ws.WriteCalendar({test::RaceLine{}});
  ws.WriteRaceFolder(1, {});
  ws.WriteSettings("stinta.ini", 1, ws.StartFileDos());
  fs::remove(ws.RaceFolder(1) / "01qual.txt");
  fs::current_path(ws.util);
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
  ASSERT_EQ(OpenWorkspace(engine), StartupStatus::Ok);
  EXPECT_EQ(LoadCurrentRace(engine), StartupStatus::RaceFilesMissing);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::RealQualMissing});
  EXPECT_EQ(ui.notices[0].text, RaceFilePath(engine, 1, "qual.txt"));
  EXPECT_FALSE(engine.settingsFile.IsOpen());
  EXPECT_EQ(engine.race.raceNumberText, "01");
}

}  // namespace
}  // namespace stintor
