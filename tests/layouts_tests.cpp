// The layouts of the lines that the programs write and read back, held
// without a file: known rows give known bytes, and each line reads back as
// the row it was written from.
#include "engine/layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stintor {
namespace {

// The car number read back stands apart from the row because the line keeps only two digits of it:
// car 107 is written as "07" and comes back as 7, so the row alone can't say what to expect.
struct SeasonLineCase {
  const char* what;
  SeasonRow row;
  std::string line;
  std::int32_t carReadBack;
};

// The list must hold ten numbers, since the indexing below checks nothing. They follow the order
// of the line itself, with the car and the name taken out.
SeasonRow SeasonRowOf(const char* name, std::int32_t car, std::vector<std::int32_t> f) {
  SeasonRow row;
  row.driverName = name;
  row.carNumber = car;
  row.points = f[0];
  row.lapsCompleted = f[1];
  row.lapsLed = f[2];
  row.starts = f[3];
  row.wins = f[4];
  row.poles = f[5];
  row.top5 = f[6];
  row.top10 = f[7];
  row.bestFinish = f[8];
  row.worstFinish = f[9];
  return row;
}

TEST(SeasonTableLayout, RowsGiveTheirKnownLinesAndReadBack) {
  // Points start at column 0, the car at 5, the name at 8 and the laps at 34. A value that fills
  // its column still gets a blank after it, so 10000 or -1000 moves all that follows one place
  // right, and the reader has to cope with that shift.
  const std::vector<SeasonLineCase> cases = {
      {"every field fits its column",
       SeasonRowOf("Pat Player", 7, {185, 200, 10, 1, 1, 1, 1, 1, 1, 1}),
       "185  7  Pat Player                200   10    1  1  1  1  1  1  1 \n", 7},
      {"the widest values of the columns",
       SeasonRowOf("Twenty Five Characters Ok", 99,
                   {9999, 99999, 99999, 99, 99, 99, 99, 99, 99, 99}),
       "9999 99 Twenty Five Characters Ok 99999 99999 99 99 99 99 99 99 99\n", 99},
      {"a car of 100 and more is written with its leading zero",
       SeasonRowOf("Rob Racer", 107, {170, 199, 0, 1, 0, 0, 1, 1, 2, 2}),
       "170  07 Rob Racer                 199   0     1  0  0  1  1  2  2 \n", 7},
      {"a car of 110 and more stands for the number less 100",
       SeasonRowOf("Tom Tenth", 142, {100, 150, 0, 2, 0, 0, 0, 1, 9, 30}),
       "100  42 Tom Tenth                 150   0     2  0  0  0  1  9  30\n", 42},
      {"points past 9999 push the rest of the line right",
       SeasonRowOf("Long Season", 3, {10000, 200, 10, 54, 20, 10, 30, 40, 1, 12}),
       "10000 3  Long Season               200   10    54 20 10 30 40 1  12\n", 3},
      {"negative counts of a table edited by hand",
       SeasonRowOf("Hand Edited", 5, {-1000, 200, 0, 3, 0, 0, 0, 1, -10, 100}),
       "-1000 5  Hand Edited               200   0     3  0  0  0  1  -10 100\n", 5},
      {"no name", SeasonRowOf("", 1, {43, 10, 0, 1, 0, 0, 0, 0, 40, 40}),
       "43   1                            10    0     1  0  0  0  0  40 40\n", 1},
  };
  for (const SeasonLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = SeasonTableLine(c.row);
    EXPECT_EQ(line, c.line);
    SeasonRow back;
    // The reader takes the line without its line feed, so the last character is cut off.
    ReadSeasonTableLine(back, std::string_view(line).substr(0, line.size() - 1));
    SeasonRow want = c.row;
    want.carNumber = c.carReadBack;
    // Both rows are written anew rather than compared with the first line: car 107 gave "07", but
    // the 7 read back gives "7 ".
    EXPECT_EQ(SeasonTableLine(back), SeasonTableLine(want));
    EXPECT_EQ(back.driverName, want.driverName);
    // The name column is skipped because it has no number to compare; the name was checked just
    // above. Going column by column lets a failure name the figure that differs.
    for (const LayoutColumn<SeasonRow>& column : SeasonTableColumns) {
      if (column.kind == FieldKind::Name) continue;
      EXPECT_EQ(back.*column.number, want.*column.number) << column.name;
    }
  }
}

// The reader fills the season fields and leaves the others as they were.
TEST(SeasonTableLayout, ReadingALineLeavesTheOtherFields) {
  RaceRow row;
  // These values are not zero, so a reader that cleared the row before filling it would be caught.
  row.finishPos = 12;
  row.ledLapBonus = 5;
  row.mostLedBonus = 10;
  ReadSeasonTableLine(row, "185  7  Pat Player                200   10    1  1  1  1  1  1  1 ");
  EXPECT_EQ(row.finishPos, 12);
  EXPECT_EQ(row.ledLapBonus, 5);
  EXPECT_EQ(row.mostLedBonus, 10);
  EXPECT_EQ(row.points, 185);
  EXPECT_EQ(row.driverName, "Pat Player");
}

// The names --check gives the figures are the standings report's headings.
TEST(SeasonTableLayout, ColumnsAreNamedAsTheStandingsHeadingNamesThem) {
  const std::string heading =
      "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
      "worst";
  for (const LayoutColumn<SeasonRow>& column : SeasonTableColumns) {
    // This is a plain substring search: it holds that the name occurs in the heading, not where or
    // in what order.
    EXPECT_NE(heading.find(column.name), std::string::npos) << column.name;
  }
}

struct QualifyingLineCase {
  const char* what;
  const QualifyingReportLayout& layout;
  QualifyingReportRow row;
  int position;
  std::string line;
};

// Spelling out the gaps as counts keeps the columns checkable: 7 for the position, 10 for "Pat
// Player" and 29 blanks put the speed at column 46.
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

TEST(QualifyingReportLayout, RowsGiveTheirKnownLinesAndReadBack) {
  // The name field is 25 wide with 14 blanks after it, so the name of 29 letters moves its time
  // four places right. The time layout writes no speed, so its rows hold 0 there and must read
  // back as 0.
  const std::vector<QualifyingLineCase> cases = {
      {"speed mode",
       QualifyingBySpeed,
       {"Pat Player", 189.0F, 28.571F},
       1,
       "1      Pat Player" + Blanks(29) + "189.000" + Blanks(7) + "28.571\n"},
      {"a speed below 100 has a blank before it",
       QualifyingBySpeed,
       {"Slow Sam", 99.5F, 70.0F},
       12,
       "12     Slow Sam" + Blanks(31) + " 99.500" + Blanks(7) + "70.000\n"},
      {"time mode",
       QualifyingByTime,
       {"Tom Timer", 0.0F, 29.82F},
       3,
       "3      Tom Timer" + Blanks(30) + " 29.820\n"},
      {"a name longer than its field pushes the figures",
       QualifyingByTime,
       {"A Name Of Twenty-Nine Letters", 0.0F, 101.5F},
       40,
       "40     A Name Of Twenty-Nine Letters" + Blanks(14) + " 101.500\n"},
  };
  for (const QualifyingLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = QualifyingReportLine(c.layout, c.row, c.position);
    EXPECT_EQ(line, c.line);
    const auto back =
        ReadQualifyingReportLine(c.layout, std::string_view(line).substr(0, line.size() - 1));
    // Stops here on an empty result, which the lines below would otherwise dereference.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->driverName, c.row.driverName);
    // Exact comparison of floats works because the cases have at most three decimals, as many as
    // the line keeps; 28.5714 would come back as 28.571 and fail.
    EXPECT_EQ(back->qualSpeed, c.row.qualSpeed);
    EXPECT_EQ(back->gridSeconds, c.row.gridSeconds);
  }
}

TEST(QualifyingReportLayout, LinesWithoutARowAreNone) {
  // In turn: nothing at all, a position alone, no figures, a speed that is no number, and figures
  // in their usual columns with no name before them.
  const std::vector<std::string> lines = {
      "",
      "1      ",
      "1      Pat Player",
      "1      Pat Player" + Blanks(29) + "fast" + Blanks(7) + "28.571",
      Blanks(46) + "189.000" + Blanks(7) + "28.571",
  };
  for (const std::string& line : lines) {
    EXPECT_FALSE(ReadQualifyingReportLine(QualifyingBySpeed, line)) << line;
  }
  EXPECT_FALSE(ReadQualifyingReportLine(QualifyingByTime, "3      Tom Timer"));
}

TEST(StoredRaceHeadingLayout, TheHeadingOfEachBuild) {
  CurrentRace race;
  race.raceNumberText = "05";
  race.eventName = "Spring 400";
  race.trackName = "Dover";
  EXPECT_EQ(StoredRaceHeadingText(RaceHeadingWithBlanks, race),
            "          Race results:\n"
            "               Race No 05 at 'Spring 400' ('Dover' track)\n\r");
  EXPECT_EQ(StoredRaceHeadingText(RaceHeadingWithTabs, race),
            "\t\t\tRace results:\n\t\tRace No 05 at 'Spring 400' ('Dover' track)\n\r");
  // Only the number's first two characters are written.
  race.raceNumberText = "123";
  // The first line takes 17 characters: three tabs, 13 of text and the line feed. The 15 after it
  // end in " at", which shows that the 3 of "123" was dropped.
  EXPECT_EQ(StoredRaceHeadingText(RaceHeadingWithTabs, race).substr(17, 15), "\t\tRace No 12 at");
}

}  // namespace
}  // namespace stintor
