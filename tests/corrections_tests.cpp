// The corrections file: its lines, which driver a correction names, and the
// standings step that adds a race's corrections after its points.
#include <gtest/gtest.h>

#include "engine/build_config.h"
#include "engine/corrections.h"
#include "engine/scoring.h"
#include "engine/season_table.h"
#include "test_support.h"

namespace stintor {
namespace {

using Problems = std::vector<std::pair<Message, std::string>>;  // fault, "line:value"

Problems ProblemsOf(const std::vector<CorrectionProblem>& problems) {
  Problems out;
  for (const CorrectionProblem& p : problems) {
    out.emplace_back(p.fault, std::to_string(p.line) + ":" + p.value);
  }
  return out;
}

// Both expectations are checked for each case, so an empty one is a claim too: a line that makes a
// correction must bring no problem, and a refused line must make no correction.
struct LineCase {
  const char* text;  // one line of the file
  // The correction it makes ("race|driver|points|reason"), or empty.
  const char* correction;
  Problems problems;
};

// Looks at the first correction alone, which is enough for the one-line cases. The points go
// through a number and back to text, so "+10" in a line is expected as "10". An empty string
// stands for no correction, as in LineCase.
std::string Made(const SeasonCorrections& read) {
  if (read.corrections.empty()) return "";
  const Correction& c = read.corrections.front();
  return std::to_string(c.raceNumber) + "|" + c.driverName + "|" + std::to_string(c.points) + "|" +
         c.reason;
}

class CorrectionLines : public ::testing::TestWithParam<LineCase> {};

// A calendar of 12 races.
TEST_P(CorrectionLines, MakeACorrectionOrAreNamedWithTheirReason) {
  // With 12 races, a line for race 12 is taken while races 0 and 13 are refused.
  const SeasonCorrections read = ParseCorrections(GetParam().text, 12);
  // Holds for a text of nothing but blanks or a comment as well: the flag tells that there was a
  // file, not that it held a correction.
  EXPECT_TRUE(read.present);
  EXPECT_EQ(Made(read), GetParam().correction);
  EXPECT_EQ(ProblemsOf(read.problems), GetParam().problems);
}

// The cases sit on both sides of the limits: 999 points are taken, 0 and 1000 refused. A control
// character comes before the count of fields: the line with \x1b has too few bars, yet it is named
// for the character, with "line" as its place. The string after the byte order mark is split
// because a hex escape runs on over hex digits and would swallow the "1" of the race number.
INSTANTIATE_TEST_SUITE_P(
    Lines, CorrectionLines,
    ::testing::Values(
        LineCase{"03 | Ray Hale | -25 | rough driving at the restart\n",
                 "3|Ray Hale|-25|rough "
                 "driving at the restart",
                 {}},
        // Blanks and tabs around the fields go; the reason keeps its bars.
        LineCase{"\t12|  Al Unser Jr\t|+10|  appeal won | upheld \r\n",
                 "12|Al Unser Jr|10|appeal won | upheld",
                 {}},
        LineCase{"7|Ray Hale|999|most there is", "7|Ray Hale|999|most there is", {}},
        LineCase{"# race | driver | points | reason\n", "", {}}, LineCase{"   \n\n", "", {}},
        // A UTF-8 editor's byte order mark before the first line.
        LineCase{"\xEF\xBB\xBF"
                 "1|Ray Hale|5|late pit call",
                 "1|Ray Hale|5|late pit call",
                 {}},
        LineCase{"3 Ray Hale -25 rough driving", "", {{Message::CorrectionLineMalformed, "1:"}}},
        LineCase{"3|Ray Hale|-25", "", {{Message::CorrectionLineMalformed, "1:"}}},
        LineCase{"3|Ray Hale|-25|  ", "", {{Message::CorrectionLineMalformed, "1:"}}},
        LineCase{"3| |-25|no driver", "", {{Message::CorrectionLineMalformed, "1:"}}},
        // A control character is named with the field that holds it.
        LineCase{
            "3|Ray Hale|-25|rough\x0c driving", "", {{Message::CorrectionControlChar, "1:reason"}}},
        LineCase{
            "3|Ray\x01Hale|-25|rough driving", "", {{Message::CorrectionControlChar, "1:driver"}}},
        LineCase{
            "3|Ray Hale|-25\x7f|rough driving", "", {{Message::CorrectionControlChar, "1:points"}}},
        LineCase{"3\r|Ray Hale|-25|stray carriage return",
                 "",
                 {{Message::CorrectionControlChar, "1:race"}}},
        LineCase{"3|Ray Hale\x1b-25", "", {{Message::CorrectionControlChar, "1:line"}}},
        LineCase{"0|Ray Hale|-25|race 0", "", {{Message::CorrectionRaceUnknown, "1:0"}}},
        LineCase{
            "13|Ray Hale|-25|after the calendar", "", {{Message::CorrectionRaceUnknown, "1:13"}}},
        LineCase{"+3|Ray Hale|-25|signed race", "", {{Message::CorrectionRaceUnknown, "1:+3"}}},
        LineCase{"99999999999|Ray Hale|-25|huge race",
                 "",
                 {{Message::CorrectionRaceUnknown, "1:99999999999"}}},
        LineCase{"3|Ray Hale|0|nothing", "", {{Message::CorrectionPointsInvalid, "1:0"}}},
        LineCase{"3|Ray Hale|1000|too many", "", {{Message::CorrectionPointsInvalid, "1:1000"}}},
        LineCase{"3|Ray Hale|-2O|letter O", "", {{Message::CorrectionPointsInvalid, "1:-2O"}}},
        LineCase{"3|Ray Hale|- 5|blank in it", "", {{Message::CorrectionPointsInvalid, "1:- 5"}}},
        LineCase{"3|Ray Hale|2.5|fraction", "", {{Message::CorrectionPointsInvalid, "1:2.5"}}},
        // Longer than a result's name field: nobody's name.
        LineCase{"3|Raymond Hale of Halewood Jr|5|long",
                 "",
                 {{Message::CorrectionDriverUnknown, "1:Raymond Hale of Halewood Jr"}}}));

TEST(CorrectionsFile, ABadLineLeavesOutOnlyItselfAndIsNamedByItsNumber) {
  // The lines count from 1, with comments and blank lines included: 1 is the comment, 2 good, 3
  // has bad points, 4 is blank, 5 good, 6 one character over the length limit and 7 good without a
  // line feed. Three races make the last line's race number valid.
  const SeasonCorrections read = ParseCorrections(
      "# penalties\n1|Ray Hale|-5|jumped the start\n1|Ray Hale|-x|typo\n\n"
      "2|Al Unser|10|scoring error\n" +
          std::string(MaxCorrectionLineLength + 1, 'a') + "\n3|Bo Lee|+1|last line, no line feed",
      3);
  // Has to be an ASSERT: the checks below index the vector and must not run when it is shorter.
  ASSERT_EQ(read.corrections.size(), 3U);
  EXPECT_EQ(read.corrections[0].line, 2);
  EXPECT_EQ(read.corrections[1].line, 5);
  EXPECT_EQ(read.corrections[2].line, 7);
  // Bad points are quoted with their text, while the overlong line is named by its number alone.
  // The problems stand in the order of the lines.
  EXPECT_EQ(ProblemsOf(read.problems), (Problems{{Message::CorrectionPointsInvalid, "3:-x"},
                                                 {Message::CorrectionLineMalformed, "6:"}}));
}

TEST(CorrectionsFile, NoFileNoCorrectionsAndAFileTooLargeNone) {
  test::TempDir dir;
  SilentUi ui;
  Engine engine{StintorwConfig, ui};
  // Both reads below look in this directory: the first while it is empty, the second after
  // stintor.cor has been written to it.
  engine.paths.utilityDir = test::Dos(dir.path());
  EXPECT_FALSE(ReadCorrections(engine, 3).present);
  // Filled with well-formed lines until it is at most one line past the limit, so the size is the
  // one reason left to refuse the file.
  std::string large;
  while (large.size() <= MaxCorrectionsFileSize) large += "1|Ray Hale|-5|jumped the start\n";
  test::WriteText(dir.path() / "stintor.cor", large);
  const SeasonCorrections read = ReadCorrections(engine, 3);
  // A refused file still counts as present. That sets it apart from a missing one, which gives no
  // corrections either but is no problem.
  EXPECT_TRUE(read.present);
  EXPECT_TRUE(read.corrections.empty());
  EXPECT_EQ(ProblemsOf(read.problems), (Problems{{Message::CorrectionsUnread, "0:stintor.cor"}}));
  EXPECT_EQ(CorrectionNotice(read.problems[0]).text, "stintor.cor");
}

// Builds a race from names and points in the order given. Nothing is sorted here, so the callers
// list the drivers in points order themselves, and the list must fit the rows a race has room for.
RaceRows Rows(const std::vector<std::pair<std::string, int>>& drivers) {
  RaceRows race;
  for (const auto& [name, points] : drivers) {
    // The count is the next free index and, after the increment, the number of rows filled.
    RaceRow& row = race.rows[static_cast<std::size_t>(race.count++)];
    row.driverName = name;
    row.points = points;
  }
  return race;
}

// The way back from Rows, for comparing names, points and order in one go. The correction in a row
// is left out, so a test that cares about it checks the row itself.
std::vector<std::pair<std::string, int>> Points(const RaceRows& race) {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < race.count; ++i) {
    out.emplace_back(race.rows[i].driverName, race.rows[i].points);
  }
  return out;
}

TEST(ApplyCorrections, ExactNamesOfTheRaceOnlyThenPointsOrderAgain) {
  RaceRows race = Rows({{"Al Unser Jr", 180}, {"Al Unser", 170}, {"Ray Hale", 165}});
  // Each entry is line, race, driver, points, reason. Two of the drivers' names differ by their
  // ending alone, so a match by containment would hit the wrong row, or two rows at once.
  const std::vector<Correction> corrections = {
      {1, 4, "Al Unser", -20, "rough driving"},
      {2, 4, "Ray Hale", 5, "appeal"},
      {3, 5, "Al Unser Jr", -100, "another race"},
      {4, 4, "Unser", -10, "contained in two names"},
      {5, 4, "Al Unser Jr Jr", -10, "contains a name"},
      {6, 4, "Al Unser", -1, "second for him"},
  };
  const RaceCorrections applied = ApplyCorrections(race, 4, corrections);
  // Two corrections for the same driver add up: 170 - 20 - 1 = 149 drops him from second to last.
  // 165 + 5 = 170 moves the third driver up, and the first keeps 180.
  EXPECT_EQ(Points(race), (std::vector<std::pair<std::string, int>>{
                              {"Al Unser Jr", 180}, {"Ray Hale", 170}, {"Al Unser", 149}}));
  // The sum of the corrections travels with its row through the new sort: the rows are checked at
  // their new places, the last one with -20 - 1 = -21.
  EXPECT_EQ(race.rows[0].correction, 0);
  EXPECT_EQ(race.rows[1].correction, 5);
  EXPECT_EQ(race.rows[2].correction, -21);
  ASSERT_EQ(applied.applied.size(), 3U);
  EXPECT_EQ(applied.applied[2].line, 6);
  EXPECT_EQ(ProblemsOf(applied.unknown),
            (Problems{{Message::CorrectionDriverUnknown, "4:Unser"},
                      {Message::CorrectionDriverUnknown, "5:Al Unser Jr Jr"}}));
}

TEST(ApplyCorrections, EqualPointsAfterACorrectionKeepTheirOrder) {
  RaceRows race = Rows({{"A", 175}, {"B", 170}, {"C", 165}});
  // 175 - 5, 170 and 165 + 5 make three times 170. With nothing left to tell the rows apart, the
  // order before the corrections must stand.
  const std::vector<Correction> corrections = {{1, 1, "A", -5, "r"}, {2, 1, "C", 5, "r"}};
  ApplyCorrections(race, 1, corrections);
  EXPECT_EQ(Points(race),
            (std::vector<std::pair<std::string, int>>{{"A", 170}, {"B", 170}, {"C", 170}}));
}

// The standings step of race 02 with a corrections file beside its result.
class CorrectedStandings : public ::testing::Test {
 protected:
  // Sets by hand what scoring a race needs. The race number is there twice, as a number and as the
  // two-digit text that the names 02race.stn and 02stand.stn begin with.
  CorrectedStandings() {
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.race.raceNumber = 2;
    engine.race.raceNumberText = "02";
    // Makes race 3 a race still to come and race 9 an unknown one in the corrections files below.
    engine.race.raceCount = 3;
    engine.race.carCount = 40;
    engine.race.eventName = "Race Two";
    engine.race.trackName = "two";
    // Seven heading lines stand before the first driver's row.
    std::string result = "h1\nh2\nh3\nh4\nh5\nh6\nh7\n";
    const char* names[] = {"Al Unser Jr", "Al Unser", "Ray Hale"};
    for (int k = 0; k < 3; ++k) {
      result += test::ColumnsLine({{0, std::to_string(k + 1)},
                                   {3, std::to_string(k + 1)},
                                   {8, std::to_string(k + 11)},
                                   {13, names[k]},
                                   {40, "200"},
                                   {44, "0"}});
    }
    test::WriteText(dir.path() / "02race.stn", result);
  }
  // Reads the file afresh at each call, so it shows what scoring has left on disk.
  std::string Table() { return test::ReadText(dir.path() / "Stintor.pts"); }

