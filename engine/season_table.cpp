#include "engine/season_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/driver_names.h"
#include "engine/journal.h"
#include "engine/layouts.h"
#include "engine/points.h"
#include "engine/season_files.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

constexpr std::size_t MergeLineLimit = 119;
constexpr std::size_t ReloadLineLimit = 149;

std::span<const RaceRow> RaceRowsInUse(const Engine& engine) {
  const auto n = static_cast<std::size_t>(std::clamp(engine.raceRows.count, 0, MaxEntries));
  return std::span(engine.raceRows.rows).first(n);
}

// A table edited by hand can hold any number; a sum past the int32 range
// stays at its end instead of wrapping to the other sign.
void AddSaturating(std::int32_t& total, std::int32_t value) {
  total = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{total} + value, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

void AddSeason(SeasonRow& row, const SeasonRow& season) {
  AddSaturating(row.points, season.points);
  AddSaturating(row.lapsCompleted, season.lapsCompleted);
  AddSaturating(row.lapsLed, season.lapsLed);
  AddSaturating(row.starts, season.starts);
  AddSaturating(row.wins, season.wins);
  AddSaturating(row.poles, season.poles);
  AddSaturating(row.top5, season.top5);
  AddSaturating(row.top10, season.top10);
  row.bestFinish = std::min(row.bestFinish, season.bestFinish);
  row.worstFinish = std::max(row.worstFinish, season.worstFinish);
}

// A line the merge makes holds what its text reads back as.
TableLine MadeLine(const SeasonRow& row) {
  std::string text = SeasonTableLine(row);
  SeasonRow read = SeasonRowFromLine(text);
  return {std::move(text), std::move(read)};
}

// A row's line starts a line of its own even after an old last line that
// had no line feed.
void AppendRowLine(TableLines& table, const SeasonRow& row) {
  if (!table.empty() && !table.back().text.ends_with('\n')) table.back().text += '\n';
  table.push_back(MadeLine(row));
}

TableLine LineOf(std::string text) {
  SeasonRow row;
  ReadSeasonTableLine(row, text);
  return {std::move(text), std::move(row)};
}

// Whether the table's text reads back as these lines at the merge's limit,
// and so at the reload's: every line within the limit and, but the last,
// ending in its line feed. A longer line (numbers far past their columns)
// is cut where the reader stops, and an old line without a line feed runs
// on into the next; there the text decides where the lines end.
bool ReadsBackAsItself(std::span<const TableLine> table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& text = table[i].text;
    if (text.size() > MergeLineLimit) return false;
    if (i + 1 < table.size() && !text.ends_with('\n')) return false;
  }
  return true;
}

host::TextReader ReaderOf(std::span<const TableLine> table) {
  return host::TextReader::FromBytes(host::ToDosText(TableText(table)));
}

// A race driver takes a line as text only both ways: his name in the line
// and the line's name field within his name (the field of a name longer
// than it, a line spaced by hand). One way alone would give "Ray Hale" the
// line of "Ray Halewood", or count "Ray Halewood" as known by the line of
// "Ray Hale"; both ways, a line whose name field is another driver's whole
// name stays his. An empty name is in every text, so it takes no line.
bool TakesAsText(std::string_view line, std::string_view field, std::string_view name) {
  return !name.empty() && line.find(name) != std::string_view::npos &&
         name.find(field) != std::string_view::npos;
}

// The merge adds into a copy of the race rows; a race row that takes two
// old lines carries the first line's sums into the second. A driver is new
// when no old line goes to him, by the same rule that gives the lines, so
// each driver of the race ends on a line.
TableLines MergedLines(std::span<const RaceRow> raceRows, TableLines old) {
  std::vector<RaceRow> race(raceRows.begin(), raceRows.end());
  NameFields fields;
  for (const TableLine& line : old) fields.insert(line.row.driverName);

  NameFields merged;
  TableLines table;
  for (TableLine& line : old) {
    const int owner = LineOwner(race, line.text, line.row.driverName, fields, TakesAsText);
    if (owner < 0) {
      table.push_back(std::move(line));
      continue;
    }
    RaceRow& row = race[static_cast<std::size_t>(owner)];
    merged.insert(row.driverName);
    AddSeason(row, line.row);
    AppendRowLine(table, row);
  }
  for (const RaceRow& row : race) {
    if (!merged.contains(row.driverName)) AppendRowLine(table, row);
  }
  return table;
}

