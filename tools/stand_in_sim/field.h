// What the stand-in sim reads before a session: race.cfg, the entry list
// and the car files, all relative to the sim directory it runs in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/sim_formats.h"

namespace stintor::tools {

struct Entry {
  std::string carFile;
  CarFile car;
};

struct Field {
  std::vector<std::uint8_t> raceConfig;  // the record, shorter when the file is
  // Entry-list order, the player first; as many as race.cfg's car count.
  std::vector<Entry> entries;
  std::vector<std::string> unreadable;  // car files that are missing or damaged
};

Field LoadField();

// A race.cfg value for the messages, 0 when the record is too short.
std::int32_t ConfigValue(const Field& field, std::size_t offset);

// "05" for race 5.
std::string RaceText(int raceNumber);

}  // namespace stintor::tools
