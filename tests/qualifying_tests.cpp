/*
 * Tests the step from a qualifying result to a starting grid: the player's result file sets the
 * mode (speed or time) and the player's own figure, the real list gives the other drivers'
 * figures, and the grid build writes times into the saved game's slots and a text report. The
 * fixture lays these files out in a temporary folder and runs the three steps in that order, since
 * the real figures are read in the mode the first step found. The engine's field rows carry the
 * figures from step to step, with the player in row 0. Other fixtures repeat the run with another
 * build's configuration.
 */
#include <gtest/gtest.h>

#include "engine/build_config.h"
#include "engine/qualifying.h"
#include "platform/host/files.h"
#include "test_support.h"
#include "win/win_messages.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;
using test::ColumnsLine;

// A player's result line: the result name, the speed at 35, the lap at 47.
std::string UserLine(const std::string& name, const std::string& speed, const std::string& lap) {
  // The tests fill either the speed or the lap and leave the other empty, as the mode under test
  // needs.
  return ColumnsLine({{0, " 1"}, {4, name}, {35, speed}, {47, lap}});
}
// A real list line: position at 1, car number at 4, name at 7, figure at 25.
std::string RealLine(const std::string& pos, const std::string& car, const std::string& name,
                     const std::string& figure) {
  // The figure is a speed or a lap time; nothing in the line says which, so its reading depends on
  // the mode found earlier in the player's file.
  return ColumnsLine({{1, pos}, {4, car}, {7, name}, {25, figure}});
}

// Three slots from 314 end at 326, which leaves 154 bytes behind them to show that nothing past
// the slots is touched.
constexpr std::size_t SaveSize = 480;

// Common ground for the tests: a temporary folder with the paths set on the engine by hand, so
// that no workspace has to be opened. The input files do not exist until a test writes them, which
// is how a missing file is tested.
class Grid : public ::testing::Test {
 protected:
  // The configuration is a parameter so that a derived fixture can run the same steps for another
  // build; it has to be given here because the engine takes it at construction.
  explicit Grid(const BuildConfig& buildConfig = StintorwConfig) : engine(buildConfig, ui) {
    engine.paths.utilityDir = test::Dos(dir.path());
    engine.paths.simQualResult = test::Dos(dir.path() / "sim" / "05qual.stn");
    engine.paths.realQualFile = test::Dos(dir.path() / "races" / "05" / "05qual.txt");
    engine.paths.qualSaveFile = test::Dos(dir.path() / "sim" / "racesave.bin");
    engine.race.raceNumberText = "05";
    engine.race.trackName = "daytona";
    // A strength of 95 gives the player's speed the factor (200 - 95) / 100 = 1.05, so 180 becomes
    // 189 in the speed tests.
    engine.race.aiStrength = 95;
    SetEntries({"Paul Player", "Ann Alpha", "Bob Bravo"});
    // The result file knows the player by this name, while the report prints the driver name "Paul
    // Player"; the two differ so that a mix-up shows.
    engine.field.rows[0].resultName = "P.Player";
  }

  // Sets the entry count and the names from row 0 on, where the player must come first. Rows past
  // the new count keep what they held, and the player's result name is left alone.
  void SetEntries(const std::vector<std::string>& drivers) {
    engine.entries.entryCount = static_cast<std::int32_t>(drivers.size());
    for (std::size_t i = 0; i < drivers.size(); ++i) engine.field.rows[i].driverName = drivers[i];
  }
  void WriteUser(const std::string& text) {
    test::WriteText(dir.path() / "sim" / "05qual.stn", text);
  }
  void WriteReal(const std::string& text) {
    test::WriteText(dir.path() / "races" / "05" / "05qual.txt", text);
  }
  // Pattern bytes with the player's lap in the slot at `base`.
  std::vector<std::uint8_t> SaveWithLap(std::int32_t lap, std::size_t base = 314) {
    // The lap goes in as four bytes at `base`, which must match the slot start of the build under
    // test and leave four bytes before the end. The rest is a pattern, so a stray write shows up
    // as a changed byte.
    std::vector<std::uint8_t> bytes = test::PatternBytes(SaveSize);
    host::StoreInt32(std::span<std::uint8_t, 4>(bytes.data() + base, 4), lap);
    return bytes;
  }
  void WriteSave(const std::vector<std::uint8_t>& bytes) {
    test::WriteBytes(dir.path() / "sim" / "racesave.bin", bytes);
  }
  std::vector<std::uint8_t> Save() { return test::ReadBytes(dir.path() / "sim" / "racesave.bin"); }
  // The report lands in the utility folder under a name that starts with the race number text,
  // here "05".
  std::string Report() { return test::ReadText(dir.path() / "05qual_r.stn"); }
  bool ReportWritten() { return fs::exists(dir.path() / "05qual_r.stn"); }

