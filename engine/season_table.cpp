#include "season_table.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "driver_names.h"
#include "host/columns.h"
#include "host/files.h"
#include "host/text_file.h"
#include "journal.h"
#include "scoring.h"
#include "season_files.h"

namespace stintor {
namespace {

constexpr std::size_t MergeLineLimit = 119;
constexpr std::size_t ReloadLineLimit = 149;
constexpr std::size_t NameColumn = 8;
constexpr std::size_t NameLength = 25;

std::span<const ResultRow> RaceRowsInUse(const Engine& engine) {
  const auto n = static_cast<std::size_t>(std::clamp(engine.raceRows.count, 0, MaxEntries));
  return std::span(engine.raceRows.rows).first(n);
}

std::string TableLine(const ResultRow& row) {
  return FormatText("%-4d %s%-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", row.points,
                    CarNumberField(row.carNumber, "%-2d ").c_str(), row.driverName.c_str(),
                    row.lapsCompleted, row.lapsLed, row.starts, row.wins, row.poles, row.top5,
                    row.top10, row.bestFinish, row.worstFinish);
}

// Fills the season fields of a row from a table line; other fields stay.
void ReadTableLine(ResultRow& row, std::string_view line) {
  row.points = host::NumberAt(line, 0);
  row.carNumber = host::NumberAt(line, 5);
  row.driverName = host::NameAt(line, NameColumn, NameLength);
  row.lapsCompleted = host::NumberAt(line, 34);
  row.lapsLed = host::NumberAt(line, 40);
  row.starts = host::NumberAt(line, 46);
  row.wins = host::NumberAt(line, 49);
  row.poles = host::NumberAt(line, 52);
  row.top5 = host::NumberAt(line, 55);
  row.top10 = host::NumberAt(line, 58);
  row.bestFinish = host::NumberAt(line, 61);
  row.worstFinish = host::NumberAt(line, 64);
}

// A table edited by hand can hold any number; a sum past the int32 range
// stays at its end instead of wrapping to the other sign.
void AddSaturating(std::int32_t& total, std::int32_t value) {
  total = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{total} + value, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

void AddSeason(ResultRow& row, const ResultRow& season) {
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

// A row's line starts a line of its own even after an old last line that
// had no line feed.
void AppendRowLine(std::string& table, const ResultRow& row) {
  if (!table.empty() && table.back() != '\n') table += '\n';
  table += TableLine(row);
}

// An empty name is contained in every text, so it would match any driver:
// a blank line of the table would hide every new driver, and a race row
// without a name would take over an old driver's line.
bool NameIn(std::string_view text, std::string_view name) {
  return !name.empty() && text.find(name) != std::string_view::npos;
}

std::string NameField(std::string_view line) { return host::NameAt(line, NameColumn, NameLength); }

// The merge adds into a copy of the race rows; a race row that takes two
// old lines carries the first line's sums into the second.
std::string MergedTable(std::span<const ResultRow> raceRows,
                        const std::vector<std::string>& oldLines) {
  std::vector<ResultRow> race(raceRows.begin(), raceRows.end());
  std::vector<std::string> lineFields;
  lineFields.reserve(oldLines.size());
  for (const std::string& line : oldLines) lineFields.push_back(NameField(line));
  const NameFields fields(lineFields.begin(), lineFields.end());

  std::string table;
  for (std::size_t i = 0; i < oldLines.size(); ++i) {
    const std::string& line = oldLines[i];
    const int owner = LineOwner(race, line, lineFields[i], fields, NameIn);
    if (owner < 0) {
      table += line;
      continue;
    }
    ResultRow& row = race[static_cast<std::size_t>(owner)];
    ResultRow season;
    ReadTableLine(season, line);
    AddSeason(row, season);
    AppendRowLine(table, row);
  }
  // A driver is new when no old line carries his name, and no line that is
  // not some other race driver's own has a name field within his name.
  NameFields raceNames;
  for (const ResultRow& row : race) raceNames.insert(row.driverName);
  std::vector<std::string_view> othersFields;
  for (const std::string& field : lineFields) {
    if (!raceNames.contains(field)) othersFields.push_back(field);
  }
  for (const ResultRow& row : race) {
    const bool own = !row.driverName.empty() && fields.contains(row.driverName);
    const bool known =
        own || std::any_of(othersFields.begin(), othersFields.end(),
                           [&](std::string_view field) { return NameIn(row.driverName, field); });
    if (!known) AppendRowLine(table, row);
  }
  return table;
}

// Right before the rename the journal marks the race as merged: from then on
// a start that finds the race number not moved on moves it.
bool ReplaceTable(Engine& engine, const std::string& table) {
  bool marked = false;
  const host::WriteOutcome outcome = WriteSeasonTable(
      engine, table,
      [&](std::span<const std::uint8_t> bytes) { return marked = MarkRaceMerged(engine, bytes); });
  if (outcome == host::WriteOutcome::Written) return true;
  if (marked) ClearRaceMerged(engine);
  const bool readOnly = outcome == host::WriteOutcome::ReadOnly;
  engine.ui.Show({readOnly ? Message::FileReadOnly : Message::FileWriteFailed,
                  SeasonFileName(engine, SeasonFile::PointsTable),
                  {}});
  return false;
}

}  // namespace

std::string SeasonTableText(std::span<const ResultRow> raceRows,
                            const std::optional<std::vector<std::string>>& oldLines) {
  if (oldLines) return MergedTable(raceRows, *oldLines);
  // The new table is the race's rows, each with its one start.
  std::string table;
  for (ResultRow row : raceRows) {
    row.starts = 1;
    table += TableLine(row);
  }
  return table;
}

ResultRow SeasonRowFromLine(std::string_view line) {
  ResultRow row;
  ReadTableLine(row, host::WithoutLineFeed(line));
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
    ResultRow& row = season.rows[static_cast<std::size_t>(n++)];
    row = ResultRow{};
    ReadTableLine(row, host::WithoutLineFeed(*line));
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

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // Nearly every line fits the small buffer (vsnprintf fills it); a longer
  // text is made twice.
  std::array<char, 256> small;
  const int length = std::vsnprintf(small.data(), small.size(), format, args);
  va_end(args);
  std::string text;
  if (length > 0 && static_cast<std::size_t>(length) < small.size()) {
    text.assign(small.data(), static_cast<std::size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<std::size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

std::string CarNumberField(std::int32_t carNumber, const char* plainFormat) {
  if (carNumber < 100) return FormatText(plainFormat, carNumber);
  const std::int32_t number = carNumber - 100;
  if (number >= 10) return FormatText(plainFormat, number);
  // The leading zero takes the place of the field's width; the blanks after
  // the number stay those of the plain field.
  const std::string_view plain(plainFormat);
  const std::string zeroFormat = "0%d" + std::string(plain.substr(plain.find('d') + 1));
  return FormatText(zeroFormat.c_str(), number);
}

int UpdateSeasonTable(Engine& engine) {
  const std::string tablePath = SeasonFilePath(engine, SeasonFile::PointsTable);
  const std::span<const ResultRow> race = RaceRowsInUse(engine);
  if (!host::Exists(tablePath)) {
    if (!ReplaceTable(engine, SeasonTableText(race, std::nullopt))) return 1;
    std::vector<ResultRow> rows(race.begin(), race.end());
    for (ResultRow& row : rows) row.starts = 1;
    std::copy(rows.begin(), rows.end(), engine.seasonTable.rows.begin());
    engine.seasonTable.count = static_cast<std::int32_t>(rows.size());
    return 0;
  }

  host::TextReader old(tablePath);
  if (!old.IsOpen()) {
    engine.ui.Show(
        {Message::PointsTableMissing, SeasonFileName(engine, SeasonFile::PointsTable), {}});
    return 1;
  }
  if (!ReplaceTable(engine, SeasonTableText(race, SeasonTableLines(old)))) return 1;
  host::TextReader merged(tablePath);
  ReadSeasonRows(merged, engine.seasonTable);
  return 0;
}

StandingsReport StandingsReportRows(const Engine& engine) {
  const SeasonRows& season = engine.seasonTable;
  const auto n = static_cast<std::size_t>(std::clamp(season.count, 0, MaxResultRows));
  return {engine.race.raceNumberText, engine.race.eventName, engine.race.trackName,
          std::vector<ResultRow>(season.rows.begin(), season.rows.begin() + n)};
}

bool WriteStandingsReport(Engine& engine) {
  const StandingsReport standings = StandingsReportRows(engine);
  host::TextWriter report(SeasonFilePath(engine, SeasonFile::StandingsReport));
  report.Write(FormatText(
      "          Season standings after Race No %s\n               at '%s' ('%s' track)\n\n",
      standings.raceNumberText.c_str(), standings.eventName.c_str(), standings.trackName.c_str()));
  report.Write(
      "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
      "worst\n");
  report.Write(std::string(static_cast<std::size_t>(engine.config.standingsRuleLength), '=') +
               "\n");
  int position = 0;
  for (const ResultRow& row : standings.rows) {
    report.Write(FormatText(
        "%2d   %s %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n", ++position,
        CarNumberField(row.carNumber, "%2d    ").c_str(), row.driverName.c_str(), row.points,
        row.starts, row.wins, row.poles, row.lapsCompleted, row.lapsLed, row.top5, row.top10,
        row.bestFinish, row.worstFinish));
  }
  if (report.Close()) return true;
  engine.ui.Show(
      {Message::FileWriteFailed, SeasonFileName(engine, SeasonFile::StandingsReport), {}});
  return false;
}

}  // namespace stintor
