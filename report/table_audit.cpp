#include "report/table_audit.h"
#include "report/signed_number.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/corrections.h"
#include "engine/layouts.h"
#include "engine/season_table.h"
#include "platform/host/text_file.h"

namespace stintor {
namespace {

// Each driver's corrections over the replayed races, by name.
std::map<std::string, std::int64_t> CorrectionsByName(const SeasonReplay& replay) {
  std::map<std::string, std::int64_t> points;
  for (const ReplayedRace& race : replay.races) {
    for (const Correction& c : race.corrections) points[c.driverName] += c.points;
  }
  return points;
}

std::size_t CorrectionCount(const SeasonReplay& replay) {
  std::size_t count = 0;
  for (const ReplayedRace& race : replay.races) count += race.corrections.size();
  return count;
}

std::vector<std::string> Lines(const std::string& dosBytes) {
  host::TextReader reader = host::TextReader::FromBytes(dosBytes);
  return SeasonTableLines(reader);
}

// The drivers of a table by name, in file order.
std::vector<SeasonRow> Rows(const std::vector<std::string>& lines) {
  std::vector<SeasonRow> rows;
  rows.reserve(lines.size());
  for (const std::string& line : lines) rows.push_back(SeasonRowFromLine(line));
  return rows;
}

// The same drivers with the same season figures; the car number follows
// the last race a driver ran, so it is left out.
bool SameSums(const std::vector<SeasonRow>& a, const std::vector<SeasonRow>& b) {
  if (a.size() != b.size()) return false;
  for (const SeasonRow& row : a) {
    const auto other = std::find_if(
        b.begin(), b.end(), [&](const SeasonRow& r) { return r.driverName == row.driverName; });
    if (other == b.end()) return false;
    for (const LayoutColumn<SeasonRow>& f : SeasonTableColumns) {
      if (f.kind == FieldKind::Number && row.*f.number != (*other).*f.number) return false;
    }
  }
  return true;
}

bool NamesContainOneAnother(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && a != b &&
         (a.find(b) != std::string::npos || b.find(a) != std::string::npos);
}

// The starts of each driver's lines together.
std::map<std::string, std::int64_t> StartsByName(const std::vector<SeasonRow>& rows) {
  std::map<std::string, std::int64_t> starts;
  for (const SeasonRow& row : rows) starts[row.driverName] += row.starts;
  return starts;
}

// The drivers whose races a line holds besides its own driver's: a line
// with more starts than its driver ran takes them from a driver whose name
// contains his, or lies within it, and whose own lines are short of starts.
std::vector<std::string> OthersOnLine(const SeasonRow& line, const SeasonRow& own,
                                      const std::vector<SeasonRow>& recomputed,
                                      const std::map<std::string, std::int64_t>& tableStarts) {
  std::vector<std::string> others;
  if (line.starts <= own.starts) return others;
  for (const SeasonRow& other : recomputed) {
    if (!NamesContainOneAnother(line.driverName, other.driverName)) continue;
    const auto held = tableStarts.find(other.driverName);
    if ((held == tableStarts.end() ? 0 : held->second) < other.starts) {
      others.push_back(other.driverName);
    }
  }
  return others;
}

// A difference in a driver's points, with what his own corrections tell:
// a table merged before they were written lacks exactly them. Nothing
// more is guessed: a hand edit of the table and a race result mended after
// its race was scored leave the same sums in it.
std::string PointsDifference(std::int64_t table, std::int64_t recomputed, std::int64_t corrected) {
  std::string said =
      "points " + std::to_string(table) + ", recomputed " + std::to_string(recomputed);
  if (corrected == 0) return said;
  if (table == recomputed - corrected) {
    return said + " with his corrections of stintor.cor (" + SignedNumber(corrected) +
           "), which the table does not hold yet: --rebuild takes them in";
  }
  return said + " (" + SignedNumber(corrected) + " of it from stintor.cor)";
}

// Every difference of the table from the recomputed one, at least one.
// corrected: each driver's corrections.
std::vector<std::string> Differences(const std::vector<std::string>& tableLines,
                                     const std::vector<std::string>& recomputedLines,
                                     const std::map<std::string, std::int64_t>& corrected) {
  const std::vector<SeasonRow> table = Rows(tableLines);
  const std::vector<SeasonRow> recomputed = Rows(recomputedLines);
  const std::map<std::string, std::int64_t> tableStarts = StartsByName(table);
  std::vector<std::string> differences;
  auto say = [&](const std::string& text) { differences.push_back(text); };
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const SeasonRow& row = table[i];
    const std::string line = "line " + std::to_string(i + 1);
    if (++seen[row.driverName] == 2) say(row.driverName + " has more than one line");
    const auto want = std::find_if(recomputed.begin(), recomputed.end(), [&](const SeasonRow& r) {
      return r.driverName == row.driverName;
    });
    if (want == recomputed.end()) {
      say(line + ", '" + row.driverName + "', is a driver of none of the stored races");
      continue;
    }
    for (const LayoutColumn<SeasonRow>& f : SeasonTableColumns) {
      if (f.kind == FieldKind::Name || row.*f.number == (*want).*f.number) continue;
      if (f.number == &SeasonRow::points) {
        const auto c = corrected.find(row.driverName);
        say(row.driverName + ": " +
            PointsDifference(row.points, want->points, c == corrected.end() ? 0 : c->second));
        continue;
      }
      say(row.driverName + ": " + std::string(f.name) + " " + std::to_string(row.*f.number) +
          ", recomputed " + std::to_string((*want).*f.number));
    }
    for (const std::string& other : OthersOnLine(row, *want, recomputed, tableStarts)) {
      say(FormatText("%s, '%s', holds races of %s", line.c_str(), row.driverName.c_str(),
                     other.c_str()));
    }
  }
  for (const SeasonRow& want : recomputed) {
    if (seen.count(want.driverName) == 0) say(want.driverName + " is missing");
  }
  if (differences.empty()) {
    std::size_t at = 0;
    while (at < tableLines.size() && at < recomputedLines.size() &&
           tableLines[at] == recomputedLines[at]) {
      ++at;
    }
    say("the same figures, but the lines differ from line " + std::to_string(at + 1) +
        " on (their order or spacing)");
  }
  return differences;
}

// A race merged a second time shows as the recomputed table with that race
// added once more.
std::vector<std::string> RacesTwice(const SeasonReplay& replay,
                                    const std::vector<std::string>& tableLines) {
  std::vector<std::string> races;
  const std::vector<std::string> final = Lines(host::ToDosText(replay.tableText));
  for (const ReplayedRace& race : replay.races) {
    if (!race.resultFound) continue;
    const std::string twice = SeasonTableText(race.raceRows, final);
    if (SameSums(Rows(tableLines), Rows(Lines(host::ToDosText(twice))))) {
      races.push_back(race.raceNumberText);
    }
  }
  return races;
}

}  // namespace

TableAudit AuditTable(const std::string& tableBytes, const SeasonReplay& replay, int races) {
  TableAudit audit;
  audit.corrections = CorrectionCount(replay);
  const std::string recomputed = races == 0 ? "" : host::ToDosText(replay.tableText);
  if (tableBytes == recomputed) return audit;
  const std::vector<std::string> tableLines = Lines(tableBytes);
  audit.differences = Differences(tableLines, Lines(recomputed), CorrectionsByName(replay));
  if (races > 0) audit.racesTwice = RacesTwice(replay, tableLines);
  return audit;
}

}  // namespace stintor
