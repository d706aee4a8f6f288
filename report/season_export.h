// The season exported for a spreadsheet or a league's web site, from the
// season replayed race by race with its corrections: CSV files (RFC 4180:
// a header row, commas, fields quoted where they must be, lines ending in
// CR LF) and one JSON document (its schema is docs/season.schema.json).
// Both are UTF-8, the names converted from the code page given. A CSV text
// cell that a spreadsheet would take for a formula starts with an
// apostrophe; numbers stay numbers.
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

enum class ExportKind { Csv, Json };

// standings.csv, the standings after the last replayed race with the gaps
// and the moves, and raceNN.csv for each race whose result was found: its
// result in finishing order with the points, the bonuses, the corrections'
// points and their reasons.
std::vector<ExportedFile> SeasonCsvFiles(const SeasonReplay& replay, CodePage page);
// The season as one JSON document: the calendar, and each replayed race
// with its qualifying (qualifying[i] for races[i], none where there is no
// report), result, corrections and the standings after it.
std::string SeasonJson(const SeasonReplay& replay,
                       std::span<const std::optional<QualifyingReport>> qualifying, CodePage page);

// One CSV record of UTF-8 fields, as RFC 4180 quotes them, with its CR LF.
std::string CsvRecord(std::span<const std::string> fields);
// A text cell as a spreadsheet shows it, never as a formula: text that
// begins with =, +, -, @, a tab or a carriage return gets an apostrophe in
// front.
std::string CsvText(std::string_view text);

// The bytes an export's file begins with that tell what wrote it: the JSON
// document's first member, a CSV file's header line (this version's or an
// earlier one's).
inline constexpr std::size_t ExportStartLength = 512;
// Which export wrote a file that begins with start; nothing for any other.
std::optional<ExportKind> ExportKindOf(std::string_view start);
// A JSON string of UTF-8 text, quotes included.
std::string JsonString(std::string_view text);

}  // namespace stintor
