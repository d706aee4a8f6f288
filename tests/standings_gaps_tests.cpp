// The points behind the leader and the driver ahead, and the move since the
// race before.
#include <gtest/gtest.h>

#include "report/standings_gaps.h"

namespace stintor {
namespace {

// The list's order is the standings order; fields other than name and points keep their defaults.
std::vector<SeasonRow> Standings(const std::vector<std::pair<const char*, int>>& drivers) {
  std::vector<SeasonRow> rows;
  for (const auto& [name, points] : drivers) {
    SeasonRow row;
    row.driverName = name;
    row.points = points;
    rows.push_back(row);
  }
  return rows;
}

TEST(StandingsGaps, BehindTheLeaderAndTheDriverAheadAndTheMove) {
  // Al Unser and Al Unser Jr both appear, so matching on part of a name would give a wrong move.
  const std::vector<SeasonRow> before =
      Standings({{"Al Unser", 350}, {"Ray Hale", 340}, {"Bo Lee", 300}, {"Al Unser Jr", 200}});
  const std::vector<SeasonRow> after = Standings({{"Ray Hale", 520},
                                                  {"Al Unser", 515},
                                                  {"Bo Lee", 480},
                                                  {"Al Unser Jr", 480},
                                                  {"Cy New", 175}});
  const std::vector<StandingGap> gaps = StandingsGaps(after, before);
  ASSERT_EQ(gaps.size(), 5U);
  const struct {
    std::int64_t leader;
    // Empty for the leader, who has nobody ahead; 0 is a tie, as for Al Unser Jr and Bo Lee, both
    // at 480.
    std::optional<std::int64_t> ahead;
    StandingMove move;
    // A count without a sign, since move gives the direction. Cy New has no earlier place, so it
    // is 0, but still has gaps: 520 - 175 = 345 and 480 - 175 = 305.
    int places;
  } expected[] = {
      {0, std::nullopt, StandingMove::Up, 1}, {5, 5, StandingMove::Down, 1},
      {40, 35, StandingMove::Same, 0},        {40, 0, StandingMove::Same, 0},
      {345, 305, StandingMove::New, 0},
  };
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(gaps[k].behindLeader, expected[k].leader);
    EXPECT_EQ(gaps[k].behindAhead, expected[k].ahead);
    EXPECT_EQ(gaps[k].move, expected[k].move);
    EXPECT_EQ(gaps[k].places, expected[k].places);
  }
}

TEST(StandingsGaps, AfterTheFirstRaceEveryoneIsNewAndNoStandingsNoGaps) {
  // With no earlier table nobody has a place to move from; B's gap is 185 - 170 = 15.
  const std::vector<StandingGap> gaps = StandingsGaps(Standings({{"A", 185}, {"B", 170}}), {});
  ASSERT_EQ(gaps.size(), 2U);
  EXPECT_EQ(gaps[1].move, StandingMove::New);
  EXPECT_EQ(gaps[1].behindLeader, 15);
  EXPECT_TRUE(StandingsGaps({}, {}).empty());
}

}  // namespace
}  // namespace stintor
