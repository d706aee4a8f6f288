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
// A program's start on the workspace with the input as its journal: the
// claim puts back and finishes what it names, then the start-up goes on.
// An input that begins with '+' is the rest with the journal's check and
// signature lines added, and "@SIM@" in it stands for the sim folder, so the
// fuzzer gets past the check to the places and marks.
void RunClaim(FuzzWorkspace& fw);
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
// The season page with the input as the replay kept by the step before. An
// input that begins with '+' is the rest sealed with this build's heading
// and check line, so the fuzzer gets past them to the races and the table.
void RunKeptReplay(FuzzWorkspace& fw);

}  // namespace stintor::fuzz
