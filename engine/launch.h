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

// What PatchRaceConfig did.
enum class PatchOutcome {
  Done = 0,
  // The patch must stop the launch: a file that cannot be patched, the
  // journal or the record not written (shown).
  Shown = 1,
  NotPutBack = 2,  // nothing shown; the journal keeps the record
};
// Nonzero patches race.cfg with the race's record, zero puts it back. A
// race.cfg that is not there, or too short for the record, is left alone:
// Done.
PatchOutcome PatchRaceConfig(Engine& engine, int patch);
LaunchOutcome LaunchQualifying(Engine& engine);
LaunchOutcome LaunchRace(Engine& engine);
// Copies the sim's race result behind a heading into NN + "race.stn",
// whole or not at all; Shown when it could not be stored.
StepOutcome StoreRaceResult(Engine& engine, std::string_view simRaceResultPath);

}  // namespace stintor