  test::TempDir dir;
  // Declared before the engine, whose initializer takes it: members are built in the order of
  // their declaration.
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

TEST_F(CorrectedStandings, WithoutAFileTheTableIsTheRacesPoints) {
  ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  EXPECT_TRUE(ui.notices.empty());
  // The blank after the number is part of the check, so a longer number beginning with 180 would
  // fail. The empty list above shows that a missing corrections file is not announced.
  EXPECT_EQ(Table().substr(0, 4), "180 ");
}

TEST_F(CorrectedStandings, TheRacesCorrectionsGoIntoTheTableAndItsReport) {
  // One file serves the whole season. The lines for races 1 and 3 change nothing and bring no
  // notice while race 2 is scored, not even the one whose driver is not in this race.
  test::WriteText(dir.path() / "stintor.cor",
                  "2|Al Unser Jr|-30|rough driving\n1|Ray Hale|-50|race 1 is not scored here\n"
                  "2|Ray Hale|+20|scoring error\n3|Nobody|5|race 3 comes later\n");
  ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  EXPECT_TRUE(ui.notices.empty());
  // 180 - 30, 175, 165 + 20: the rows in their new points order.
  EXPECT_EQ(Table(),
            "185  13 Ray Hale                  200   0     1  0  0  1  1  3  3 \r\n"
            "175  12 Al Unser                  200   0     1  0  0  1  1  2  2 \r\n"
            "150  11 Al Unser Jr               200   0     1  1  1  1  1  1  1 \r\n");
  // The first row now belongs to the driver who finished third; his +20 moved up with him.
  EXPECT_EQ(engine.raceRows.rows[0].correction, 20);
  EXPECT_EQ(engine.raceRows.rows[2].correction, -30);
  const std::string report = test::ReadText(dir.path() / "02stand.stn");
  EXPECT_NE(report.find(" 1   13     Ray Hale                     185"), std::string::npos)
      << report;
}

TEST_F(CorrectedStandings, WhatIsLeftOutIsShownTheFirstFewAndHowManyMore) {
  test::WriteText(dir.path() / "stintor.cor",
                  "2|Al Unser|-5|good line\n2|Unser|-5|contained\nbad\n2|Al Unser|0|zero\n"
                  "9|Al Unser|5|no race 9\nbad again\n");
  ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  // The notices follow the line numbers, although an unknown driver is found when the corrections
  // are applied and the other two faults when the file is parsed.
  EXPECT_EQ(ui.ids(), (std::vector<Message>{
                          Message::CorrectionDriverUnknown, Message::CorrectionLineMalformed,
                          Message::CorrectionPointsInvalid, Message::CorrectionsNotShown}));
  // In a notice about a line the text is the line's number and the detail its value. In the
  // closing notice the text is how many were not shown: 5 - 3 = 2.
  EXPECT_EQ(ui.notices[0].text, "2");
  EXPECT_EQ(ui.notices[0].detail, "Unser");
  EXPECT_EQ(ui.notices[3].text, "2");
  // The good line still counts: 175 - 5 = 170. The line end before it ties the number to the start
  // of a row.
  EXPECT_NE(Table().find("\r\n170  12 Al Unser   "), std::string::npos) << Table();
}

}  // namespace
}  // namespace stintor