  // Runs the whole chain. The player's file must be read first because it decides the mode for the
  // real list, and a real list that is not Done stops the run before the saved game is written.
  StepOutcome Qualify() {
    ReadUserQualifying(engine);
    if (ReadRealQualifying(engine) != StepOutcome::Done) return StepOutcome::Shown;
    return BuildStartingGrid(engine);
  }
  // The same field holds the time as read and, after the grid is built, the grid time, so the
  // moment of the call decides which one a test sees.
  std::uint32_t GridTime(int i) const { return engine.field.rows[i].qualTime; }
  // Turns a recorded notice into the text of the window build's message box, whatever
  // configuration the engine runs with. An index past the recorded notices throws.
  std::string BoxText(std::size_t i) {
    return win::EngineMessageBox(win::StintorwWindowBuild, ui.notices.at(i)).text;
  }

  // The order of these members matters: the engine is built with the recorder, so the recorder
  // must exist first, and the folder outlives both because members are destroyed in reverse.
  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine;
};

// The grid time's low 16 bits in the slot, the slot's other bytes untouched.
void ExpectSlot(const std::vector<std::uint8_t>& save, const std::vector<std::uint8_t>& before,
                std::size_t offset, std::uint32_t gridTime) {
  // Low byte first: 28571 is 0x6F9B, so the slot begins with 0x9B and then 0x6F. The upper two
  // bytes must still be those of the file before the run.
  EXPECT_EQ(save[offset], gridTime & 0xFF) << offset;
  EXPECT_EQ(save[offset + 1], (gridTime >> 8) & 0xFF) << offset;
  EXPECT_EQ(save[offset + 2], before[offset + 2]) << offset;
  EXPECT_EQ(save[offset + 3], before[offset + 3]) << offset;
}

// The player's slot holds a reference lap of 30000. At 180 x 1.05 = 189 his grid time is 30000 /
// 1.05 = 28571.4, cut to 28571. The others come from 180 x 30000 divided by their speed: 5400000 /
// 181 gives 29834 and 5400000 / 179.5 gives 30083, both cut as well.
TEST_F(Grid, SpeedModeWorkedFigures) {
  WriteUser("Pos Car Driver                     Speed\n" + UserLine("P.Player", "180.000", ""));
  WriteReal(RealLine(" 1", "21", "Ann Alpha", "181.000") +
            RealLine(" 2", "22", "Bob Bravo", "179.500"));
  const std::vector<std::uint8_t> before = SaveWithLap(30000);
  WriteSave(before);

  ASSERT_EQ(Qualify(), StepOutcome::Done);
  EXPECT_TRUE(ui.notices.empty());
  // The scaled speed replaces the 180 that was read, and the report prints it too.
  EXPECT_FLOAT_EQ(engine.field.rows[0].qualSpeed, 189.0F);
  EXPECT_EQ(GridTime(0), 28571U);
  EXPECT_EQ(GridTime(1), 29834U);
  EXPECT_EQ(GridTime(2), 30083U);
  EXPECT_EQ(engine.field.rows[1].realQualPos, 1);
  // Slots are four bytes apart and follow the row: 314 + 2 x 4 = 322.
  EXPECT_EQ(engine.field.rows[2].saveSlotOffset, 322);

  const std::vector<std::uint8_t> save = Save();
  // The size is asserted first because the checks below index into the bytes.
  ASSERT_EQ(save.size(), before.size());
  ExpectSlot(save, before, 314, 28571);
  ExpectSlot(save, before, 318, 29834);
  ExpectSlot(save, before, 322, 30083);
  // Outside the three slots, 314 up to 326, the file must be the same byte for byte.
  EXPECT_TRUE(std::equal(save.begin(), save.begin() + 314, before.begin()));
  EXPECT_TRUE(std::equal(save.begin() + 326, save.end(), before.begin() + 326));

  EXPECT_EQ(Report(),
            "          Qualifying order in Race No 05 at daytona track\r\n\r\n"
            "Pos.  Driver                                qual_speed    qual_time\r\n" +
                std::string(69, '-') +
                "\r\n"
                "1      Paul Player                            189.000       28.571\r\n"
                "2      Ann Alpha                              181.000       29.834\r\n"
                "3      Bob Bravo                              179.500       30.083\r\n");
}

// A view reads the report's rows without the file: the sorted order, one
// row per entry, with the grid time in seconds.
TEST_F(Grid, ReportRowsFollowTheSortedOrderBeforeAnyText) {
  // The order is filled in by hand, so the rows can be checked without reading files or building a
  // grid.
  engine.qualBySpeed = false;
  // The fourth name has the smallest time but lies past the entry count of three. It must not
  // appear, which shows both that the count limits the rows and that the order is taken as it
  // stands, not sorted again.
  const std::pair<const char*, std::uint32_t> order[] = {
      {"Ann Alpha", 29834}, {"Paul Player", 30122}, {"Bob Bravo", 70000}, {"Not Entered", 1}};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    engine.qualOrder[i].driverName = order[i].first;
    engine.qualOrder[i].qualTime = order[i].second;
  }
  const QualifyingReport report = QualifyingReportRows(engine);
  EXPECT_FALSE(ReportWritten());
  EXPECT_EQ(report.raceNumberText, "05");
  EXPECT_EQ(report.trackName, "daytona");
  EXPECT_FALSE(report.bySpeed);
  ASSERT_EQ(report.rows.size(), 3U);
  for (std::size_t i = 0; i < report.rows.size(); ++i) {
    EXPECT_EQ(report.rows[i].driverName, order[i].first);
    EXPECT_FLOAT_EQ(report.rows[i].gridSeconds, static_cast<float>(order[i].second) / 1000.0F);
  }
}

