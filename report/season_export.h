// The season exported for a spreadsheet or a league's web site, from the
// season replayed race by race with its corrections: CSV files (RFC 4180:
// a header row, commas, fields quoted where they must be, lines ending in
// CR LF) and one JSON document (its schema is docs/season.schema.json).
// Both are UTF-8, the names converted from the code page given.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/qualifying.h"
#include "report/code_page.h"
#include "report/season_replay.h"

namespace stintor {

struct ExportedFile {
  std::string name;  // a bare file name of our own
  std::string text;
};

// standings.csv, the standings after the last replayed race with the gaps
// and the moves, and raceNN.csv for each race whose result was found: its
// result in finishing order with the points, the bonuses and the
// corrections.
std::vector<ExportedFile> SeasonCsvFiles(const SeasonReplay& replay, CodePage page);
// The season as one JSON document: the calendar, and each replayed race
// with its qualifying (qualifying[i] for races[i], none where there is no
// report), result, corrections and the standings after it.
std::string SeasonJson(const SeasonReplay& replay,
                       std::span<const std::optional<QualifyingReport>> qualifying, CodePage page);

// One CSV record of UTF-8 fields, as RFC 4180 quotes them, with its CR LF.
std::string CsvRecord(std::span<const std::string> fields);
// A JSON string of UTF-8 text, quotes included.
std::string JsonString(std::string_view text);

}  // namespace stintor
