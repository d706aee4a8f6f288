// Starting the sim for qualifying and race around the race configuration
// patch, and storing the saved race result.
#pragma once

#include <string_view>

#include "records.h"

namespace stintor {

// Launch results.
inline constexpr int LaunchDone = 0;
inline constexpr int LaunchFailed = 1;       // shown by the launch
inline constexpr int LaunchCarsMissing = 2;  // nothing shown; see missingCars

// Nonzero patches race.cfg with the race's record, zero puts it back.
void PatchRaceConfig(Engine& engine, int patch);
int LaunchQualifying(Engine& engine);
int LaunchRace(Engine& engine);
// Copies the sim's race result behind a heading into NN + "race.stn",
// whole or not at all. 1 when it could not be stored (shown), else 0.
int StoreRaceResult(Engine& engine, std::string_view simRaceResultPath);

}  // namespace stintor
