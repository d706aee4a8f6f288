// The season replayed from the stored race results alone: the fold of the
// races into the table, a race without a result, the corrections, the
// races taken from a kept replay. The page and the command line drawn from
// it are held by season_page_tests and report_tests.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/build_config.h"
#include "report/kept_replay.h"
#include "report/season_replay.h"
#include "test_support.h"

namespace stintor {
namespace {

namespace fs = std::filesystem;

using test::StoredRaceText;

using Points = std::map<std::string, std::int32_t>;

template <typename Row>
Points PointsOf(const std::vector<Row>& rows) {
  Points points;
  for (const Row& row : rows) points[row.driverName] = row.points;
  return points;
}

template <typename Row>
std::vector<std::pair<std::string, std::int32_t>> InOrder(const std::vector<Row>& rows) {
  std::vector<std::pair<std::string, std::int32_t>> order;
  for (const Row& row : rows) order.emplace_back(row.driverName, row.points);
  return order;
}

// Three races; race 2 has no stored result, and Cy New drives race 3 only.
class SeasonReplayTest : public ::testing::Test {
 protected:
  SeasonReplayTest() {
    test::RaceLine race;
    race.carCount = 4;  // the field of race 3; a race scores as many rows
    test::WriteText(dir.path() / "stintor.cal", test::CalendarText({race, race, race}));
    test::WriteText(dir.path() / "01race.stn", StoredRaceText({{1, 2, 11, "Al One", 200, 150},
                                                               {2, 1, 7, "Pat Player", 200, 50},
                                                               {3, 3, 22, "Bo Two", 198, 0}}));
    test::WriteText(dir.path() / "03race.stn", StoredRaceText({{1, 3, 22, "Bo Two", 150, 90},
                                                               {2, 4, 40, "Cy New", 150, 60},
                                                               {3, 1, 11, "Al One", 149, 0},
                                                               {4, 2, 7, "Pat Player", 120, 0}}));
    engine.paths.utilityDir = test::Dos(dir.path());
  }

  SeasonReplay Replay(int lastRace) {
    std::optional<SeasonReplay> replay = ReplaySeason(engine, lastRace);
    EXPECT_TRUE(replay);
    return replay ? std::move(*replay) : SeasonReplay{};
  }

