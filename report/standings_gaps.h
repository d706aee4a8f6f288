// The standings as a league publishes them: each driver's points behind the
// leader and behind the driver ahead, and his move since the race before.
// The season page and the export both take them from here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/records.h"

namespace stintor {

enum class StandingMove { New, Up, Down, Same };

struct StandingGap {
  std::int64_t behindLeader = 0;
  std::optional<std::int64_t> behindAhead;  // none for the leader
  StandingMove move = StandingMove::New;    // New: not in the standings before
  int places = 0;                           // up or down by
};

// One gap for each row of standings, both standings in points order (the
// row at k stands at position k + 1); before is empty after the first
// race. A driver is found in before by his exact name.
std::vector<StandingGap> StandingsGaps(std::span<const SeasonRow> standings,
                                       std::span<const SeasonRow> before);

}  // namespace stintor
