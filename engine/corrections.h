// The season's corrections: points given or taken after a race, each with
// its reason, from the corrections file the player writes in the utility
// folder (stintor.cor). One correction a line:
//
//   race | driver | points | reason
//   03 | Ray Hale | -25 | rough driving at the restart
//
// Blank lines and lines starting with '#' are skipped. The driver is named
// exactly as the race's result names him; a name that only contains his, or
// lies within it, names nobody. A bad line is left out and named with its
// number; the other lines still count, since each changes one driver's
// points in one race and no line depends on another.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_ui.h"
#include "engine/records.h"

namespace stintor {

// The file's size limit; a larger file is not read at all.
inline constexpr std::size_t MaxCorrectionsFileSize = std::size_t{64} * 1024;
// A line longer than this is left out.
inline constexpr std::size_t MaxCorrectionLineLength = 200;
// The points of one correction, either way.
inline constexpr std::int32_t MaxCorrectionPoints = 999;

struct Correction {
  int line = 0;  // its line in the file, from 1
  int raceNumber = 0;
  std::string driverName;
  std::int32_t points = 0;  // added; negative ones are taken away
  std::string reason;
};

// A line or a file left out: fault is the Message that says why, raised with
// the line's number as text and the field at fault as detail (the file's
// name as text for a file not read).
struct CorrectionProblem {
  Message fault;
  int line = 0;
  std::string value;
};

struct SeasonCorrections {
  bool present = false;                     // the file is there (read or not)
  std::vector<Correction> corrections;      // the good lines, in file order
  std::vector<CorrectionProblem> problems;  // in file order
};

// The corrections of a file's bytes, for a calendar of raceCount races.
SeasonCorrections ParseCorrections(std::string_view bytes, int raceCount);
// The corrections file of the utility folder: nothing present without it;
// one too large, not a plain file or unreadable is one problem and no
// correction.
SeasonCorrections ReadCorrections(const Workspace& workspace, int raceCount);

struct RaceCorrections {
  std::vector<Correction> applied;         // in file order
  std::vector<CorrectionProblem> unknown;  // those naming no driver of the race
};
// Adds the corrections of raceNumber to the points of the race's drivers
// they name exactly (row.correction holds their sum) and sorts the rows by
// points again, equal points in their order before.
RaceCorrections ApplyCorrections(RaceRows& race, int raceNumber,
                                 std::span<const Correction> corrections);

// Adds more problems (in line order) to problems, keeping their line order.
void AddProblems(std::vector<CorrectionProblem>& problems, std::span<const CorrectionProblem> more);
// The problem as the notice its fault raises.
Notice CorrectionNotice(const CorrectionProblem& problem);

}  // namespace stintor