  test::TempDir dir;
  test::RecordingUi ui;
  Engine engine{StintorwConfig, ui};
};

TEST_F(SeasonReplayTest, NothingWithoutTheWholeCalendar) {
  test::WriteText(dir.path() / "stintor.cal", "3\nheading\n" + test::CalendarLine(1, {}));
  EXPECT_FALSE(ReplaySeason(engine, 3)) << "shorter than line 1 says";
  fs::remove(dir.path() / "stintor.cal");
  EXPECT_FALSE(ReplaySeason(engine, 3)) << "no calendar";
  EXPECT_TRUE(ui.notices.empty());
}

// The standings after a race are those before it with the race's points
// added; a race without a result leaves them as they were; the races asked
// for end with the calendar.
TEST_F(SeasonReplayTest, EachRaceAddsItsPointsToTheStandingsBefore) {
  const SeasonReplay replay = Replay(5);
  EXPECT_EQ(replay.calendar.size(), 3U);
  ASSERT_EQ(replay.races.size(), 3U);
  const ReplayedRace& first = replay.races[0];
  const ReplayedRace& second = replay.races[1];
  const ReplayedRace& third = replay.races[2];
  EXPECT_EQ(third.raceNumberText, "03");
  EXPECT_TRUE(first.resultFound);
  EXPECT_FALSE(second.resultFound);
  EXPECT_TRUE(second.raceRows.empty());
  EXPECT_EQ(InOrder(second.standings), InOrder(first.standings));
  EXPECT_EQ(PointsOf(first.standings), PointsOf(first.raceRows));

  Points sum = PointsOf(first.raceRows);
  for (const auto& [name, points] : PointsOf(third.raceRows)) sum[name] += points;
  EXPECT_EQ(PointsOf(third.standings), sum);
  for (std::size_t i = 1; i < third.standings.size(); ++i) {
    EXPECT_GE(third.standings[i - 1].points, third.standings[i].points) << i;
  }
  for (const SeasonRow& row : third.standings) {
    EXPECT_EQ(row.starts, row.driverName == "Cy New" ? 1 : 2) << row.driverName;
  }
  EXPECT_FALSE(replay.tableText.empty());
  EXPECT_TRUE(replay.correctionProblems.empty());

  // Race 1 made the table: its standings report shows the race's rows as
  // scored; a later race the table read back.
  EXPECT_EQ(InOrder(ReplayedStandingsRows(replay, 0)), InOrder(first.raceRows));
  EXPECT_EQ(InOrder(ReplayedStandingsRows(replay, 2)), InOrder(third.standings));

  const SeasonReplay none = Replay(0);
  EXPECT_TRUE(none.races.empty());
  EXPECT_TRUE(none.tableText.empty());
}

// A correction changes its race's points and every standings after it; a
// line naming no driver of its race is left out and named.
TEST_F(SeasonReplayTest, CorrectionsCountInTheirRaceAndAfter) {
  const SeasonReplay plain = Replay(3);
  test::WriteText(dir.path() / "stintor.cor",
                  "01 | Bo Two | -25 | rough driving\n03 | Nobody | 5 | not in the race\n");
  const SeasonReplay corrected = Replay(3);
  ASSERT_EQ(corrected.races[0].corrections.size(), 1U);
  EXPECT_EQ(corrected.races[0].corrections[0].points, -25);
  Points wanted = PointsOf(plain.races[0].raceRows);
  wanted["Bo Two"] -= 25;
  EXPECT_EQ(PointsOf(corrected.races[0].raceRows), wanted);
  wanted = PointsOf(plain.races[2].standings);
  wanted["Bo Two"] -= 25;
  EXPECT_EQ(PointsOf(corrected.races[2].standings), wanted);
  EXPECT_TRUE(corrected.races[2].corrections.empty());
  ASSERT_EQ(corrected.correctionProblems.size(), 1U);
  EXPECT_EQ(corrected.correctionProblems[0].line, 2);
}

TEST(SeasonReplay, ARaceInFinishingOrderWithTheUnplacedLast) {
  std::vector<RaceRow> rows(5);
  const std::pair<const char*, int> finishes[] = {
      {"third", 3}, {"unplaced", 0}, {"first", 1}, {"also unplaced", 0}, {"second", 2}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].driverName = finishes[i].first;
    rows[i].finishPos = finishes[i].second;
  }
  std::vector<std::string> order;
  for (const RaceRow* row : InFinishingOrder(rows)) order.push_back(row->driverName);
  EXPECT_EQ(order,
            (std::vector<std::string>{"first", "second", "third", "unplaced", "also unplaced"}));
}

// Kept races are taken when they are all the races asked for or all those
// kept, as they are now; the standings are those of the whole replay.
TEST_F(SeasonReplayTest, ResumedFromTheKeptRacesThatFit) {
  std::optional<KeptReplay> whole;
  const SeasonReplay full = *ResumeSeason(engine, 3, nullptr, &whole);
  std::optional<KeptReplay> firstTwo;
  ASSERT_TRUE(ResumeSeason(engine, 2, nullptr, &firstTwo));
  ASSERT_TRUE(whole && firstTwo);
  KeptReplay changed = *whole;
  changed.races[1].digest ^= 1;

  const struct {
    const char* what;
    const KeptReplay* kept;
    int lastRace;
    std::size_t merged;  // races merged, not taken
  } cases[] = {
      {"every race kept", &*whole, 3, 0},
      {"fewer races asked for than kept", &*whole, 2, 0},
      {"the races before the last kept", &*firstTwo, 3, 1},
      {"race 2 kept otherwise", &changed, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<KeptReplay> keep;
    const std::optional<SeasonReplay> resumed = ResumeSeason(engine, c.lastRace, c.kept, &keep);
    ASSERT_TRUE(resumed);
    ASSERT_EQ(resumed->races.size(), static_cast<std::size_t>(c.lastRace));
    for (std::size_t i = 0; i < resumed->races.size(); ++i) {
      EXPECT_EQ(InOrder(resumed->races[i].standings), InOrder(full.races[i].standings)) << i;
      EXPECT_EQ(InOrder(resumed->races[i].raceRows), InOrder(full.races[i].raceRows)) << i;
    }
    EXPECT_EQ(keep.has_value(), c.merged > 0);
    if (c.merged == 0) {
      EXPECT_TRUE(resumed->tableText.empty());
      continue;
    }
    EXPECT_EQ(resumed->tableText, full.tableText);
    EXPECT_EQ(KeptReplayText(*keep), KeptReplayText(*whole));
  }
}

}  // namespace
}  // namespace stintor
