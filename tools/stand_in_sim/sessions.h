// The files a session leaves in the sim's folders, in the layout the season
// manager reads back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/sim_formats.h"
#include "tools/stand_in_sim/field.h"

namespace stintor::tools {

// NN + "qual.stn": headings, then the player's line under the result name.
// Either figure may be empty; a time-mode result gets the "Time" heading.
bool WriteQualResult(const std::string& raceText, const Entry& player, bool timeMode,
                     std::string_view speedText, std::string_view lapText);

// tracks\<track>\<fileName>: the player's lap in its slot, the other slots
// empty until the season manager writes the grid.
bool WriteSaveGame(const std::string& track, std::string_view fileName, std::uint32_t playerLapMs);

// Entry indexes in starting order, from the first saved game of the track
// that holds a grid; nothing when none does. Entries without a time start
// behind the others, in entry order.
std::optional<std::vector<int>> GridFromSaveGame(const std::string& track, std::size_t entryCount);

struct RaceLine {
  int finishPos = 0;
  int startPos = 0;
  int carNumber = 0;
  std::string driver;
  int laps = 0;
  int lapsLed = 0;
  std::string status;
};

// Finishing order from the starting order and the cars' performance values.
std::vector<RaceLine> RunRace(const Field& field, const std::vector<int>& startOrder, int laps,
                              Dice& dice);

// NN + "race.stn": five heading lines and one line per car.
bool WriteRaceResult(const std::string& raceText, const std::string& track, const Field& field,
                     const std::vector<RaceLine>& lines);

}  // namespace stintor::tools
