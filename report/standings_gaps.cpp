/*
 * Walks the standings once, taking each driver's gaps from the rows above him and his move from
 * his place in the standings before.
 */
#include "report/standings_gaps.h"

#include "engine/driver_names.h"

namespace stintor {

std::vector<StandingGap> StandingsGaps(std::span<const SeasonRow> standings,
                                       std::span<const SeasonRow> before) {
  std::vector<StandingGap> gaps;
  gaps.reserve(standings.size());
  for (std::size_t k = 0; k < standings.size(); ++k) {
    const std::int64_t points = standings[k].points;
    StandingGap gap;
    gap.behindLeader = std::int64_t{standings.front().points} - points;
    if (k > 0) gap.behindAhead = std::int64_t{standings[k - 1].points} - points;
    // Both places count from zero: index 4 before and 1 now gives a change of 3, so Up by 3. A
    // negative result means not found and leaves the move New.
    const int was = DriverNamed(before, standings[k].driverName);
    if (was >= 0) {
      const int change = was - static_cast<int>(k);
      gap.move = change > 0   ? StandingMove::Up
                 : change < 0 ? StandingMove::Down
                              : StandingMove::Same;
      gap.places = change < 0 ? -change : change;
    }
    gaps.push_back(gap);
  }
  return gaps;
}

}  // namespace stintor
