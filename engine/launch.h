// Starting the sim for qualifying and race around the race configuration
// patch, and storing the saved race result.
#pragma once

#include <string_view>

#include "engine/records.h"

namespace stintor {

// What a launch did.
enum class LaunchOutcome {
  Done = 0,
  Failed = 1,       // shown by the launch
  CarsMissing = 2,  // nothing shown; see missingCars
};

// Nonzero patches race.cfg with the race's record, zero puts it back. False
// when that was not done: a patch that must stop the launch (shown: a file
// that cannot be patched, the journal or the record not written), or a
// record not put back (the journal keeps it). A race.cfg that is not there,
// or too short for the record, is left alone: true.
bool PatchRaceConfig(Engine& engine, int patch);
LaunchOutcome LaunchQualifying(Engine& engine);
LaunchOutcome LaunchRace(Engine& engine);
// Copies the sim's race result behind a heading into NN + "race.stn",
// whole or not at all; Shown when it could not be stored.
StepOutcome StoreRaceResult(Engine& engine, std::string_view simRaceResultPath);

}  // namespace stintor
