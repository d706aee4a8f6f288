// The season points table and the standings report.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {

// Merges raceRows into the season table and leaves the whole table in
// seasonTable (at most MaxResultRows of it), sorted by points; the first
// race's table is the race's rows. The table is replaced by renaming a
// fully written temporary table over it. Shown when that was not possible
// (the old table and seasonTable stay as they were).
StepOutcome UpdateSeasonTable(Engine& engine);

// A line of the season table as the merge reads it, and the driver's
// figures as the reader takes them from it. The text is kept whole: a line
// that no driver of a race takes goes into the new table byte for byte, and
// a line the merge makes holds what its text reads back as (a car number 107
// as 7, a name as far as its column), not the row it was made from.
struct TableLine {
  std::string text;  // at most the merge's line limit, its line feed included
  SeasonRow row;
};
using TableLines = std::vector<TableLine>;

// The lines of a table as the merge reads them.
TableLines ReadTableLines(host::TextReader& table);
// The merge of UpdateSeasonTable: the race's rows, in points order, merged
// into the old table's lines, or with no old table the race's rows alone.
TableLines MergeIntoTable(std::span<const RaceRow> raceRows, std::optional<TableLines> old);
// The table's text (line feeds as in memory).
std::string TableText(std::span<const TableLine> lines);
// The standings step in memory: the race merged into the table (nothing
// before the first race) and the table as the next merge would read it back
// from the file.
void MergeRaceInMemory(std::span<const RaceRow> raceRows, std::optional<TableLines>& table);
// The drivers of a table as the standings reload them from its file: the
// first MaxResultRows lines, sorted by points.
void ReloadSeasonRows(std::span<const TableLine> table, SeasonRows& season);

// The season table's text after a race, merged into old lines as read from
// a table: MergeIntoTable on text.
std::string SeasonTableText(std::span<const RaceRow> raceRows,
                            const std::optional<std::vector<std::string>>& oldLines);
// The rows of a table made by a race: the race's rows, each with its one
// start.
std::vector<SeasonRow> NewTableRows(std::span<const RaceRow> raceRows);
// A driver's figures as a table line holds them.
SeasonRow SeasonRowFromLine(std::string_view line);
// The lines of a table as the merge reads them.
std::vector<std::string> SeasonTableLines(host::TextReader& table);
// The drivers of a table as the standings reload them: the first
// MaxResultRows lines, sorted by points.
void ReadSeasonRows(host::TextReader& table, SeasonRows& season);
// Writes a whole table over the one in the utility folder through the
// temporary table (host::WriteWholeFile); beforeRename as there, given the
// bytes the temporary table holds. Shows nothing.
using TableWritten = std::function<bool(std::span<const std::uint8_t> bytes)>;
host::WriteOutcome WriteSeasonTable(const Engine& engine, std::string_view table,
                                    const TableWritten& beforeRename = {});

// The standings report before its text: the values of its heading and the
// season table's rows in points order (the row at k stands at position
// k + 1). A view or a page of the season reads these, not the file.
struct StandingsReport {
  std::string raceNumberText;
  std::string eventName;
  std::string trackName;
  std::vector<SeasonRow> rows;
};
StandingsReport StandingsReportRows(const Engine& engine);
// The report's text (line feeds as in memory) with a rule of ruleLength
// equals signs under its heading.
std::string StandingsReportText(const StandingsReport& standings, int ruleLength);
// Writes the text of StandingsReportRows; Shown when the report cannot be
// written.
StepOutcome WriteStandingsReport(Engine& engine);

}  // namespace stintor