// Right before the rename the journal marks the race as merged: from then on
// a start that finds the race number not moved on moves it.
bool ReplaceTable(Engine& engine, const std::string& table) {
  bool marked = false;
  const host::WriteOutcome outcome =
      WriteSeasonTable(engine, table, [&](std::span<const std::uint8_t> bytes) {
        return marked = MarkRaceMerged(engine, bytes) == StepOutcome::Done;
      });
  if (outcome == host::WriteOutcome::Written) return true;
  if (marked) ClearRaceMerged(engine);
  const bool readOnly = outcome == host::WriteOutcome::ReadOnly;
  engine.ui.Show({readOnly ? Message::FileReadOnly : Message::FileWriteFailed,
                  SeasonFileName(engine, SeasonFile::PointsTable),
                  {}});
  return false;
}

}  // namespace

TableLines ReadTableLines(host::TextReader& table) {
  TableLines lines;
  while (auto line = table.ReadLine(MergeLineLimit)) lines.push_back(LineOf(std::move(*line)));
  return lines;
}

TableLines MergeIntoTable(std::span<const RaceRow> raceRows, std::optional<TableLines> old) {
  if (old) return MergedLines(raceRows, std::move(*old));
  TableLines table;
  for (const SeasonRow& row : NewTableRows(raceRows)) table.push_back(MadeLine(row));
  return table;
}

std::string TableText(std::span<const TableLine> lines) {
  std::string text;
  for (const TableLine& line : lines) text += line.text;
  return text;
}

void MergeRaceInMemory(std::span<const RaceRow> raceRows, std::optional<TableLines>& table) {
  TableLines merged = MergeIntoTable(raceRows, std::move(table));
  if (!ReadsBackAsItself(merged)) {
    host::TextReader reader = ReaderOf(merged);
    merged = ReadTableLines(reader);
  }
  table = std::move(merged);
}

void ReloadSeasonRows(std::span<const TableLine> table, SeasonRows& season) {
  if (!ReadsBackAsItself(table)) {
    host::TextReader reader = ReaderOf(table);
    ReadSeasonRows(reader, season);
    return;
  }
  const std::size_t n = std::min(table.size(), season.rows.size());
  for (std::size_t i = 0; i < n; ++i) season.rows[i] = table[i].row;
  season.count = static_cast<std::int32_t>(n);
  SortByPoints(season.rows, 0, season.count);
}

std::string SeasonTableText(std::span<const RaceRow> raceRows,
                            const std::optional<std::vector<std::string>>& oldLines) {
  std::optional<TableLines> old;
  if (oldLines) {
    old.emplace();
    for (const std::string& line : *oldLines) old->push_back(LineOf(line));
  }
  return TableText(MergeIntoTable(raceRows, std::move(old)));
}

std::vector<SeasonRow> NewTableRows(std::span<const RaceRow> raceRows) {
  std::vector<SeasonRow> rows(raceRows.begin(), raceRows.end());
  for (SeasonRow& row : rows) row.starts = 1;
  return rows;
}

SeasonRow SeasonRowFromLine(std::string_view line) {
  SeasonRow row;
  ReadSeasonTableLine(row, host::WithoutLineFeed(line));
  return row;
}

std::vector<std::string> SeasonTableLines(host::TextReader& table) {
  std::vector<std::string> lines;
  while (auto line = table.ReadLine(MergeLineLimit)) lines.push_back(std::move(*line));
  return lines;
}

