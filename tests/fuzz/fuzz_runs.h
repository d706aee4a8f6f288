// The engine runs the harnesses share: each starts the engine on the fuzz
// workspace and takes one reader through the steps that use what it read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_workspace.h"

namespace stintor::fuzz {

// A stored race result with the two headings and three result lines.
std::vector<std::uint8_t> ValidRaceResult();
// Missing cars check, entry table, performance set in and out.
void RunEntryTable(FuzzWorkspace& fw);
// Entry table, the player's lap, the real list and the grid.
void RunGrid(FuzzWorkspace& fw);
// Scoring of the stored race result into the season table.
void RunScoring(FuzzWorkspace& fw);

}  // namespace stintor::fuzz
