/*
 * Checks the scoring of a race at three depths: the points rule on lines held in memory, the rows
 * read from a stored result text, and the files a whole race weekend leaves behind. The fixture
 * writes a result text into its own temporary directory, points an engine at that directory and
 * runs the scoring, after which the tests read the rows from the engine, the notices from the
 * recording interface or the files from disk. The stored file name must carry the race number set
 * in the engine, or the scoring reports the result as missing. Rows are compared in their final
 * order, so a change in sorting or tie handling fails a test just as a wrong sum does.
 */
#include <gtest/gtest.h>

#include "engine/build_config.h"
#include "engine/scoring.h"
#include "test_support.h"
#include "win/win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

// One result line as it will stand in the text. The two positions are strings so that a case can
// hold a finish that is no number, such as "DQ".
struct ResultLine {
  std::string pos;
  std::string start;
  int car;
  std::string name;
  int laps;
  int led;
};
std::string Line(const ResultLine& r) {
  // The numbers are the starting columns of the fields. Laps start at 40 and laps led at 44, so a
  // laps value of four digits would touch the next field.
  return test::ColumnsLine({{0, r.pos},
                            {3, r.start},
                            {8, std::to_string(r.car)},
                            {13, r.name},
                            {40, std::to_string(r.laps)},
                            {44, std::to_string(r.led)}});
}

// The stored heading, blank lines among the seven headings, then the lines.
std::string StoredRace(const std::vector<ResultLine>& lines) {
  // The race number in this heading is fixed. TwoRacesToTheStandings stores the same heading in
  // 06race.stn and still expects "Race No 06" in the standings, which shows that the number is
  // taken from the engine.
  std::string text = "\t\t\tRace results:\n\n\t\tRace No 05 at daytona\n\nheading 3\nheading 4\n\n";
  text += "heading 5\nheading 6\nheading 7\n\n";
  for (const ResultLine& r : lines) text += Line(r);
  return text;
}

class Scoring : public ::testing::Test {
 protected:
  // Forty cars let every line of the small cases through; tests about the car count set their own
  // value.
  Scoring() {
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.race.raceNumberText = "05";
    engine.race.carCount = 40;
  }
  // The file name repeats the "05" from the constructor. A test that changes raceNumberText has to
  // write its own file, as the two-race test does.
  StepOutcome Score(const std::vector<ResultLine>& lines) {
    test::WriteText(dir.path() / "05race.stn", StoredRace(lines));
    return ScoreRaceRows(engine);
  }
  // Copies the rows in the order the scoring left them and stops at count, so both the order and
  // the number of rows are part of each comparison.
  std::vector<std::pair<std::string, int>> Points() const {
    std::vector<std::pair<std::string, int>> points;
    for (int i = 0; i < engine.raceRows.count; ++i) {
      points.emplace_back(engine.raceRows.rows[i].driverName, engine.raceRows.rows[i].points);
    }
    return points;
  }