// Only the first MaxResultRows drivers fit the rows; the file keeps all.
void ReadSeasonRows(host::TextReader& table, SeasonRows& season) {
  int n = 0;
  while (n < MaxResultRows) {
    const auto line = table.ReadLine(ReloadLineLimit);
    if (!line) break;
    SeasonRow& row = season.rows[static_cast<std::size_t>(n++)];
    row = SeasonRow{};
    ReadSeasonTableLine(row, host::WithoutLineFeed(*line));
  }
  season.count = n;
  SortByPoints(season.rows, 0, season.count);
}

// Written whole beside the old table and renamed over it, so the table on
// disk is always either the old or the new one, never a part.
host::WriteOutcome WriteSeasonTable(const Engine& engine, std::string_view table,
                                    const TableWritten& beforeRename) {
  const std::string bytes = host::ToDosText(table);
  std::function<bool()> written;
  if (beforeRename) written = [&] { return beforeRename(host::Bytes(bytes)); };
  return host::WriteWholeFile(SeasonFilePath(engine, SeasonFile::PointsTable), host::Bytes(bytes),
                              {SeasonFilePath(engine, SeasonFile::TempTable), false, written});
}

StepOutcome UpdateSeasonTable(Engine& engine) {
  const std::string tablePath = SeasonFilePath(engine, SeasonFile::PointsTable);
  const std::span<const RaceRow> race = RaceRowsInUse(engine);
  if (!host::Exists(tablePath)) {
    if (!ReplaceTable(engine, TableText(MergeIntoTable(race, std::nullopt))))
      return StepOutcome::Shown;
    const std::vector<SeasonRow> rows = NewTableRows(race);
    std::copy(rows.begin(), rows.end(), engine.seasonTable.rows.begin());
    engine.seasonTable.count = static_cast<std::int32_t>(rows.size());
    return StepOutcome::Done;
  }

  std::string table;
  {
    // Closed before the new table replaces it: Windows replaces no open file.
    host::TextReader old(tablePath);
    if (!old.IsOpen()) {
      engine.ui.Show(
          {Message::PointsTableMissing, SeasonFileName(engine, SeasonFile::PointsTable), {}});
      return StepOutcome::Shown;
    }
    table = TableText(MergeIntoTable(race, ReadTableLines(old)));
  }
  if (!ReplaceTable(engine, table)) return StepOutcome::Shown;
  host::TextReader merged(tablePath);
  ReadSeasonRows(merged, engine.seasonTable);
  return StepOutcome::Done;
}

StandingsReport StandingsReportRows(const Engine& engine) {
  const SeasonRows& season = engine.seasonTable;
  const auto n = static_cast<std::size_t>(std::clamp(season.count, 0, MaxResultRows));
  return {engine.race.raceNumberText, engine.race.eventName, engine.race.trackName,
          std::vector<SeasonRow>(season.rows.begin(), season.rows.begin() + n)};
}

std::string StandingsReportText(const StandingsReport& standings, int ruleLength) {
  std::string text = FormatText(
      "          Season standings after Race No %s\n               at '%s' ('%s' track)\n\n",
      standings.raceNumberText.c_str(), standings.eventName.c_str(), standings.trackName.c_str());
  text +=
      "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
      "worst\n";
  text += std::string(static_cast<std::size_t>(ruleLength), '=') + "\n";
  int position = 0;
  for (const SeasonRow& row : standings.rows) {
    text += FormatText(
        "%2d   %s %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n", ++position,
        CarNumberField(row.carNumber, "%2d    ").c_str(), row.driverName.c_str(), row.points,
        row.starts, row.wins, row.poles, row.lapsCompleted, row.lapsLed, row.top5, row.top10,
        row.bestFinish, row.worstFinish);
  }
  return text;
}

StepOutcome WriteStandingsReport(Engine& engine) {
  host::TextWriter report(SeasonFilePath(engine, SeasonFile::StandingsReport));
  report.Write(StandingsReportText(StandingsReportRows(engine), engine.config.standingsRuleLength));
  if (report.Close()) return StepOutcome::Done;
  engine.ui.Show(
      {Message::FileWriteFailed, SeasonFileName(engine, SeasonFile::StandingsReport), {}});
  return StepOutcome::Shown;
}

}  // namespace stintor
