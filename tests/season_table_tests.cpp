#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "build_config.h"
#include "scoring.h"
#include "season_table.h"
#include "test_support.h"
#include "win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

struct Race {
  std::string name;
  int car;
  int points;
  int finish;
  int laps = 200;
  int led = 0;
};

class Season : public ::testing::Test {
 protected:
  explicit Season(const BuildConfig& buildConfig = StintorwConfig) : engine(buildConfig, ui) {
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.race.raceNumberText = "05";
    engine.race.eventName = "Daytona 300";
    engine.race.trackName = "daytona";
  }
  // Race rows as scoring leaves them, in points order.
  void SetRace(const std::vector<Race>& rows) {
    engine.raceRows.count = static_cast<std::int32_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ResultRow& row = engine.raceRows.rows[i];
      row = ResultRow{};
      row.driverName = rows[i].name;
      row.carNumber = rows[i].car;
      row.points = rows[i].points;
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
  engine.raceRows.rows[1].starts = 0;  // every line of a new table counts one start
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  WriteStandingsReport(engine);
  EXPECT_EQ(Table(),
            "185  07 Ann Alpha                 200   120   1  1  0  1  1  1  1 \r\n"
            "170  22 Bob Bravo                 200   0     1  0  0  1  1  2  2 \r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "Stintor.tmp"));
  EXPECT_EQ(Standings(),
            StandingsHeading + std::string(97, '=') +
                "\r\n"
                " 1   07     Ann Alpha                    185     1     1    0   200   "
                "120    1    1     1    1\r\n"
                " 2   22     Bob Bravo                    170     1     0    0   200     "
                "0    1    1     2    2\r\n");
}

TEST_F(Season, MergeKeepsOldLinesInPlaceAndAppendsNewDrivers) {
  const std::string absent = "300  9  Old Timer                 400   10    2  0  0  1  2  3  8 \n";
  WriteTable(absent + "200  12 Ann Alpha                 390   50    2  1  1  1  1  3  30\n");
  SetRace({{"Cid Cobb", 107, 180, 1}, {"Ann Alpha", 14, 170, 12, 199, 0}});
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  EXPECT_EQ(Table(),
            "300  9  Old Timer                 400   10    2  0  0  1  2  3  8 \r\n"
            "370  14 Ann Alpha                 589   50    3  1  1  1  1  3  30\r\n"
            "180  07 Cid Cobb                  200   0     1  1  0  1  1  1  1 \r\n");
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
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  EXPECT_EQ(engine.raceRows.count, 2);
  EXPECT_EQ(engine.raceRows.rows[1].points, 170);
  EXPECT_EQ(engine.raceRows.rows[1].starts, 1);

  const StandingsReport report = StandingsReportRows(engine);
  EXPECT_FALSE(fs::exists(dir.path() / "05stand.stn"));
  EXPECT_EQ(report.raceNumberText, "05");
  EXPECT_EQ(report.eventName, "Daytona 300");
  EXPECT_EQ(report.trackName, "daytona");
  std::vector<std::pair<std::string, int>> rows;
  for (const ResultRow& row : report.rows) rows.emplace_back(row.driverName, row.starts);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"Ann Alpha", 3}, {"Cid Cobb", 1}}));
}

struct BestWorstCase {
  int finish;
  int best;
  int worst;
};
class BestWorst : public Season, public ::testing::WithParamInterface<BestWorstCase> {};

TEST_P(BestWorst, MergedWithTheOldLine) {
  WriteTable("200  12 Ann Alpha                 390   50    2  1  1  1  1  3  30\n");
  SetRace({{"Ann Alpha", 12, 150, GetParam().finish}});
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  EXPECT_EQ(engine.seasonTable.rows[0].bestFinish, GetParam().best);
  EXPECT_EQ(engine.seasonTable.rows[0].worstFinish, GetParam().worst);
}
INSTANTIATE_TEST_SUITE_P(Finishes, BestWorst,
                         ::testing::Values(BestWorstCase{12, 3, 30}, BestWorstCase{1, 1, 30},
                                           BestWorstCase{35, 3, 35}));

// Drivers whose names contain one another, and names only found as text.
struct NameCase {
  const char* name;
  std::vector<std::pair<std::string, int>> oldTable;  // name and points, in file order
  std::vector<Race> race;                             // in points order
  std::vector<std::pair<std::string, int>> newTable;  // name and points, in file order
};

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
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  std::vector<std::pair<std::string, int>> lines;
  std::istringstream table(Table());
  for (std::string line; std::getline(table, line);) {
    const std::string name = line.substr(8, 25);
    lines.emplace_back(name.substr(0, name.find("  ")), std::stoi(line));
  }
  EXPECT_EQ(lines, c.newTable);
}

