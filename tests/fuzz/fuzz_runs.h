// The engine runs the harnesses share: each takes an engine started on the
// valid fuzz workspace and one reader through the steps that use what it
// read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_workspace.h"

namespace stintor::fuzz {

// A stored race result with the two headings and three result lines.
std::vector<std::uint8_t> ValidRaceResult();
// The player's qualifying result in speed mode, for the player's car.
std::vector<std::uint8_t> ValidUserQualifying();
// A season table that knows two of the race's drivers and one other.
std::vector<std::uint8_t> ValidSeasonTable();
// The qualifying report the standings step wrote, in speed mode.
std::vector<std::uint8_t> ValidQualifyingReport();
// Entry table with its missing cars check, performance set in and out.
void RunEntryTable(FuzzWorkspace& fw);
// Entry table, the player's lap, the real list and the grid. The input goes
// over one of the files before; the others stay valid so the grid is built.
void RunGrid(FuzzWorkspace& fw);
// Scoring of the stored race result, merged into a season table.
void RunScoring(FuzzWorkspace& fw);
// The standings step's scoring, then the season page from the season's
// stored race results and qualifying reports.
void RunSeasonPage(FuzzWorkspace& fw);

}  // namespace stintor::fuzz
