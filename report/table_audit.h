// stintor_report --check's audit: the season table as the folder holds it
// against the table recomputed from the stored race results, each
// difference said as the player can act on it. No files and no output:
// the command line reads the table and prints what this finds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/season_replay.h"

namespace stintor {

struct TableAudit {
  // Each difference, in the table's order ("Al One: wins 2, recomputed
  // 1"); none when the table is the recomputed one byte for byte.
  std::vector<std::string> differences;
  // The races that the table holds twice, by number ("03").
  std::vector<std::string> racesTwice;
  std::size_t corrections = 0;  // of stintor.cor, in the recomputed table
};

// tableBytes: the table file's bytes; replay: races 1 to races replayed.
TableAudit AuditTable(const std::string& tableBytes, const SeasonReplay& replay, int races);

}  // namespace stintor
