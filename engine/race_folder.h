// Installs the current race's entry list into the sim.
#pragma once

#include <string_view>

#include "engine/records.h"

namespace stintor {

inline constexpr std::size_t CopyBlockSize = 8192;

// Done installed; Shown when the race folder's entry list cannot be opened
// or the sim's entry list cannot be written.
StepOutcome InstallRaceFolder(Engine& engine);
// Done copied; Shown when the source cannot be opened or the destination
// cannot be written whole (the destination stays as it was).
StepOutcome CopyFileBlocks(Engine& engine, std::string_view destination, std::string_view source);

}  // namespace stintor
