/*
 * Runs the standings step on small made-up races and holds the table file, the rows in memory and
 * the printed standings to expected text or figures. Tests on an engine put an old table and the
 * race's rows in place first, run the update, then draw the report, which depends on the rows the
 * update left behind. The merge tests work on text alone and feed the lines of one race's table
 * into the next merge. The last groups score stored race results in race order through the same
 * step and check car numbers and a second build configuration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "engine/build_config.h"
#include "engine/calendar.h"
#include "engine/layouts.h"
#include "engine/scoring.h"
#include "engine/season_table.h"
#include "platform/host/text_file.h"
#include "report/season_page.h"
#include "report/season_replay.h"
#include "test_support.h"
#include "win/win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

// One driver's result, short enough to write inline. Laps and laps led come last and have
// defaults, so a row may stop after the finish: 200 laps, none led.
struct Race {
  std::string name;
  int car;
  int points;
  int finish;
  int laps = 200;
  int led = 0;
};

// An engine on a fresh temporary directory, set up as if race 05 had just been scored. The engine
// is built with ui, and members are constructed in the order they are declared, so ui has to stay
// above engine.
class Season : public ::testing::Test {
 protected:
  explicit Season(const BuildConfig& buildConfig = StintorwConfig) : engine(buildConfig, ui) {
    engine.paths.utilityDir = test::Dos(dir.path());
    // This text names the standings file, 05stand.stn, and stands in its heading. Standings() and
    // StandingsHeading both spell out 05, so the three have to change together.
    engine.race.raceNumberText = "05";
    engine.race.eventName = "Daytona 300";
    engine.race.trackName = "daytona";
  }
  // Race rows as scoring leaves them, in points order.
  void SetRace(const std::vector<Race>& rows) {
    engine.raceRows.count = static_cast<std::int32_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      RaceRow& row = engine.raceRows.rows[i];
      // The row is cleared first so that nothing from an earlier race stays in fields not set
      // below, such as the poles.
      row = RaceRow{};
      row.driverName = rows[i].name;
      row.carNumber = rows[i].car;
      row.points = rows[i].points;
      // After a single race the best and the worst finish are both that race's finish; they part
      // only when the merge compares them with an older line.
      row.finishPos = row.bestFinish = row.worstFinish = rows[i].finish;
      row.wins = rows[i].finish == 1 ? 1 : 0;
      row.top5 = rows[i].finish <= 5 ? 1 : 0;
      row.top10 = rows[i].finish <= 10 ? 1 : 0;
      row.lapsCompleted = rows[i].laps;
      row.lapsLed = rows[i].led;
      row.starts = 1;
    }
  }
  std::string Table() { return test::ReadText(dir.path() / "Stintor.pts"); }
  void WriteTable(const std::string& text) { test::WriteText(dir.path() / "Stintor.pts", text); }
  std::string Standings() { return test::ReadText(dir.path() / "05stand.stn"); }
  // The rows in memory, which the update leaves in points order. Table() shows the file, whose
  // lines keep their own order, so the two can list the same drivers differently.
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < engine.seasonTable.count; ++i) {
      rows.emplace_back(engine.seasonTable.rows[i].driverName, engine.seasonTable.rows[i].points);
    }
    return rows;
  }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine;
};

const std::string StandingsHeading =
    "          Season standings after Race No 05\r\n"
    "               at 'Daytona 300' ('daytona' track)\r\n\r\n"
    "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
    "worst\r\n";

TEST_F(Season, FirstRaceCreatesTheTableInPointsOrder) {
  SetRace({{"Ann Alpha", 107, 185, 1, 200, 120}, {"Bob Bravo", 22, 170, 2, 200, 0}});
  // Bob's row claims no start, yet his line in the table and in the report below must both show 1.
  engine.raceRows.rows[1].starts = 0;  // every line of a new table counts one start
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  WriteStandingsReport(engine);
  EXPECT_EQ(Table(),
            "185  07 Ann Alpha                 200   120   1  1  0  1  1  1  1 \r\n"
            "170  22 Bob Bravo                 200   0     1  0  0  1  1  2  2 \r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "Stintor.tmp"));
  // Ann's car 107 prints as 07 here because the first race's rows are shown as scored. After a
  // merge the number has been through the table's text and prints as 7.
  EXPECT_EQ(Standings(),
            StandingsHeading + std::string(97, '=') +
                "\r\n"
                " 1   07     Ann Alpha                    185     1     1    0   200   "
                "120    1    1     1    1\r\n"
                " 2   22     Bob Bravo                    170     1     0    0   200     "
                "0    1    1     2    2\r\n");
}

// Ann's line is summed where it stands: points 200 + 170 = 370, laps 390 + 199 = 589, starts 2 + 1
// = 3. Her finish of 12 adds no top five or top ten and lies between her best of 3 and worst of
// 30, while the car number becomes the new race's 14. Old Timer did not race, so his text stays as
// it was, and Cid goes to the end although he won.
TEST_F(Season, MergeKeepsOldLinesInPlaceAndAppendsNewDrivers) {
  const std::string absent = "300  9  Old Timer                 400   10    2  0  0  1  2  3  8 \n";
  WriteTable(absent + "200  12 Ann Alpha                 390   50    2  1  1  1  1  3  30\n");
  SetRace({{"Cid Cobb", 107, 180, 1}, {"Ann Alpha", 14, 170, 12, 199, 0}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  EXPECT_EQ(Table(),
            "300  9  Old Timer                 400   10    2  0  0  1  2  3  8 \r\n"
            "370  14 Ann Alpha                 589   50    3  1  1  1  1  3  30\r\n"
            "180  07 Cid Cobb                  200   0     1  1  0  1  1  1  1 \r\n");
  // The new table is built in a temporary file; a merge that succeeds must not leave it behind.
  EXPECT_FALSE(fs::exists(dir.path() / "Stintor.tmp"));
  // Rows: the whole table by points; 07 reads back as 7.
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{
                        {"Ann Alpha", 370}, {"Old Timer", 300}, {"Cid Cobb", 180}}));
  EXPECT_EQ(engine.seasonTable.rows[2].carNumber, 7);
  EXPECT_EQ(engine.seasonTable.rows[0].starts, 3);
  WriteStandingsReport(engine);
  EXPECT_NE(Standings().find(" 3    7     Cid Cobb "), std::string::npos) << Standings();
}

// The merge sums into the season table's rows; the race's rows stay as
// scored, and the report's rows are there before any text is written.
TEST_F(Season, MergeLeavesTheRaceRowsAndGivesTheReportRows) {
  WriteTable("200  12 Ann Alpha                 390   50    2  1  1  1  1  3  30\n");
  SetRace({{"Cid Cobb", 107, 180, 1}, {"Ann Alpha", 14, 170, 12, 199, 0}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  EXPECT_EQ(engine.raceRows.count, 2);
  // Sums made in the race's own rows would show 370 points and 3 starts here instead of 170 and 1.
  EXPECT_EQ(engine.raceRows.rows[1].points, 170);
  EXPECT_EQ(engine.raceRows.rows[1].starts, 1);

  const StandingsReport report = StandingsReportRows(engine);
  EXPECT_FALSE(fs::exists(dir.path() / "05stand.stn"));
  EXPECT_EQ(report.raceNumberText, "05");
  EXPECT_EQ(report.eventName, "Daytona 300");
  EXPECT_EQ(report.trackName, "daytona");
  std::vector<std::pair<std::string, int>> rows;
  for (const SeasonRow& row : report.rows) rows.emplace_back(row.driverName, row.starts);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"Ann Alpha", 3}, {"Cid Cobb", 1}}));
}

// A finish in the new race and the best and worst expected once it is merged with an old line
// holding 3 and 30.
struct BestWorstCase {
  int finish;
  int best;
  int worst;
};
class BestWorst : public Season, public ::testing::WithParamInterface<BestWorstCase> {};

TEST_P(BestWorst, MergedWithTheOldLine) {
  WriteTable("200  12 Ann Alpha                 390   50    2  1  1  1  1  3  30\n");
  SetRace({{"Ann Alpha", 12, 150, GetParam().finish}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  EXPECT_EQ(engine.seasonTable.rows[0].bestFinish, GetParam().best);
  EXPECT_EQ(engine.seasonTable.rows[0].worstFinish, GetParam().worst);
}
// A finish of 12 lies between the old 3 and 30 and changes neither; 1 lowers the best and leaves
// the worst; 35 raises the worst and leaves the best.
INSTANTIATE_TEST_SUITE_P(Finishes, BestWorst,
                         ::testing::Values(BestWorstCase{12, 3, 30}, BestWorstCase{1, 1, 30},
                                           BestWorstCase{35, 3, 35}));

// Drivers whose names contain one another, and names only found as text.
struct NameCase {
  // Also serves as the test's name in the suite, so it has to be unique and made of letters and
  // digits.
  const char* name;
  std::vector<std::pair<std::string, int>> oldTable;  // name and points, in file order
  std::vector<Race> race;                             // in points order
  std::vector<std::pair<std::string, int>> newTable;  // name and points, in file order
};

// A table line with only the fields these cases need: points at column 0, car number at 5, name at
// 8 and laps at 34. The remaining columns are left out.
std::string TableLineOf(const std::string& name, int points) {
  return test::ColumnsLine({{0, std::to_string(points)}, {5, "1"}, {8, name}, {34, "100"}});
}

class SeasonNames : public Season, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SeasonNames, EachLineGoesToItsOwnDriver) {
  const NameCase& c = GetParam();
  std::string old;
  for (const auto& [name, points] : c.oldTable) old += TableLineOf(name, points);
  WriteTable(old);
  SetRace(c.race);
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  std::vector<std::pair<std::string, int>> lines;
  std::istringstream table(Table());
  for (std::string line; std::getline(table, line);) {
    // The name field is the 25 characters from column 8, and two spaces in a row end a shorter
    // name. A name that fills the field has no such gap, so find gives npos and the whole field is
    // kept. The stoi stops at the first space and so reads just the points.
    const std::string name = line.substr(8, 25);
    lines.emplace_back(name.substr(0, name.find("  ")), std::stoi(line));
  }
  EXPECT_EQ(lines, c.newTable);
}

// The name has 11 + 1 + 14 = 26 characters, one more than the field holds. The case below
// therefore expects the first 25 as the name, and 300 + 180 = 480 points on one line.
const std::string LongName = "Bartholomew Christopherson";  // past the 25 of the name field

// In the first case the son's line stands first and contains the father's name. Taking the first
// line that contains "Al Unser" would give the father's 180 points to the son; each must get his
// own, 300 + 170 = 470 and 200 + 180 = 380. The other cases leave one of the two out of the race
// or out of the table, where the remaining name must not be taken for the missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonNames,
    ::testing::Values(NameCase{"FatherAndSonEachTakeTheirOwnLine",
                               {{"Al Unser Jr", 300}, {"Al Unser", 200}},
                               {{"Al Unser", 1, 180, 1}, {"Al Unser Jr", 2, 170, 2}},
                               {{"Al Unser Jr", 470}, {"Al Unser", 380}}},
                      NameCase{"SonWhoDidNotRaceKeepsHisLine",
                               {{"Al Unser Jr", 300}, {"Al Unser", 200}},
                               {{"Al Unser", 1, 180, 1}},
                               {{"Al Unser Jr", 300}, {"Al Unser", 380}}},
                      NameCase{"SonsFirstRaceIsAppended",
                               {{"Al Unser", 200}},
                               {{"Al Unser", 1, 180, 1}, {"Al Unser Jr", 2, 170, 2}},
                               {{"Al Unser", 380}, {"Al Unser Jr", 170}}},
                      NameCase{"NameLongerThanTheFieldMergesAsContainedText",
                               {{LongName, 300}},
                               {{LongName, 1, 180, 1}},
                               {{LongName.substr(0, 25), 480}}},
                      // A name field within a race driver's name whose name is not in
                      // the line is another driver's: he is new.
                      NameCase{"FieldWithinANameIsAnotherDriver",
                               {{"Smith", 300}},
                               {{"John Smith", 1, 180, 1}},
                               {{"Smith", 300}, {"John Smith", 180}}},
                      // One of two names that contain one another in the table, the
                      // other in the race.
                      NameCase{"LongerNameInTheRaceIsNew",
                               {{"Ray Hale", 170}},
                               {{"Ray Halewood", 1, 185, 1}},
                               {{"Ray Hale", 170}, {"Ray Halewood", 185}}},
                      NameCase{"ShorterNameInTheRaceIsNew",
                               {{"Ray Halewood", 170}},
                               {{"Ray Hale", 1, 185, 1}},
                               {{"Ray Halewood", 170}, {"Ray Hale", 185}}},
                      NameCase{"FatherWhoDidNotRaceKeepsHisLine",
                               {{"Al Unser Jr", 300}, {"Al Unser", 200}},
                               {{"Al Unser Jr", 2, 170, 2}},
                               {{"Al Unser Jr", 470}, {"Al Unser", 200}}},
                      NameCase{"FathersFirstRaceIsAppended",
                               {{"Al Unser Jr", 300}},
                               {{"Al Unser", 1, 180, 1}, {"Al Unser Jr", 2, 170, 2}},
                               {{"Al Unser Jr", 470}, {"Al Unser", 180}}},
                      NameCase{"DifferentNamesAsBefore",
                               {{"Ann Alpha", 300}, {"Bob Bravo", 200}},
                               {{"Cid Cobb", 1, 180, 1}, {"Ann Alpha", 2, 170, 2}},
                               {{"Ann Alpha", 470}, {"Bob Bravo", 200}, {"Cid Cobb", 180}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Zed and Amy both have 100 points and Zed's line comes first in the file, so he stays ahead
// although the alphabet would put Amy first. The ordering by points has to be stable.
TEST_F(Season, EqualSeasonPointsKeepTheFileOrder) {
  WriteTable(
      "100  1  Zed Zulu                  10    0     1  0  0  0  0  20 20\n"
      "300  2  Old Timer                 10    0     1  0  0  0  0  20 20\n"
      "100  3  Amy Apple                 10    0     1  0  0  0  0  20 20\n");
  SetRace({{"Old Timer", 2, 50, 30}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{
                        {"Old Timer", 350}, {"Zed Zulu", 100}, {"Amy Apple", 100}}));
}

// The old text ends without a line feed, so the merge has to end that line before it appends.
// Otherwise Amy's text would run on from Zed's and the table would read back as one driver.
TEST_F(Season, NewDriverAfterALastLineWithoutLineFeedStartsItsOwnLine) {
  WriteTable("100  1  Zed Zulu                  10    0     1  0  0  0  0  20 20");
  SetRace({{"Amy Apple", 3, 175, 1}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  EXPECT_EQ(Table(),
            "100  1  Zed Zulu                  10    0     1  0  0  0  0  20 20\r\n"
            "175  3  Amy Apple                 200   0     1  1  0  1  1  1  1 \r\n");
  EXPECT_EQ(engine.seasonTable.count, 2);
}

// The rows in memory are limited to MaxResultRows, but the file is not. The 105 old lines and the
// newcomer make 106 lines, and all must survive; a file written from the limited rows would lose
// the drivers beyond them.
TEST_F(Season, TableBeyondTheRowsIsKeptWhole) {
  std::string old;
  for (int i = 0; i < 105; ++i) {
    old += test::ColumnsLine(
        {{0, std::to_string(500 - i)}, {5, "1"}, {8, "Driver " + std::to_string(i)}, {34, "1"}});
  }
  WriteTable(old);
  SetRace({{"Newcomer", 3, 175, 1}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  const std::string table = Table();
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 106);
  EXPECT_NE(table.find("Driver 104"), std::string::npos);
  EXPECT_NE(table.find("Newcomer"), std::string::npos);
  EXPECT_EQ(engine.seasonTable.count, MaxResultRows);
}

TEST_F(Season, UnwritableTemporaryTableLeavesTheOldTable) {
  const std::string old = "200  12 Ann Alpha                 390   50    2  1  1  1  1  3  30\n";
  WriteTable(old);
  fs::create_directory(dir.path() / "Stintor.tmp");  // cannot be created as a file
  SetRace({{"Ann Alpha", 12, 150, 4}});
  // Shown tells the caller that the user has already been told, and the single notice checked
  // below is that message. The old table must still be intact, since the failure came before it
  // was replaced.
  EXPECT_EQ(UpdateSeasonTable(engine), StepOutcome::Shown);
  EXPECT_EQ(Table(), old);
  ASSERT_EQ(ui.ids(), std::vector<Message>{Message::FileWriteFailed});
  // The notice names the table the user knows, not the temporary file that could not be created.
  EXPECT_EQ(ui.notices[0].text, "Stintor.pts");
  EXPECT_NE(
      win::EngineMessageBox(win::StintorwWindowBuild, ui.notices[0]).text.find("'Stintor.pts'"),
      std::string::npos);
}

// A driver's season figures, as a table line holds them.
struct Figures {
  std::string name;
  int car = 0;
  int points = 0;
  int laps = 0;
  int led = 0;
  int starts = 0;
  int wins = 0;
  int poles = 0;
  int top5 = 0;
  int top10 = 0;
  int best = 0;
  int worst = 0;
  bool operator==(const Figures&) const = default;
};
// Found by googletest through the namespace of Figures, so a failed comparison prints readable
// figures instead of raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const Figures& f, std::ostream* out) {
  *out << f.name << " #" << f.car << ' ' << f.points << " pts, laps " << f.laps << '/' << f.led
       << ", " << f.starts << " starts " << f.wins << ' ' << f.poles << ' ' << f.top5 << ' '
       << f.top10 << ", " << f.best << '-' << f.worst;
}

// The values are matched to the fields of Figures by position, and all but the name are integers,
// so two swapped entries would still compile. Keep this order in step with the struct.
Figures FiguresOf(const SeasonRow& row) {
  return {row.driverName, row.carNumber, row.points,     row.lapsCompleted,
          row.lapsLed,    row.starts,    row.wins,       row.poles,
          row.top5,       row.top10,     row.bestFinish, row.worstFinish};
}

// The way back from figures to a race row. The finish is set to the best finish, which fits a
// single race, where the two are equal.
RaceRow RowOf(const Figures& f) {
  RaceRow row;
  row.driverName = f.name;
  row.carNumber = f.car;
  row.points = f.points;
  row.lapsCompleted = f.laps;
  row.lapsLed = f.led;
  row.starts = f.starts;
  row.wins = f.wins;
  row.poles = f.poles;
  row.top5 = f.top5;
  row.top10 = f.top10;
  row.bestFinish = row.finishPos = f.best;
  row.worstFinish = f.worst;
  return row;
}

// A table's lines as the merge reads them, and their figures in file order.
std::vector<std::string> LinesOf(const std::string& table) {
  // Goes through the merge's own line reader, on text with the line ends it would have on disk, so
  // any limit that reader puts on a line's length applies here too.
  host::TextReader reader = host::TextReader::FromBytes(host::ToDosText(table));
  return SeasonTableLines(reader);
}
std::vector<Figures> TableFigures(const std::string& table) {
  std::vector<Figures> figures;
  for (const std::string& line : LinesOf(table))
    figures.push_back(FiguresOf(SeasonRowFromLine(line)));
  return figures;
}

// A number wider than its column pushes the rest of its line to the right;
// the line is read back where its fields stand.
TEST(SeasonTableLine, NumbersWiderThanTheirColumnsReadBackWhereTheyStand) {
  // Each case has values at or past the width of some column. Points of 9999 fill columns 0 to 3
  // and the car number starts at 5; 10000 takes one more column and moves everything after it one
  // to the right. Negative numbers widen in the same way through their sign, and 2147483647 is the
  // largest value a 32-bit integer holds.
  const std::vector<Figures> cases = {
      {"Fits Every Column", 99, 9999, 99999, 99999, 99, 99, 99, 99, 99, 99, 99},
      {"Points Past 9999", 7, 10000, 200, 10, 54, 20, 10, 30, 40, 1, 12},
      {"Six Figures", 7, 123456, 200, 10, 54, 20, 10, 30, 40, 1, 12},
      {"Below Minus 999", 7, -1000, 200, 0, 3, 0, 0, 0, 1, 9, 30},
      {"A Hundred Of Each", 7, 18500, 20000, 1000, 100, 100, 100, 100, 100, 1, 1},
      {"Car Of Three Digits", 250, 300, 200, 0, 2, 0, 0, 1, 2, 4, 8},
      {"Laps Past 99999", 7, 10001, 123456, 100000, 100, -10, 0, 0, 0, -10, 100},
      {"Largest Points", 7, 2147483647, 200, 0, 1, 0, 0, 0, 0, 40, 40},
  };
  for (const Figures& c : cases) {
    // Merged into a table of no lines, a row is written with its own figures.
    const std::string text = SeasonTableText(std::vector{RowOf(c)}, std::vector<std::string>{});
    Figures back = c;
    if (c.car >= 200) back.car = c.car - 100;  // 250 stands for 150, read back as written
    EXPECT_EQ(TableFigures(text), std::vector{back}) << text;
  }
  // Pins the text itself: after the five digits of 10000 the car number stands at column 6, the
  // name at 9 and the laps at 35, each one past its usual place.
  EXPECT_EQ(SeasonTableText(std::vector{RowOf(cases[1])}, std::vector<std::string>{}),
            "10000 7  Points Past 9999          200   10    54 20 10 30 40 1  12\n");
}

// The standings step in memory holds the table and the standings that its
// file would give, the text read back between the races as the oracle: lines
// that read back as made, car numbers from 100 on, a name past its column,
// and lines too long for the merge's reader or even the reload's, which the
// text cuts.
TEST(SeasonTableMerge, InMemoryTheTableReadsAsItsFileWould) {
  // Ten digits, yet within the 32-bit range of 2147483647. Eight such figures make 80 digits
  // before the name and the spaces, and ten negative ones make 110 characters, which is what
  // pushes the lines below past the readers' limits.
  constexpr int Big = 2000000000;
  const Figures pat{"Pat Player", 7, 185, 200, 10, 1, 1, 1, 1, 1, 1, 1};
  // From 100 on the text holds the car number less 100, so 107 reads back as 7. The table in
  // memory has to make the same change although it never passes through text.
  const Figures bob{"Bob Bravo", 107, 170, 199, 0, 1, 0, 0, 1, 1, 2, 2};
  const Figures longName{"Twenty Nine Characters Long X", 142, 165, 198, 0, 1, 0, 0, 1, 1, 3, 3};
  const Figures past119{"Counts Past Columns", 9, Big, Big, Big, Big, Big, Big, Big, Big, 1, 1};
  const Figures past149{"Every Figure Far Below Zero X",
                        9,
                        -Big,
                        -Big,
                        -Big,
                        -Big,
                        -Big,
                        -Big,
                        -Big,
                        -Big,
                        -Big,
                        -Big};
  // Every case runs three races, so the table is made once and merged into twice, and the second
  // merge works on lines that a merge has already written.
  const struct {
    const char* what;
    std::vector<std::vector<Figures>> races;
  } cases[] = {
      {"lines as made", {{pat, bob}, {bob, pat}, {pat}}},
      {"a name past its column", {{longName, pat}, {pat, longName}, {longName}}},
      {"a line past the merge's limit", {{past119, pat}, {pat, past119}, {bob, past119}}},
      {"a line past the reload's limit", {{past149, bob}, {bob}, {past149, pat}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty means that there is no table yet, so the first race creates one. That differs from a
    // table that exists but has no lines.
    std::optional<std::vector<std::string>> fileLines;
    std::optional<TableLines> memory;
    // Both sets of rows live on the heap and are reused from race to race, so rows of an earlier
    // reload may remain past the count. The comparison below stops at the count for that reason.
    const auto fromFile = std::make_unique<SeasonRows>();
    const auto inMemory = std::make_unique<SeasonRows>();
    for (const std::vector<Figures>& race : c.races) {
      std::vector<RaceRow> rows;
      for (const Figures& f : race) rows.push_back(RowOf(f));
      const std::string text = SeasonTableText(rows, fileLines);
      // The next race merges into the lines as the reader gives them, cut where they are too long,
      // just as it would from a file. Keeping the uncut text would hide the loss that the table in
      // memory has to reproduce.
      fileLines = LinesOf(text);
      MergeRaceInMemory(rows, memory);
      ASSERT_TRUE(memory.has_value());
      EXPECT_EQ(TableText(*memory), text);

      // The reload starts from the full text, not from fileLines, because it has its own, longer
      // limit and so may keep more of a line than the merge does.
      host::TextReader reload = host::TextReader::FromBytes(host::ToDosText(text));
      ReadSeasonRows(reload, *fromFile);
      ReloadSeasonRows(*memory, *inMemory);
      ASSERT_EQ(inMemory->count, fromFile->count) << text;
      for (int i = 0; i < fromFile->count; ++i) {
        EXPECT_EQ(FiguresOf(inMemory->rows[i]), FiguresOf(fromFile->rows[i])) << i;
      }
    }
  }
}

// A long season: the winner's points pass 9999 and every count reaches 100,
// and each driver stays on his one line.
TEST(SeasonTableMerge, AHundredRacesKeepEachDriverOnOneLine) {
  const std::vector<RaceRow> race = {RowOf({"Pat Player", 7, 185, 200, 10, 1, 1, 1, 1, 1, 1, 1}),
                                     RowOf({"Bob Bravo", 22, 170, 199, 0, 1, 0, 0, 1, 1, 2, 2})};
  // Stays empty for race 1, which makes the table; from then on each race merges into the text of
  // the race before.
  std::optional<std::vector<std::string>> lines;
  std::string table;
  for (int r = 1; r <= 100; ++r) {
    table = SeasonTableText(race, lines);
    lines = LinesOf(table);
    // Checked after every race, because the trouble would begin midway: Pat has 54 x 185 = 9990
    // points after race 54 and 10175 after race 55, when his line shifts by a column. A name
    // sought only at its usual column would then be missed and he would get a second line.
    ASSERT_EQ(lines->size(), 2u) << "race " << r << '\n' << table;
  }
  // A hundred times one race: 185 x 100 = 18500 points, 200 x 100 = 20000 laps and 10 x 100 = 1000
  // laps led for Pat. The best and worst finish stay at 1.
  EXPECT_EQ(table,
            "18500 7  Pat Player                20000 1000  100 100 100 100 100 1  1 \n"
            "17000 22 Bob Bravo                 19900 0     100 0  0  100 100 2  2 \n");
  EXPECT_EQ(
      TableFigures(table),
      (std::vector<Figures>{{"Pat Player", 7, 18500, 20000, 1000, 100, 100, 100, 100, 100, 1, 1},
                            {"Bob Bravo", 22, 17000, 19900, 0, 100, 0, 0, 100, 100, 2, 2}}));
}

// The season table worked out by name: a driver's race adds to the line of
// that name, a driver with no line of his name gets one after the others.
void MergeByName(std::vector<Figures>& table, const std::vector<Figures>& race) {
  for (const Figures& row : race) {
    // Whole names are compared, never parts of them, which makes this a plain yardstick for the
    // merge, where the name has to be found inside a line of text.
    const auto line = std::find_if(table.begin(), table.end(),
                                   [&](const Figures& f) { return f.name == row.name; });
    if (line == table.end()) {
      // New drivers are added in the order of the race's rows, the order in which the merge
      // appends them, so the two tables can be compared line by line.
      table.push_back(row);
      continue;
    }
    Figures& f = *line;
    // The right side is built completely before f is overwritten, so the sums use the old figures.
    // The car number is the latest race's, and the race counts as one start whatever its row says.
    f = {row.name,
         row.car,
         f.points + row.points,
         f.laps + row.laps,
         f.led + row.led,
         f.starts + 1,
         f.wins + row.wins,
         f.poles + row.poles,
         f.top5 + row.top5,
         f.top10 + row.top10,
         std::min(f.best, row.best),
         std::max(f.worst, row.worst)};
  }
}

// Random seasons of drivers whose names contain one another ("Al" in "Al
// Unser" in "Al Unser Jr"), each race a random part of them in random order:
// every driver ends on one line of his own with the sums of his races.
TEST(SeasonTableMerge, RandomSeasonsOfNamesThatContainOneAnother) {
  const std::vector<std::string> names = {"Ray Hale", "Ray Halewood", "Hale",   "Al",
                                          "Al Unser", "Al Unser Jr",  "Bo Two", "Ray Hal"};
  // A fixed seed makes each run of the same build draw the same seasons, so a failure can be
  // repeated from its season number.
  std::mt19937 random(20261230);
  for (int season = 0; season < 300; ++season) {
    SCOPED_TRACE("season " + std::to_string(season));
    std::vector<Figures> expected;
    std::optional<std::vector<std::string>> lines;
    std::string table;
    for (int race = 1; race <= 5; ++race) {
      std::vector<std::string> field = names;
      std::shuffle(field.begin(), field.end(), random);
      // Keeps between 1 and 8 of the shuffled names, so no race is without drivers.
      field.resize(1 + random() % field.size());
      std::vector<Figures> rows;  // in finishing order, which is points order here
      for (std::size_t k = 0; k < field.size(); ++k) {
        const int finish = static_cast<int>(k) + 1;
        // Figures follow from the place alone. For k = 2 the finish is 3, the car 12, the points
        // 185 - 15 = 170 and the laps 197. Points fall by 5 for each place, as the merge expects
        // its rows in points order. The winner leads 10 laps and the last driver has the pole, so
        // in a field of one the same driver gets both.
        rows.push_back({field[k], static_cast<int>(k) + 10, 185 - 5 * finish, 200 - finish,
                        finish == 1 ? 10 : 0, 1, finish == 1, k + 1 == field.size(), finish <= 5,
                        finish <= 10, finish, finish});
      }
      std::vector<RaceRow> raceRows;
      for (const Figures& row : rows) raceRows.push_back(RowOf(row));
      table = SeasonTableText(raceRows, lines);
      lines = LinesOf(table);
      MergeByName(expected, rows);
    }
    // Compares order as well as sums. A driver split over two lines, or one whose points went to
    // another, would show here even if it happened in an early race.
    ASSERT_EQ(TableFigures(table), expected) << table;
  }
}

// "Ray Hale" and "Ray Halewood" race apart, then together, scored from the
// stored race results through the standings step; `first` races first.
struct NamePair {
  const char* first;
  const char* second;
};

// Stores a three-race season in which one name is missing from race 1 and the other from race 2,
// so each has to be told from the other while only one of them is driving.
class NamesThatContainOneAnother : public ::testing::TestWithParam<NamePair> {
 protected:
  NamesThatContainOneAnother() {
    const auto [first, second] = GetParam();
    test::WriteText(dir.path() / "stintor.cal", test::CalendarText({{"Ashford 250", "ashford", 40},
                                                                    {"Pine Crest", "pinecrst", 40},
                                                                    {"Red Mesa", "redmesa", 40}}));
    // A line gives the finish, the starting place, the car number, the driver, the laps and the
    // laps led. Here `first` comes second and `second` does not race.
    WriteRace(
        1,
        {{1, 2, 22, "Bo Two", 200, 20}, {2, 3, 5, first, 200, 0}, {3, 1, 33, "Cy Three", 199, 0}});
    // The winner from the pole, with 10 laps led.
    WriteRace(2, {{1, 1, 15, second, 200, 10},
                  {2, 2, 22, "Bo Two", 200, 0},
                  {3, 3, 33, "Cy Three", 198, 0}});
    // Both names race here for the first time together, when each already has a line in the table.
    // `second` starts from the pole again, which gives him 2 poles for the season.
    WriteRace(3, {{1, 2, 33, "Cy Three", 200, 30},
                  {2, 1, 15, second, 200, 0},
                  {3, 4, 5, first, 200, 0},
                  {4, 3, 22, "Bo Two", 150, 0}});
    engine.paths.utilityDir = test::Dos(dir.path());
  }
  void WriteRace(int race, const std::vector<test::ResultLine>& lines) {
    test::WriteText(dir.path() / ("0" + std::to_string(race) + "race.stn"),
                    test::StoredRaceText(lines));
  }
  // Scores one stored race and carries the standings on from the table file left by the call
  // before, so the races have to be scored in order, starting with 1.
  void ScoreTheRace(int race) {
    const auto calendar = ReadCalendarLines(engine);
    ASSERT_TRUE(calendar);
    // The calendar opens with its race count and a heading, so race 1 is at index 2 and race n at
    // n + 1.
    engine.race = CalendarRace(race, ParseRaceLine(calendar->lines[race + 1]));
    ASSERT_EQ(ScoreRace(engine), ScoreOutcome::Done);
  }
  std::vector<std::pair<std::string, int>> Standings() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const SeasonRow& row : StandingsReportRows(engine).rows) {
      rows.emplace_back(row.driverName, row.points);
    }
    return rows;
  }
  // The overview's rows: the driver, the points of each race ('-' for
  // none) and the total.
  static std::vector<std::string> Overview(const std::string& page) {
    // If the page has no such table, find gives npos and substr throws, which fails the test
    // rather than returning an empty overview.
    const std::size_t start = page.find("<table class=\"overview\">");
    const std::string table = page.substr(start, page.find("</table>", start) - start);
    // The dot does not match a line break in this regex syntax, so a row has to stand on one line
    // of the page to be found.
    const std::regex row("<tr>(.*?)</tr>");
    const std::regex cell("<td[^>]*>(.*?)</td>");
    const std::regex points("<small>([0-9]+)</small>");
    std::vector<std::string> rows;
    for (auto r = std::sregex_iterator(table.begin(), table.end(), row);
         r != std::sregex_iterator(); ++r) {
      // A named copy, because the cell iterator below keeps pointing into this string for as long
      // as it runs.
      const std::string cells = (*r)[1];
      std::vector<std::string> texts;
      for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
           c != std::sregex_iterator(); ++c) {
        std::string text = (*c)[1];
        std::smatch won;
        // When a cell holds its points in a small element, just those digits are kept and the rest
        // of the cell is dropped.
        if (std::regex_search(text, won, points)) text = won[1];
        texts.push_back(text == "&#8211;" ? "-" : text);
      }
      if (texts.size() < 3) continue;  // the heading
      // Position, driver, a cell for each race, total.
      std::string text = texts[1] + "|";
      // The loop stops one short of the end because the last cell is the total, which is added
      // after the second bar. Bo Two's row becomes "Bo Two|185,170,160|515".
      for (std::size_t k = 2; k + 1 < texts.size(); ++k) text += (k > 2 ? "," : "") + texts[k];
      rows.push_back(text + "|" + texts.back());
    }
    return rows;
  }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

// After two races Bo has 185 + 170 = 355 and Cy 165 + 165 = 330, while the two similar names have
// a single race each, 185 and 170. Points given to the wrong one of them would show as one driver
// with 355 and the other missing.
TEST_P(NamesThatContainOneAnother, EachDriverEndsOnALineOfHisOwn) {
  const std::string first = GetParam().first;
  const std::string second = GetParam().second;
  ScoreTheRace(1);
  ScoreTheRace(2);
  // The winner of race 2 is in its standings.
  EXPECT_EQ(Standings(), (std::vector<std::pair<std::string, int>>{
                             {"Bo Two", 355}, {"Cy Three", 330}, {second, 185}, {first, 170}}));
  // The padding fills the name up to 25 characters, 13 spaces after "Ray Halewood"; the
  // subtraction is unsigned, so a longer name would wrap around.
  const std::string report = test::ReadText(dir.path() / "02stand.stn");
  EXPECT_NE(report.find(" 3   15     " + second + std::string(25 - second.size(), ' ') +
                        "    185     1     1    1   200    10    1    1     1    1\r\n"),
            std::string::npos)
      << report;
  ScoreTheRace(3);
  // File order, not points order: the three drivers of race 1 come first as they were scored, and
  // `second` follows because his first race was race 2. Bo's laps are 200 + 200 + 150 = 550, and
  // his finishes of 1, 2 and 4 give a best of 1 and a worst of 4.
  EXPECT_EQ(TableFigures(test::ReadText(dir.path() / "Stintor.pts")),
            (std::vector<Figures>{{"Bo Two", 22, 515, 550, 20, 3, 1, 0, 3, 3, 1, 4},
                                  {first, 5, 335, 400, 0, 2, 0, 0, 2, 2, 2, 3},
                                  {"Cy Three", 33, 515, 597, 30, 3, 1, 1, 3, 3, 1, 3},
                                  {second, 15, 355, 400, 10, 2, 1, 2, 2, 2, 1, 2}}));
  // The page's overview adds up each driver's races to his total.
  EXPECT_EQ(Overview(SeasonPageHtml(engine, CodePage::Windows1252)),
            (std::vector<std::string>{"Bo Two|185,170,160|515", "Cy Three|165,165,185|515",
                                      second + "|-,185,170|355", first + "|170,-,165|335"}));
}

// Run both ways round, so that once the longer name meets a table holding the shorter, and once
// the shorter meets a table holding the longer.
INSTANTIATE_TEST_SUITE_P(BothOrders, NamesThatContainOneAnother,
                         ::testing::Values(NamePair{"Ray Hale", "Ray Halewood"},
                                           NamePair{"Ray Halewood", "Ray Hale"}),
                         [](const auto& param) {
                           return std::string(param.param.first).size() <
                                          std::string(param.param.second).size()
                                      ? std::string("ShorterNameFirst")
                                      : std::string("LongerNameFirst");
                         });

struct FieldCase {
  std::int32_t carNumber;
  const char* plainFormat;
  const char* text;
};
class CarField : public ::testing::TestWithParam<FieldCase> {};
TEST_P(CarField, FromOneHundredUpStandsForTheNumberLess100) {
  EXPECT_EQ(CarNumberField(GetParam().carNumber, GetParam().plainFormat), GetParam().text);
}
// Up to 99 the given format is used as it stands; from 100 on the number less 100 is written with
// two digits, so 107 gives 07 and 100 gives 00. The spaces after the number follow the format in
// both cases, which keeps the columns that come after it in place.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CarField,
    ::testing::Values(FieldCase{7, "%-2d ", "7  "}, FieldCase{99, "%-2d ", "99 "},
                      FieldCase{107, "%-2d ", "07 "}, FieldCase{100, "%-2d ", "00 "},
                      FieldCase{115, "%-2d ", "15 "}, FieldCase{7, "%2d    ", " 7    "},
                      FieldCase{107, "%2d    ", "07    "}));

// The same set-up under the other build configuration, which spells the table's file name in lower
// case and draws a shorter rule in the report. Table() and WriteTable() use the capitalised name,
// so they do not suit this fixture.
class MenuScreenSeason : public Season {
 protected:
  MenuScreenSeason() : Season(StintaBConfig) {}
};

TEST_F(MenuScreenSeason, LowerCaseTableAndShorterRule) {
  SetRace({{"Ann Alpha", 3, 185, 1}});
  ASSERT_EQ(UpdateSeasonTable(engine), StepOutcome::Done);
  // Tells the spelling apart only on a file system that distinguishes upper and lower case;
  // elsewhere either name would be found.
  EXPECT_TRUE(fs::exists(dir.path() / "stintor.pts"));
  WriteStandingsReport(engine);
  // The rule is enclosed by line ends on both sides, so it has to be exactly 96 characters, one
  // less than in the first test; a longer one would not match.
  EXPECT_NE(Standings().find("worst\r\n" + std::string(96, '=') + "\r\n 1 "), std::string::npos);
}

}  // namespace
}  // namespace stintor