const std::string LongName = "Bartholomew Christopherson";  // past the 25 of the name field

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
                      // A name field that lies within a race driver's name marks him as
                      // known, though his name is not in the line.
                      NameCase{"FieldWithinANameCountsAsKnown",
                               {{"Smith", 300}},
                               {{"John Smith", 1, 180, 1}},
                               {{"Smith", 300}}},
                      NameCase{"DifferentNamesAsBefore",
                               {{"Ann Alpha", 300}, {"Bob Bravo", 200}},
                               {{"Cid Cobb", 1, 180, 1}, {"Ann Alpha", 2, 170, 2}},
                               {{"Ann Alpha", 470}, {"Bob Bravo", 200}, {"Cid Cobb", 180}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Season, EqualSeasonPointsKeepTheFileOrder) {
  WriteTable(
      "100  1  Zed Zulu                  10    0     1  0  0  0  0  20 20\n"
      "300  2  Old Timer                 10    0     1  0  0  0  0  20 20\n"
      "100  3  Amy Apple                 10    0     1  0  0  0  0  20 20\n");
  SetRace({{"Old Timer", 2, 50, 30}});
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{
                        {"Old Timer", 350}, {"Zed Zulu", 100}, {"Amy Apple", 100}}));
}

TEST_F(Season, NewDriverAfterALastLineWithoutLineFeedStartsItsOwnLine) {
  WriteTable("100  1  Zed Zulu                  10    0     1  0  0  0  0  20 20");
  SetRace({{"Amy Apple", 3, 175, 1}});
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  EXPECT_EQ(Table(),
            "100  1  Zed Zulu                  10    0     1  0  0  0  0  20 20\r\n"
            "175  3  Amy Apple                 200   0     1  1  0  1  1  1  1 \r\n");
  EXPECT_EQ(engine.seasonTable.count, 2);
}

TEST_F(Season, TableBeyondTheRowsIsKeptWhole) {
  std::string old;
  for (int i = 0; i < 105; ++i) {
    old += test::ColumnsLine(
        {{0, std::to_string(500 - i)}, {5, "1"}, {8, "Driver " + std::to_string(i)}, {34, "1"}});
  }
  WriteTable(old);
  SetRace({{"Newcomer", 3, 175, 1}});
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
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
  EXPECT_EQ(UpdateSeasonTable(engine), 1);
  EXPECT_EQ(Table(), old);
  ASSERT_EQ(ui.ids(), std::vector<Message>{Message::FileWriteFailed});
  EXPECT_EQ(ui.notices[0].text, "Stintor.pts");
  EXPECT_NE(win::EngineMessageBox(StintorwConfig, ui.notices[0]).text.find("'Stintor.pts'"),
            std::string::npos);
}

struct FieldCase {
  std::int32_t carNumber;
  const char* plainFormat;
  const char* text;
};
class CarField : public ::testing::TestWithParam<FieldCase> {};
TEST_P(CarField, FromOneHundredUpStandsForTheNumberLess100) {
  EXPECT_EQ(CarNumberField(GetParam().carNumber, GetParam().plainFormat), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Numbers, CarField,
    ::testing::Values(FieldCase{7, "%-2d ", "7  "}, FieldCase{99, "%-2d ", "99 "},
                      FieldCase{107, "%-2d ", "07 "}, FieldCase{100, "%-2d ", "00 "},
                      FieldCase{115, "%-2d ", "15 "}, FieldCase{7, "%2d    ", " 7    "},
                      FieldCase{107, "%2d    ", "07    "}));

class MenuScreenSeason : public Season {
 protected:
  MenuScreenSeason() : Season(StintaBConfig) {}
};

TEST_F(MenuScreenSeason, LowerCaseTableAndShorterRule) {
  SetRace({{"Ann Alpha", 3, 185, 1}});
  ASSERT_EQ(UpdateSeasonTable(engine), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "stintor.pts"));
  WriteStandingsReport(engine);
  EXPECT_NE(Standings().find("worst\r\n" + std::string(96, '=') + "\r\n 1 "), std::string::npos);
}

}  // namespace
}  // namespace stintor
