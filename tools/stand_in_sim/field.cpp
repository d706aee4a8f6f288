/*
 * Loads what a session needs from the current directory. race.cfg comes first because its car
 * count limits how many names are taken from the entry list; then each name's car file is read.
 * Missing or short files leave the Field smaller instead of stopping the load.
 */
#include "tools/stand_in_sim/field.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"

namespace stintor::tools {

Field LoadField() {
  Field field;
  if (const auto cfg = host::ReadWholeFile("race.cfg")) {
    field.raceConfig.assign(cfg->begin(), cfg->begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             cfg->size(), RaceConfigRecordSize)));
  }
  const bool hasCarCount = field.raceConfig.size() >= CfgCarCount + 4;
  const std::int32_t cfgCount = hasCarCount ? Int32At(field.raceConfig, CfgCarCount) : 0;
  // Without a positive car count, 40 names at most are taken, one per saved-game slot.
  const std::size_t limit = cfgCount > 0 ? static_cast<std::size_t>(cfgCount) : SaveSlotCount;
  for (const std::string& name : ReadEntryList("cars\\stintor.lst", limit)) {
    const auto car =
        host::IsPlainFileName(name) ? ReadCarFile("cars\\" + name) : std::optional<CarFile>{};
    if (car) {
      field.entries.push_back({name, *car});
    } else {
      field.unreadable.push_back(name);
    }
  }
  return field;
}

std::int32_t ConfigValue(const Field& field, std::size_t offset) {
  return field.raceConfig.size() >= offset + 4 ? Int32At(field.raceConfig, offset) : 0;
}

std::string RaceText(int raceNumber) {
  char text[12];
  std::snprintf(text, sizeof text, "%02d", raceNumber);
  return text;
}

}  // namespace stintor::tools