  test::TempDir dir;
  // Must be declared before the engine, which is constructed with it and reports its notices to
  // it.
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

using Standing = std::vector<std::pair<std::string, int>>;

// The name becomes part of the test name, so it must be unique in its suite and made of letters
// and digits.
struct ScoringCase {
  const char* name;
  std::vector<ResultLine> lines;
  Standing expected;
};
class ScoringTable : public Scoring, public ::testing::WithParamInterface<ScoringCase> {};

TEST_P(ScoringTable, PointsAndBonuses) {
  ASSERT_EQ(Score(GetParam().lines), StepOutcome::Done);
  EXPECT_EQ(Points(), GetParam().expected);
}
// In LapsLed, Ann gets 175 + 5 for leading a lap = 180, Bob 170 + 5 + 5 for leading most = 180,
// Cid 165 + 5 + 5 = 175 and Dan 160 + 5 = 165. Bob stands before Ann because he led 25 laps to her
// 10. NoResultLines expects success with no rows, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Races, ScoringTable,
    ::testing::Values(
        // Line 2 leads most as row 0 after the laps-led sort, line 3 as a tie;
        // equal points keep the laps-led order.
        ScoringCase{
            "LapsLed",
            {{"1", "1", 3, "Ann Alpha", 200, 10},
             {"2", "2", 4, "Bob Bravo", 200, 25},
             {"3", "3", 5, "Cid Cobb", 200, 25},
             {"4", "4", 6, "Dan Delta", 199, 3}},
            {{"Bob Bravo", 180}, {"Ann Alpha", 180}, {"Cid Cobb", 175}, {"Dan Delta", 165}}},
        // Nobody led: rows 0 and 1 get the most-laps-led bonus, the last does not.
        ScoringCase{"NobodyLed",
                    {{"1", "1", 3, "Ann Alpha", 200, 0},
                     {"2", "2", 4, "Bob Bravo", 200, 0},
                     {"3", "3", 5, "Cid Cobb", 200, 0}},
                    {{"Ann Alpha", 180}, {"Bob Bravo", 175}, {"Cid Cobb", 165}}},
        // Base points follow the lines, not the position column.
        ScoringCase{
            "LineOrderScores",
            {{"9", "1", 3, "Ann Alpha", 200, 0},
             {"8", "2", 4, "Bob Bravo", 200, 0},
             {"7", "3", 5, "Cid Cobb", 200, 0},
             {"1", "4", 6, "Dan Delta", 200, 0}},
            {{"Ann Alpha", 180}, {"Bob Bravo", 175}, {"Cid Cobb", 170}, {"Dan Delta", 160}}},
        ScoringCase{"NoResultLines", {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Scoring, RowFieldsFromTheColumns) {
  ASSERT_EQ(Score({{"1", "3", 107, "Ann Alpha", 200, 0},
                   {"5", "1", 8, "Bob Bravo", 199, 0},
                   {"10", "2", 9, "Cid Cobb", 198, 0},
                   {"DQ", "4", 10, "Dan Delta", 12, 0}}),
            StepOutcome::Done);
  struct Expected {
    int finish, wins, poles, top5, top10, car, laps;
  };
  // Nobody leads a lap here, so points fall from line to line and row i is still line i. Start
  // position "1" gives Bob the pole although he finished fifth. Fifth and tenth place are the last
  // that count for top5 and top10. "DQ" reads as finish 0, which must not count as a win or a top
  // finish.
  const Expected expected[] = {{1, 1, 0, 1, 1, 107, 200},
                               {5, 0, 1, 1, 1, 8, 199},
                               {10, 0, 0, 0, 1, 9, 198},
                               {0, 0, 0, 0, 0, 10, 12}};
  for (int i = 0; i < 4; ++i) {
    const RaceRow& row = engine.raceRows.rows[i];
    SCOPED_TRACE(row.driverName);
    EXPECT_EQ(row.finishPos, expected[i].finish);
    EXPECT_EQ(row.bestFinish, expected[i].finish);
    EXPECT_EQ(row.worstFinish, expected[i].finish);
    EXPECT_EQ(row.wins, expected[i].wins);
    EXPECT_EQ(row.poles, expected[i].poles);
    EXPECT_EQ(row.top5, expected[i].top5);
    EXPECT_EQ(row.top10, expected[i].top10);
    EXPECT_EQ(row.carNumber, expected[i].car);
    EXPECT_EQ(row.lapsCompleted, expected[i].laps);
    EXPECT_EQ(row.starts, 1);
  }
}

TEST_F(Scoring, LinesBeyondTheCarCountAreIgnored) {
  engine.race.carCount = 2;
  ASSERT_EQ(Score({{"1", "1", 3, "Ann Alpha", 200, 0},
                   {"2", "2", 4, "Bob Bravo", 200, 0},
                   {"3", "3", 5, "Cid Cobb", 200, 0}}),
            StepOutcome::Done);
  EXPECT_EQ(engine.raceRows.count, 2);
}

TEST_F(Scoring, LinesBeyondTheFortiethAreIgnored) {
  // The car count is raised above forty so that it is not the limit being tested.
  engine.race.carCount = 43;
  std::vector<ResultLine> lines;
  for (int i = 0; i < 43; ++i)
    lines.push_back({std::to_string(i + 1), "9", i, "Driver " + std::to_string(i), 100, 0});
  ASSERT_EQ(Score(lines), StepOutcome::Done);
  ASSERT_EQ(engine.raceRows.count, 40);
  // Drivers are numbered from 0, so "Driver 39" is the fortieth line. Its 43 points are the last
  // table entry without a bonus, since the last row misses the tie for most laps led.
  EXPECT_EQ(engine.raceRows.rows[39].driverName, "Driver 39");
  EXPECT_EQ(engine.raceRows.rows[39].points, 43);
}

TEST_F(Scoring, MissingStoredResultChangesNothing) {
  // Made-up rows from an earlier state; they must survive the failed call.
  engine.raceRows.count = 3;
  engine.raceRows.rows[0].driverName = "kept";
  // Calls ScoreRace directly because Score would first write the very file that has to be absent.
  EXPECT_EQ(ScoreRace(engine), ScoreOutcome::NoRaceResult);
  EXPECT_EQ(engine.raceRows.count, 3);
  EXPECT_EQ(engine.raceRows.rows[0].driverName, "kept");
  EXPECT_FALSE(fs::exists(dir.path() / "Stintor.pts"));
  EXPECT_FALSE(fs::exists(dir.path() / "05stand.stn"));
  // An assertion rather than an expectation, since the next check reads the first notice.
  ASSERT_EQ(ui.ids(), std::vector<Message>{Message::StoredRaceMissing});
  EXPECT_EQ(win::EngineMessageBox(win::StintorwWindowBuild, ui.notices[0]).text,
            "Following file (Race results) was not found:\n  '05race.stn'\n"
            "Probably Race was not finished !!!");
}

// Two race weekends from stored race results: the table is created, then
// merged; the standings of the second race come from the merged table.
TEST_F(Scoring, TwoRacesToTheStandings) {
  engine.race.carCount = 3;
  engine.race.eventName = "Daytona 300";
  engine.race.trackName = "daytona";
  test::WriteText(dir.path() / "05race.stn", StoredRace({{"1", "2", 107, "Ann Alpha", 200, 120},
                                                         {"2", "1", 22, "Bob Bravo", 200, 80},
                                                         {"3", "3", 5, "Cid Cobb", 199, 0}}));
  // The second race is merged into the table this call creates, so nothing after a failure here
  // would mean anything.
  ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);

  // Moves the same engine to the next race: the input becomes 06race.stn and the standings go to
  // 06stand.stn, while Stintor.pts is shared by both races.
  engine.race.raceNumberText = "06";
  engine.race.eventName = "Rockingham 200";
  engine.race.trackName = "rock";
  test::WriteText(dir.path() / "06race.stn", StoredRace({{"1", "1", 5, "Cid Cobb", 200, 150},
                                                         {"2", "2", 22, "Bob Bravo", 200, 50},
                                                         {"3", "3", 9, "Dan Delta", 190, 0}}));
  ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  EXPECT_TRUE(ui.notices.empty());

  // Bob scores 175 twice for 350, and Cid 165 then 175 + 5 + 5 for 350. Drivers keep the order in
  // which they entered the table, with Dan added last. Car 107 is written as "07" here and as 7 in
  // the standings.
  EXPECT_EQ(test::ReadText(dir.path() / "Stintor.pts"),
            "185  07 Ann Alpha                 200   120   1  1  0  1  1  1  1 \r\n"
            "350  22 Bob Bravo                 400   130   2  0  1  2  2  2  2 \r\n"
            "350  5  Cid Cobb                  399   150   2  1  1  2  2  1  3 \r\n"
            "165  9  Dan Delta                 190   0     1  0  0  1  1  3  3 \r\n");
  // Bob is listed before Cid at 350 points each, as in the table, although Cid has a win. Ann did
  // not run the second race and keeps her 185 points and one start.
  EXPECT_EQ(
      test::ReadText(dir.path() / "06stand.stn"),
      "          Season standings after Race No 06\r\n"
      "               at 'Rockingham 200' ('rock' track)\r\n\r\n"
      "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
      "best worst\r\n" +
          std::string(97, '=') +
          "\r\n"
          " 1   22     Bob Bravo                    350     2     0    1   400   130    2    2  "
          "   2    2\r\n"
          " 2    5     Cid Cobb                     350     2     1    1   399   150    2    2  "
          "   1    3\r\n"
          " 3    7     Ann Alpha                    185     1     1    0   200   120    1    1  "
          "   1    1\r\n"
          " 4    9     Dan Delta                    165     1     0    0   190     0    1    1  "
          "   3    3\r\n");
}

TEST(PointsTable, StepsDownByFiveFourThree) {
  const auto& pointsTable = SeasonPointsRule.pointsTable;
  EXPECT_EQ(pointsTable[0], 175);
  EXPECT_EQ(pointsTable[5], 150);
  EXPECT_EQ(pointsTable[10], 130);
  EXPECT_EQ(pointsTable[39], 43);
  for (std::size_t i = 1; i < pointsTable.size(); ++i) {
    // Index i is the lower entry of each pair: five steps of 5 lead from 175 to 150, five of 4 to
    // 130, and 29 of 3 to 43.
    EXPECT_EQ(pointsTable[i - 1] - pointsTable[i], i <= 5 ? 5 : i <= 10 ? 4 : 3) << i;
  }
}

// The points rule on result lines in memory: "Line k" is result line k,
// which led the laps given.
std::vector<RaceResultLine> LinesLeading(const std::vector<int>& lapsLed) {
  std::vector<RaceResultLine> lines;
  for (const int led : lapsLed) {
    // Taken before the line is added, so numbering starts at 1 and finish, start, car and name all
    // agree with the line's place.
    const int k = static_cast<int>(lines.size()) + 1;
    lines.push_back({.finishPos = k,
                     .startPos = k,
                     .carNumber = k,
                     .driverName = "Line " + std::to_string(k),
                     .lapsCompleted = 200,
                     .lapsLed = led});
  }
  return lines;
}

// Keeps the two bonuses apart from the total, so that a case fails when the sum is right but the
// wrong bonus was given.
struct Scored {
  std::string name;
  int points;
  int ledLapBonus;
  int mostLedBonus;
  bool operator==(const Scored&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Scored& s) {
    return out << s.name << ": " << s.points << " (" << s.ledLapBonus << "+" << s.mostLedBonus
               << ")";
  }
};
std::vector<Scored> ScoredRows(const RaceRows& race) {
  std::vector<Scored> scored;
  for (int i = 0; i < race.count; ++i) {
    const RaceRow& row = race.rows[i];
    scored.push_back({row.driverName, row.points, row.ledLapBonus, row.mostLedBonus});
  }
  return scored;
}

// A league's own rule: other points, other bonuses, every tie reached.
constexpr PointsRule LeagueRule{
    .pointsTable = {10, 8, 6, 4}, .ledLapBonus = 1, .mostLedBonus = 2, .mostLedUnreachedRows = 0};

struct PointsCase {
  const char* name;
  PointsRule rule;
  std::vector<int> lapsLed;
  std::vector<Scored> expected;
};
class PointsRuleTable : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsRuleTable, ScoresLinesInPointsOrder) {
  const PointsCase& c = GetParam();
  EXPECT_EQ(ScoredRows(ApplyPoints(c.rule, LinesLeading(c.lapsLed))), c.expected);
}
INSTANTIATE_TEST_SUITE_P(
    Rules, PointsRuleTable,
    ::testing::Values(
        PointsCase{"WinnerLedMost",
                   SeasonPointsRule,
                   {120, 80, 0},
                   {{"Line 1", 185, 5, 5}, {"Line 2", 175, 5, 0}, {"Line 3", 165, 0, 0}}},
        // Line 2 leads most as the first row in laps-led order, line 3 as a tie.
        PointsCase{"TieForMostLed",
                   SeasonPointsRule,
                   {10, 25, 25, 3},
                   {{"Line 2", 180, 5, 5},
                    {"Line 1", 180, 5, 0},
                    {"Line 3", 175, 5, 5},
                    {"Line 4", 165, 5, 0}}},
        // Everybody ties on no laps led; the last row is never reached.
        PointsCase{"NobodyLed",
                   SeasonPointsRule,
                   {0, 0, 0},
                   {{"Line 1", 180, 0, 5}, {"Line 2", 175, 0, 5}, {"Line 3", 165, 0, 0}}},
        PointsCase{"TieInTheLastRow",
                   SeasonPointsRule,
                   {7, 7},
                   {{"Line 1", 185, 5, 5}, {"Line 2", 175, 5, 0}}},
        // The only row is the last one too, and the first row always gets it.
        PointsCase{"OneLine", SeasonPointsRule, {0}, {{"Line 1", 180, 0, 5}}},
        // Equal points keep the laps-led order, not the order of the lines.
        PointsCase{"EqualPointsInLapsLedOrder",
                   SeasonPointsRule,
                   {0, 5, 9},
                   {{"Line 3", 175, 5, 5}, {"Line 2", 175, 5, 0}, {"Line 1", 175, 0, 0}}},
        PointsCase{"NoLines", SeasonPointsRule, {}, {}},
        // The tie reaches the last row too.
        PointsCase{"LeagueRule",
                   LeagueRule,
                   {3, 3, 3},
                   {{"Line 1", 13, 1, 2}, {"Line 2", 11, 1, 2}, {"Line 3", 9, 1, 2}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PointsRule, LinesBeyondTheTableAreNotScored) {
  const RaceRows race = ApplyPoints(SeasonPointsRule, LinesLeading(std::vector<int>(41, 0)));
  ASSERT_EQ(race.count, 40);
  EXPECT_EQ(race.rows[39].driverName, "Line 40");
  EXPECT_EQ(race.rows[39].points, 43);
}

}  // namespace
}  // namespace stintor