// The player's grid time for a reference lap of 30000, divided by (200 - strength) / 100: 30000 /
// 1.05 = 28571, 30000 / 1.00 = 30000, and 30000 / 0.95 = 31578.9, cut to 31578. A higher strength
// therefore moves the player back.
struct StrengthCase {
  int aiStrength;
  std::uint32_t playerGrid;
};
class GridStrength : public Grid, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(GridStrength, PlayerGridTimeFollowsTheStrength) {
  engine.race.aiStrength = GetParam().aiStrength;
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(RealLine("1", "21", "Ann Alpha", "181.000") +
            RealLine("2", "22", "Bob Bravo", "179.500"));
  WriteSave(SaveWithLap(30000));
  ASSERT_EQ(Qualify(), StepOutcome::Done);
  EXPECT_EQ(GridTime(0), GetParam().playerGrid);
  // The real drivers are measured against the player's unadjusted lap.
  EXPECT_EQ(GridTime(1), 29834U);
}
INSTANTIATE_TEST_SUITE_P(Strengths, GridStrength,
                         ::testing::Values(StrengthCase{95, 28571}, StrengthCase{100, 30000},
                                           StrengthCase{105, 31578}));

// The speed column must stay aligned where a digit drops out: "99.500" gets one more leading space
// than "100.000". The times are 5400000 / 100 = 54000 and 5400000 / 99.5 = 54271.4, cut to 54271.
TEST_F(Grid, SpeedsPrintedSevenWideAtAndBelowOneHundred) {
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(RealLine("1", "21", "Ann Alpha", "100.000") +
            RealLine("2", "22", "Bob Bravo", "99.500"));
  WriteSave(SaveWithLap(30000));
  ASSERT_EQ(Qualify(), StepOutcome::Done);
  const std::string report = Report();
  EXPECT_NE(report.find("2      Ann Alpha                              100.000       54.000\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("3      Bob Bravo                               99.500       54.271\r\n"),
            std::string::npos)
      << report;
}

// In time mode the real laps go into the grid as they are, with "1:10.000" read as 70 seconds, and
// the player's lap alone is scaled by a percentage of the reference lap.
TEST_F(Grid, TimeModeWorkedFigures) {
  // The heading's "Time" switches the mode before the player's line.
  WriteUser("Pos Car Driver                     Speed       Time\n" +
            UserLine("P.Player", "", "30.123"));
  WriteReal(RealLine(" 1", "21", "Ann Alpha", "30.500") +
            RealLine(" 2", "22", "Bob Bravo", "1:10.000"));
  const std::vector<std::uint8_t> before = SaveWithLap(30123);
  WriteSave(before);

  // The steps are called one by one here, because building the grid overwrites the times that the
  // two readers leave in the rows.
  ReadUserQualifying(engine);
  EXPECT_FALSE(engine.qualBySpeed);
  EXPECT_EQ(engine.field.rows[0].qualTime, 30122U);  // the seconds were held as float
  ASSERT_EQ(ReadRealQualifying(engine), StepOutcome::Done);
  EXPECT_EQ(GridTime(1), 30500U);
  EXPECT_EQ(GridTime(2), 70000U);
  ASSERT_EQ(BuildStartingGrid(engine), StepOutcome::Done);
  // The factor is a whole number: 30122 x 100 / 30123 is 99.99, cut to 99. Then 30122 x 99 / 100 =
  // 29820.78 is cut to 29820. The strength of 95 plays no part in this figure.
  EXPECT_EQ(GridTime(0), 29820U);  // F = 99
  EXPECT_EQ(GridTime(1), 30500U);
  EXPECT_EQ(GridTime(2), 70000U);

  const std::vector<std::uint8_t> save = Save();
  ExpectSlot(save, before, 314, 29820);
  ExpectSlot(save, before, 318, 30500);
  ExpectSlot(save, before, 322, 4464);  // 70000 in 16 bits

  // Time mode drops the speed column, shortens the rule from 69 to 53 dashes, and prints a lap
  // over a minute in plain seconds. The row keeps the full 70000, although the slot holds its low
  // 16 bits.
  EXPECT_EQ(Report(),
            "          Qualifying order in Race No 05 at daytona track\r\n\r\n"
            "Pos.  Driver                                qual_time\r\n" +
                std::string(53, '-') +
                "\r\n"
                "1      Paul Player                             29.820\r\n"
                "2      Ann Alpha                               30.500\r\n"
                "3      Bob Bravo                               70.000\r\n");
}

// A player's time, the reference lap in the saved game, and the grid time that follows from the
// two.
struct FactorCase {
  std::uint32_t playerTime;
  std::int32_t reference;
  std::uint32_t playerGrid;
};
class GridFactor : public Grid, public ::testing::WithParamInterface<FactorCase> {};

// Enters at the grid step, so the test must set what the two readers would have left: the mode,
// the times and the slot offsets. The real times are deliberately not in table order, and each
// must stay with its own row after the sort.
TEST_P(GridFactor, TimeModeScalesByTheWholePercentage) {
  engine.qualBySpeed = false;
  engine.field.rows[0].qualTime = GetParam().playerTime;
  for (int i = 0; i < 3; ++i) engine.field.rows[i].saveSlotOffset = 314 + 4 * i;
  engine.field.rows[1].qualTime = 30200;
  engine.field.rows[2].qualTime = 30100;
  WriteSave(SaveWithLap(GetParam().reference));
  ASSERT_EQ(BuildStartingGrid(engine), StepOutcome::Done);
  EXPECT_EQ(GridTime(0), GetParam().playerGrid);
  EXPECT_EQ(GridTime(1), 30200U);
  EXPECT_EQ(GridTime(2), 30100U);
}
// The cut percentage makes a jump: 30122 against 30123 counts as 99 and gives 29820, while one
// thousandth more counts as 100 and stays 30123. A slower player gets 30000 x 100 / 29000 = 103.4,
// cut to 103, so 30900.
INSTANTIATE_TEST_SUITE_P(Factors, GridFactor,
                         ::testing::Values(FactorCase{30122, 30123, 29820},
                                           FactorCase{30123, 30123, 30123},
                                           FactorCase{30000, 29000, 30000 * 103 / 100}));

// In time mode entries with the same time are not exchanged. The 29000 in the middle has to move
// to the front past the player, and the player must still come before the real driver he ties
// with.
TEST_F(Grid, EqualTimesKeepTablePlayerFirst) {
  engine.qualBySpeed = false;
  engine.qualOrder[0].qualTime = 30000;
  engine.qualOrder[1].qualTime = 29000;
  engine.qualOrder[2].qualTime = 30000;
  engine.qualOrder[0].driverName = "player";
  engine.qualOrder[2].driverName = "real";
  SortQualifyingOrder(engine, 0, 3);
  EXPECT_EQ(engine.qualOrder[1].driverName, "player");
  EXPECT_EQ(engine.qualOrder[2].driverName, "real");
}

TEST_F(Grid, EqualSpeedsEndInTheExchangeOrder) {
  // Exchanging on equal speeds reverses a run of ties.
  for (int i = 0; i < 3; ++i) {
    engine.qualOrder[i].qualSpeed = 150.0F;
    engine.qualOrder[i].driverName = std::string(1, static_cast<char>('a' + i));
  }
  // The fastest entry starts last, so sorting has to carry it past the whole run of ties. The
  // engine is left in its initial speed mode, where the highest figure comes first.
  engine.qualOrder[3].qualSpeed = 160.0F;
  engine.qualOrder[3].driverName = "fast";
  SortQualifyingOrder(engine, 0, 4);
  EXPECT_EQ(engine.qualOrder[0].driverName, "fast");
  EXPECT_EQ(engine.qualOrder[1].driverName, "c");
  EXPECT_EQ(engine.qualOrder[2].driverName, "b");
  EXPECT_EQ(engine.qualOrder[3].driverName, "a");
}

// A lap as it stands in a file and its value in seconds.
struct LapCase {
  const char* text;
  double seconds;
};
class LapText : public ::testing::TestWithParam<LapCase> {};
TEST_P(LapText, TimeNotationReadsSecondsOrMinutes) {
  EXPECT_DOUBLE_EQ(TimeNotation(GetParam().text), GetParam().seconds);
}
// With a colon the minutes are added: "1:02.345" is 60 + 2.345. At most two digits before the
// colon count, so "112:01.0" reads as 12 x 60 + 1 = 721. Blanks and a line end around the text do
// no harm, and empty text gives 0, which the grid step treats as a missing figure.
INSTANTIATE_TEST_SUITE_P(Texts, LapText,
                         ::testing::Values(LapCase{"49.421", 49.421}, LapCase{"1:02.345", 62.345},
                                           LapCase{" 1:02.5\n", 62.5}, LapCase{"12:00.25", 720.25},
                                           LapCase{"112:01.0", 721.0}, LapCase{"", 0.0}));

// The line with the player's own name ends the reading, so "Time" must come in a heading above it
// to have an effect. Below it the mode stays at speed and 180.000 is taken as a speed.
TEST_F(Grid, TimeAfterThePlayersLineIsNeverSeen) {
  WriteUser(UserLine("P.Player", "180.000", "") + "Time\n");
  ReadUserQualifying(engine);
  EXPECT_TRUE(engine.qualBySpeed);
  EXPECT_FLOAT_EQ(engine.field.rows[0].qualSpeed, 180.0F);
}

// With five entries the real list can hold positions up to 4, as the player is not in it. Position
// 5 therefore ends the reading, and the "Al Unser" line behind it is lost although its own
// position would be valid.
TEST_F(Grid, RealListReadingRules) {
  SetEntries({"Paul Player", "Al Unser", "Al Unser Jr", "Bob Bravo", "Cid Cobb"});
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(RealLine("NQ", "31", "Al Unser Jr", "181.000") +  // position 0 still counts
            RealLine(" 2", "32", "Dan Nobody", "180.000") +   // names no entry
            RealLine(" 3", "33", "Bob Bravo", "179.000") +    // still read after it
            RealLine(" 5", "35", "Cid Cobb", "178.000") +     // 5 entries: ends the list
            RealLine(" 4", "34", "Al Unser", "177.000"));
  ReadUserQualifying(engine);
  // A name without an entry and entries without a line make the result Shown, which keeps the grid
  // from being built on an incomplete field.
  EXPECT_EQ(ReadRealQualifying(engine), StepOutcome::Shown);

  // The entry named exactly takes the line, not the first one it contains.
  EXPECT_EQ(engine.field.rows[2].realQualPos, 0);
  // The line "NQ" has no number and reads as position 0, yet its speed counts. Its slot still
  // comes from the table row, 314 + 2 x 4, not from the position in the list.
  EXPECT_FLOAT_EQ(engine.field.rows[2].qualSpeed, 181.0F);
  EXPECT_EQ(engine.field.rows[2].saveSlotOffset, 322);
  // An offset of 0 marks an entry that got no line; rows 1 and 4 are the two named in the notices
  // below.
  EXPECT_EQ(engine.field.rows[1].saveSlotOffset, 0);
  EXPECT_EQ(engine.field.rows[3].saveSlotOffset, 326);
  EXPECT_EQ(engine.field.rows[0].saveSlotOffset, 314);
  EXPECT_EQ(engine.field.rows[4].saveSlotOffset, 0);

  // The unknown name is reported while the list is read. The entries left over follow in table
  // order, so Al Unser comes before Cid Cobb although Cid Cobb's line stood first.
  ASSERT_EQ(ui.ids(), (std::vector<Message>{Message::QualMismatch, Message::EntryNotInRealList,
                                            Message::EntryNotInRealList}));
  EXPECT_EQ(BoxText(0),
            "Different entries in NNqual.txt and CAR files (or missing CAR): \n#32, Dan Nobody "
            "listed in NNqual has different driver name in CAR file !!!\n"
            "Please exit, correct NNqual or CAR file to match the driver's name !");
  // These notices carry the bare driver name as their text.
  EXPECT_EQ(ui.notices[1].text, "Al Unser");
  EXPECT_EQ(ui.notices[2].text, "Cid Cobb");
}

// Drivers whose names contain one another each find their own line; a
// name found only as text in a line goes to the first entry in table order.
struct RealNameCase {
  // The entry numbers in `speeds` count the player as 0, so the first name in `entries` is 1. An
  // empty `notices` means that all entries found their line.
  const char* name;
  std::vector<std::string> entries;           // after the player
  std::vector<std::string> listed;            // the real list's names, speeds 181, 180, ...
  std::vector<std::pair<int, float>> speeds;  // entry and the speed it got
  std::vector<Message> notices;
};

class RealListNames : public Grid, public ::testing::WithParamInterface<RealNameCase> {};

TEST_P(RealListNames, EachLineGoesToItsOwnEntry) {
  const RealNameCase& c = GetParam();
  std::vector<std::string> drivers{"Paul Player"};
  drivers.insert(drivers.end(), c.entries.begin(), c.entries.end());
  SetEntries(drivers);
  std::string list;
  for (std::size_t i = 0; i < c.listed.size(); ++i) {
    // Line i gets position i + 1, car number 30 + i and speed 181 - i, so the speed an entry ends
    // up with tells which line it took.
    list += RealLine(" " + std::to_string(i + 1), "3" + std::to_string(i), c.listed[i],
                     std::to_string(181 - static_cast<int>(i)) + ".000");
  }
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(list);
  ReadUserQualifying(engine);
  // The outcome is not checked because one case leaves an entry without a line; the notices
  // compared at the end tell the cases apart.
  ReadRealQualifying(engine);
  for (const auto& [entry, speed] : c.speeds) {
    EXPECT_FLOAT_EQ(engine.field.rows[entry].qualSpeed, speed) << entry;
    // The slot goes with the entry: "Al Unser Jr", listed first but entered second, has 314 + 4 x
    // 2 = 322.
    EXPECT_EQ(engine.field.rows[entry].saveSlotOffset, 314 + 4 * entry) << entry;
  }
  EXPECT_EQ(ui.ids(), c.notices);
}

// In the last case "Bob Bravo Sr" is nobody's exact name but contains both entries' names. The
// first in the table, "Bob", takes the line and its 181, and "Bob Bravo" is reported as not in the
// list.
INSTANTIATE_TEST_SUITE_P(Cases, RealListNames,
                         ::testing::Values(RealNameCase{"SonListedFirst",
                                                        {"Al Unser", "Al Unser Jr"},
                                                        {"Al Unser Jr", "Al Unser"},
                                                        {{1, 180.0F}, {2, 181.0F}},
                                                        {}},
                                           RealNameCase{"FatherListedFirst",
                                                        {"Al Unser", "Al Unser Jr"},
                                                        {"Al Unser", "Al Unser Jr"},
                                                        {{1, 181.0F}, {2, 180.0F}},
                                                        {}},
                                           RealNameCase{"SonEnteredFirst",
                                                        {"Al Unser Jr", "Al Unser"},
                                                        {"Al Unser Jr", "Al Unser"},
                                                        {{1, 181.0F}, {2, 180.0F}},
                                                        {}},
                                           RealNameCase{"ContainedTextGoesToTheFirstEntry",
                                                        {"Bob", "Bob Bravo"},
                                                        {"Bob Bravo Sr"},
                                                        {{1, 181.0F}},
                                                        {Message::EntryNotInRealList}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The speed shows which result line was taken for the player: 181 for the first, 182 for the
// second.
struct PlayerLineCase {
  const char* name;
  std::vector<std::string> resultNames;  // the lines' names, speeds 181, 182, ...
  float speed;
};

class PlayerLine : public Grid, public ::testing::WithParamInterface<PlayerLineCase> {};

TEST_P(PlayerLine, TheResultNameAsItsOwnFieldWins) {
  std::string result;
  for (std::size_t i = 0; i < GetParam().resultNames.size(); ++i) {
    result += UserLine(GetParam().resultNames[i], std::to_string(181 + i) + ".000", "");
  }
  WriteUser(result);
  ReadUserQualifying(engine);
  EXPECT_FLOAT_EQ(engine.field.rows[0].qualSpeed, GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerLine,
    ::testing::Values(PlayerLineCase{"LongerNameFirst", {"P.Player Jr", "P.Player"}, 182.0F},
                      PlayerLineCase{"OwnNameFirst", {"P.Player", "P.Player Jr"}, 181.0F},
                      PlayerLineCase{"PrefixedNameFirst", {"XP.Player", "P.Player"}, 182.0F},
                      PlayerLineCase{"OnlyAsContainedText", {"A.B", "P.Player Jr"}, 182.0F}),
    [](const auto& param) { return std::string(param.param.name); });

// Position 2 would be valid among three entries, but the -1 line before it has already ended the
// reading, so Bob Bravo is reported as missing.
TEST_F(Grid, NegativePositionEndsTheList) {
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(RealLine(" 1", "21", "Ann Alpha", "181.000") + RealLine("-1", "", "", "") +
            RealLine(" 2", "22", "Bob Bravo", "179.500"));
  ReadUserQualifying(engine);
  EXPECT_EQ(ReadRealQualifying(engine), StepOutcome::Shown);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::EntryNotInRealList});
}

// The arithmetic of each build to the last bit: the constants as
// multiplications by their inverses in the window builds and as divisions in
// the menu-screen build, and the float32 stores between the steps.
struct ArithmeticCase {
  const char* name;
  const BuildConfig* config;
  std::string userLine;    // the player's result line
  std::string realFigure;  // Ann Alpha's figure in the real list
  // The lap stored in the player's slot of the saved game before the run.
  std::int32_t reference;
  int aiStrength;
  // Speed cases put 0 here, which is not compared.
  std::uint32_t realListTime;  // Ann Alpha's qualTime as read, time mode only
  std::uint32_t playerGrid;
  std::uint32_t realGrid;
};

class GridArithmetic : public Grid, public ::testing::WithParamInterface<ArithmeticCase> {
 protected:
  // GetParam is static in GoogleTest and the parameter is set before the fixture is constructed,
  // so it can be used here while the base is still being initialised.
  GridArithmetic() : Grid(*GetParam().config) {}
};

TEST_P(GridArithmetic, GridTimesToTheLastBit) {
  const ArithmeticCase& c = GetParam();
  engine.race.aiStrength = c.aiStrength;
  WriteUser(c.userLine);
  // Both real drivers get the same figure, so the list is complete and Ann Alpha's row is enough
  // to check.
  WriteReal(RealLine(" 1", "21", "Ann Alpha", c.realFigure) +
            RealLine(" 2", "22", "Bob Bravo", c.realFigure));
  WriteSave(SaveWithLap(c.reference));
  ReadUserQualifying(engine);
  ASSERT_EQ(ReadRealQualifying(engine), StepOutcome::Done);
  // This must be checked before the grid is built, which can change the value: 16777217 as read
  // becomes 16777218 in one of the cases.
  if (!engine.qualBySpeed) {
    EXPECT_EQ(GridTime(1), c.realListTime);
  }
  ASSERT_EQ(BuildStartingGrid(engine), StepOutcome::Done);
  EXPECT_EQ(GridTime(0), c.playerGrid);
  EXPECT_EQ(GridTime(1), c.realGrid);
}

const std::string SpeedLine179617 = UserLine("P.Player", "179.617", "");
const std::string SpeedLine178014 = UserLine("P.Player", "178.014", "");
const std::string TimeLine30123 = "Time\n" + UserLine("P.Player", "", "30.123");

// In the speed cases the exact quotient is a whole number, 28006 / 0.95 = 29480. A rounding error
// of a single bit below it is therefore cut to 29479, which makes the order of operations and the
// float stores visible.
INSTANTIATE_TEST_SUITE_P(
    Builds, GridArithmetic,
    ::testing::Values(
        // 20.023 x 100 x 0.01 x 1000 lands just above 20023; divided by 100 just below.
        ArithmeticCase{"RealTimeTimesAHundredth", &StintorwConfig, TimeLine30123, "20.023", 30123,
                       95, 20023, 29820, 20023},
        ArithmeticCase{"RealTimeDividedByAHundred", &StintaBConfig, TimeLine30123, "20.023", 30123,
                       95, 20022, 29820, 20022},
        // The player's grid time differs by one between the builds.
        ArithmeticCase{"SpeedWindowBuild", &StintorwConfig, SpeedLine179617, "181.000", 28006, 105,
                       0, 29480, 27792},
        ArithmeticCase{"SpeedMenuScreenBuild", &StintaBConfig, SpeedLine179617, "181.000", 28006,
                       105, 0, 29479, 27792},
        // k x speed is held as float32 before the hundredth: kept in extended
        // precision the grid time would be 29479.
        ArithmeticCase{"ScaledSpeedHeldAsFloat", &StintorwConfig, SpeedLine178014, "181.000", 28006,
                       105, 0, 29480, 27543},
        ArithmeticCase{"ScaledSpeedHeldAsFloatMenuScreen", &StintaBConfig, SpeedLine178014,
                       "181.000", 28006, 105, 0, 29480, 27543},
        // The grid time is held as float32, where 16777217 has no value of its
        // own: a hair above it (times 0.01 x 100) rounds up, exactly it (100 / 100)
        // rounds to even.
        ArithmeticCase{"GridTimeHeldAsFloat", &StintorwConfig, TimeLine30123, "16777.217", 30123,
                       95, 16777217, 29820, 16777218},
        ArithmeticCase{"GridTimeHeldAsFloatMenuScreen", &StintaBConfig, TimeLine30123, "16777.217",
                       30123, 95, 16777217, 29820, 16777216}),
    [](const auto& param) { return std::string(param.param.name); });

// As an unsigned value -30000 is 4294937296, larger than any real lap, so it goes behind 30000. A
// signed comparison would put it in front.
TEST_F(Grid, TimesCompareAsUnsignedSoANegativeTimeSortsLast) {
  engine.qualBySpeed = false;
  const std::int32_t times[] = {30000, -30000, 29000};
  for (int i = 0; i < 3; ++i) {
    engine.qualOrder[i].qualTime = static_cast<std::uint32_t>(times[i]);
    engine.qualOrder[i].driverName = std::to_string(times[i]);
  }
  SortQualifyingOrder(engine, 0, 3);
  EXPECT_EQ(engine.qualOrder[0].driverName, "29000");
  EXPECT_EQ(engine.qualOrder[1].driverName, "30000");
  EXPECT_EQ(engine.qualOrder[2].driverName, "-30000");
}

// Inputs with one figure missing, and the single notice they must lead to.
struct RefusalCase {
  const char* name;
  std::string user;
  std::string real;
  std::int32_t reference;
  Message message;
  // The notice's own text, before the message box wording is put around it: the name concerned, or
  // empty where the reference lap is at fault.
  std::string text;
};
class GridRefusal : public Grid, public ::testing::WithParamInterface<RefusalCase> {};

// A grid from a missing figure would be garbage: nothing is written and the
// user is told, so the saved game is ready for another qualifying.
TEST_P(GridRefusal, NothingIsWrittenFromAMissingFigure) {
  const RefusalCase& c = GetParam();
  WriteUser(c.user);
  WriteReal(c.real);
  const std::vector<std::uint8_t> before = SaveWithLap(c.reference);
  WriteSave(before);
  EXPECT_EQ(Qualify(), StepOutcome::Shown);
  // The whole file is compared, so a grid that was half written before the refusal would fail
  // here.
  EXPECT_EQ(Save(), before);
  EXPECT_FALSE(ReportWritten());
  ASSERT_EQ(ui.ids(), std::vector<Message>{c.message});
  EXPECT_EQ(ui.notices[0].text, c.text);
  // The box must have wording of its own even when the notice's text is empty.
  EXPECT_FALSE(BoxText(0).empty());
}
// A complete real list in speed mode, also used by the fixtures of the other builds below.
const std::string FullList =
    RealLine("1", "21", "Ann Alpha", "181.000") + RealLine("2", "22", "Bob Bravo", "179.500");
// A zero speed or a zero reference lap in time mode would be divided by, and a zero reference lap
// in speed mode would turn the grid times into 0. The missing player is named by the result name
// searched for, the real driver by the driver name.
INSTANTIATE_TEST_SUITE_P(
    Figures, GridRefusal,
    ::testing::Values(RefusalCase{"PlayerMissing", UserLine("Someone", "180.000", ""), FullList,
                                  30000, Message::PlayerLapNotFound, "P.Player"},
                      RefusalCase{"ZeroSpeed", UserLine("P.Player", "180.000", ""),
                                  RealLine("1", "21", "Ann Alpha", "181.000") +
                                      RealLine("2", "22", "Bob Bravo", "0.000"),
                                  30000, Message::ZeroQualifyingFigure, "Bob Bravo"},
                      RefusalCase{"ZeroReferenceTime",
                                  "Time\n" + UserLine("P.Player", "", "30.123"),
                                  RealLine("1", "21", "Ann Alpha", "30.5") +
                                      RealLine("2", "22", "Bob Bravo", "30.6"),
                                  0, Message::ZeroReferenceLap, ""},
                      RefusalCase{"ZeroReferenceSpeed", UserLine("P.Player", "180.000", ""),
                                  FullList, 0, Message::ZeroReferenceLap, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// No real list is written here. A missing file gives one notice of its own, not one for each entry
// that could not be found in it.
TEST_F(Grid, MissingRealListIsReported) {
  WriteUser(UserLine("P.Player", "180.000", ""));
  ReadUserQualifying(engine);
  EXPECT_EQ(ReadRealQualifying(engine), StepOutcome::Shown);
  EXPECT_EQ(ui.ids(), std::vector<Message>{Message::RealQualMissing});
}

// The same steps with a configuration whose saved game keeps the slots at another place.
class SecondBuildGrid : public Grid {
 protected:
  SecondBuildGrid() : Grid(StintorbConfig) {}
};

// The slots are 36, 40 and 44, so from 48 on the file must be unchanged. The reference lap has to
// be put at 36 as well, since it is read from the player's slot; the grid times equal those of the
// first build.
TEST_F(SecondBuildGrid, SlotsStartAt36) {
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(FullList);
  const std::vector<std::uint8_t> before = SaveWithLap(30000, 36);
  WriteSave(before);
  ASSERT_EQ(Qualify(), StepOutcome::Done);
  const std::vector<std::uint8_t> save = Save();
  ExpectSlot(save, before, 36, 28571);
  ExpectSlot(save, before, 40, 29834);
  ExpectSlot(save, before, 44, 30083);
  EXPECT_TRUE(std::equal(save.begin() + 48, save.end(), before.begin() + 48));
}

// The configuration that reads the player's slot by mode, divides by its constants and starts the
// report title with tabs.
class MenuScreenGrid : public Grid {
 protected:
  MenuScreenGrid() : Grid(StintaBConfig) {}
};

TEST_F(MenuScreenGrid, TimeModeReadsTwoBytesOfThePlayersSlot) {
  WriteUser("Time\n" + UserLine("P.Player", "", "30.123"));
  WriteReal(RealLine("1", "21", "Ann Alpha", "30.500") +
            RealLine("2", "22", "Bob Bravo", "1:10.000"));
  // The upper two bytes are filled to tell the reads apart: the low two still give 30123, hence 99
  // percent and 29820, while the full value 2130736555 would cut the percentage to 0.
  WriteSave(SaveWithLap(0x7F00'0000 + 30123));
  ASSERT_EQ(Qualify(), StepOutcome::Done);
  EXPECT_EQ(GridTime(0), 29820U);
  EXPECT_EQ(GridTime(2), 70000U);
  const std::string title = "\t\tQualifying order in Race No 05 at daytona track\r\n\r\n";
  // The title is compared alone: two tabs stand where the window build prints ten blanks.
  EXPECT_EQ(Report().substr(0, title.size()), title);
}

// The reference lap of 30000 leads to the same three grid times as in the window build; dividing
// by the constants makes no difference for these figures.
TEST_F(MenuScreenGrid, SpeedModeReadsTheWholeSlot) {
  WriteUser(UserLine("P.Player", "180.000", ""));
  WriteReal(FullList);
  WriteSave(SaveWithLap(30000));
  ASSERT_EQ(Qualify(), StepOutcome::Done);
  EXPECT_EQ(GridTime(0), 28571U);
  EXPECT_EQ(GridTime(1), 29834U);
  EXPECT_EQ(GridTime(2), 30083U);
}

}  // namespace
}  // namespace stintor
