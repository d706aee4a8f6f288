// Installs the current race's entry list into the sim.
#pragma once

#include <string_view>

#include "engine/records.h"

namespace stintor {

inline constexpr std::size_t CopyBlockSize = 8192;

// 0 installed; 1 the race folder's entry list cannot be opened or the
// sim's entry list cannot be written (shown).
int InstallRaceFolder(Engine& engine);
// 0 copied; 1 the source cannot be opened or the destination cannot be
// written whole (shown; the destination stays as it was).
int CopyFileBlocks(Engine& engine, std::string_view destination, std::string_view source);

}  // namespace stintor
