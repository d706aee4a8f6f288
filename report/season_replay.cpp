/*
 * Rebuilds a season's standings in memory. ScoredSeason reads the calendar and scores and corrects
 * each race. ResumeSeason then digests the corrected rows, takes the standings of kept races whose
 * digests still match, and merges the other races in order. A TableState carries the table from
 * one merge to the next, so the races cannot be merged out of order.
 */
#include "report/season_replay.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <span>

#include "engine/calendar.h"
#include "engine/scoring.h"
#include "engine/season_files.h"
#include "engine/season_table.h"
#include "engine/settings.h"
#include "platform/host/text_file.h"
#include "report/kept_replay.h"

namespace stintor {

namespace {

// Where a replay stands between races: the table the next race merges
// into, in memory. A kept replay without a table may still hold text, which
// goes on to the next one kept.
struct TableState {
  std::optional<TableLines> lines;  // no table before race 1
  std::string keptText;

  std::string Text() const { return lines ? TableText(*lines) : keptText; }
};

// A race without a result skips the merge but still reads the table back, so its standings repeat
// those of the race before: with race 2 missing, its standings equal race 1's. While no table
// exists, the standings stay empty.
void MergeRace(ReplayedRace& race, TableState& table, SeasonRows& season) {
  if (race.resultFound) MergeRaceInMemory(race.raceRows, table.lines);
  if (table.lines) {
    ReloadSeasonRows(*table.lines, season);
    race.standings.assign(season.rows.begin(), season.rows.begin() + season.count);
  }
}

// The calendar and races 1 to lastRace scored, nothing merged yet.
std::optional<SeasonReplay> ScoredSeason(const Workspace& workspace, int lastRace) {
  const std::optional<CalendarLines> lines = ReadCalendarLines(workspace);
  if (!lines || !lines->complete) return std::nullopt;
  SeasonReplay replay;
  // Race lines begin at index 2, so a file of 18 lines gives 16 races and race r is calendar[r -
  // 1].
  for (std::size_t i = 2; i < lines->lines.size(); ++i) {
    replay.calendar.push_back(ParseRaceLine(lines->lines[i]));
  }
  // Asking past the end of the calendar stops at its last race: 20 asked of 16 gives 16. Zero or
  // less gives a replay with no races.
  const int races = std::min<int>(lastRace, static_cast<int>(replay.calendar.size()));
  SeasonCorrections corrections =
      ReadCorrections(workspace, static_cast<int>(replay.calendar.size()));
  std::vector<CorrectionProblem>& problems = replay.correctionProblems;
  problems = std::move(corrections.problems);
  for (int r = 1; r <= races; ++r) {
    const CalendarEntry& entry = replay.calendar[static_cast<std::size_t>(r - 1)];
    ReplayedRace race{r, RaceNumberText(r), entry, false, {}, {}, {}};
    if (std::optional<RaceRows> rows = ScoredRaceRows(workspace, CalendarRace(r, entry))) {
      race.resultFound = true;
      // Corrections go in before the rows are copied to raceRows, so the merge and the digest both
      // work from corrected points. A correction written later therefore changes the digest of its
      // race.
      RaceCorrections corrected = ApplyCorrections(*rows, r, corrections.corrections);
      race.corrections = std::move(corrected.applied);
      AddProblems(problems, corrected.unknown);
      const auto n = static_cast<std::size_t>(std::clamp(rows->count, 0, MaxEntries));
      race.raceRows.assign(rows->rows.begin(), rows->rows.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Added even when no result was found, so races[i] is always race i + 1 and shares its index
    // with the digests.
    replay.races.push_back(std::move(race));
  }
  return replay;
}

// How many of the first races the kept replay holds as they are now.
std::size_t RacesThatFit(const KeptReplay& kept, const std::vector<std::uint64_t>& digests) {
  // Each digest is seeded with the one before it, so a change in race 3 also alters those of races
  // 4 and 5: of five kept races, two fit.
  std::size_t fit = 0;
  while (fit < digests.size() && fit < kept.races.size() &&
         kept.races[fit].digest == digests[fit]) {
    ++fit;
  }
  return fit;
}

KeptReplay ReplayToKeep(const SeasonReplay& replay, const std::vector<std::uint64_t>& digests,
                        const TableState& table) {
  KeptReplay kept;
  for (std::size_t i = 0; i < replay.races.size(); ++i) {
    KeptRace race{digests[i], {}};
    for (const SeasonRow& row : replay.races[i].standings) {
      race.standings.push_back({row.points, row.driverName});
    }
    kept.races.push_back(std::move(race));
  }
  // hasTable tells a later resume whether tableText is to be parsed into lines or only carried
  // along as text.
  kept.hasTable = table.lines.has_value();
  kept.tableText = table.Text();
  return kept;
}

}  // namespace

std::vector<SeasonRow> ReplayedStandingsRows(const SeasonReplay& replay, std::size_t i) {
  const ReplayedRace& race = replay.races.at(i);
  return race.raceNumber == 1 ? NewTableRows(race.raceRows) : race.standings;
}

// The pointers refer to the caller's rows, which must stay alive and unmoved while the order is
// used. The stable sort leaves rows with equal keys in the order given: positions 2, 0, 1 come out
// as 1, 2, 0.
std::vector<const RaceRow*> InFinishingOrder(const std::vector<RaceRow>& rows) {
  std::vector<const RaceRow*> order;
  order.reserve(rows.size());
  for (const RaceRow& row : rows) order.push_back(&row);
  // A line without a finishing position goes last.
  auto key = [](const RaceRow* row) {
    return row->finishPos > 0 ? row->finishPos : std::numeric_limits<std::int32_t>::max();
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const RaceRow* a, const RaceRow* b) { return key(a) < key(b); });
  return order;
}

std::optional<SeasonReplay> ReplaySeason(const Workspace& workspace, int lastRace) {
  return ResumeSeason(workspace, lastRace, nullptr, nullptr);
}

std::optional<SeasonReplay> ResumeSeason(const Workspace& workspace, int lastRace,
                                         const KeptReplay* kept, std::optional<KeptReplay>* keep) {
  std::optional<SeasonReplay> replay = ScoredSeason(workspace, lastRace);
  if (!replay) return replay;
  std::vector<ReplayedRace>& races = replay->races;
  std::vector<std::uint64_t> digests;
  std::uint64_t digest = SeasonStartDigest;
  for (const ReplayedRace& race : races) {
    digest = RaceDigest(digest, race.raceNumber, race.resultFound, race.raceRows);
    digests.push_back(digest);
  }

  // Kept races are taken when they are all the races asked for, or all
  // those kept (the table after the last of them is kept with them).
  std::size_t taken = 0;
  TableState table;
  if (kept != nullptr) {
    const std::size_t fit = RacesThatFit(*kept, digests);
    // The kept table text is the one after the last kept race, so merging can go on only from
    // there. With five kept and six asked, a fit of five merges race 6 alone, but a fit of four
    // takes none and merges all six. With three asked and three fitting, nothing is merged and no
    // table is needed.
    if (fit == races.size() || fit == kept->races.size()) taken = fit;
    for (std::size_t i = 0; i < taken; ++i) {
      for (const KeptStanding& s : kept->races[i].standings) {
        SeasonRow row;
        row.points = s.points;
        row.driverName = s.driverName;
        races[i].standings.push_back(std::move(row));
      }
    }
    if (taken > 0 && taken < races.size()) {
      if (kept->hasTable) {
        host::TextReader text = host::TextReader::FromBytes(host::ToDosText(kept->tableText));
        table.lines = ReadTableLines(text);
      } else {
        table.keptText = kept->tableText;
      }
    }
  }
  // The rows each merged table is read back into.
  const auto season = std::make_unique<SeasonRows>();
  // One SeasonRows buffer serves every merge; MergeRace copies the standings out of it before the
  // next race reuses it.
  for (std::size_t i = taken; i < races.size(); ++i) MergeRace(races[i], table, *season);
  if (taken < races.size()) replay->tableText = table.Text();
  // Left untouched when nothing was merged, so an empty keep tells the caller that there is no new
  // replay to store.
  if (keep != nullptr && taken < races.size()) *keep = ReplayToKeep(*replay, digests, table);
  return replay;
}

}  // namespace stintor
