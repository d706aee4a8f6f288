/*
 * Fills a SeasonView in one pass. The standings come from the season table, while the races come
 * from the replay, each joined with its qualifying. The chart lines and the check for corrections
 * missing from the table are then worked out from the view itself, so the standings, player and
 * races must be in place before either is called.
 */
#include "report/season_view.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/new_season.h"
#include "engine/season_files.h"
#include "platform/host/dos_path.h"
#include "platform/host/files.h"

namespace stintor {
namespace {

// Matches the exact name and returns the first such row, or null. The pointer is into the caller's
// rows.
const SeasonRow* RowOf(std::span<const SeasonRow> rows, const std::string& name) {
  const auto at = std::find_if(rows.begin(), rows.end(),
                               [&](const SeasonRow& row) { return row.driverName == name; });
  return at == rows.end() ? nullptr : &*at;
}

// The leaders of the standings and the player, who is drawn in his colour.
std::vector<std::string> ChartDrivers(const SeasonView& season) {
  std::vector<std::string> names;
  for (const SeasonRow& row : season.standings.rows) {
    if (names.size() == ChartLeaders) break;
    names.push_back(row.driverName);
  }
  // The player is added only if he has a row in the standings and is not already among the
  // leaders: third place gives five lines, eighth place gives six.
  const bool inStandings = RowOf(season.standings.rows, season.player) != nullptr;
  if (inStandings && std::find(names.begin(), names.end(), season.player) == names.end()) {
    names.push_back(season.player);
  }
  return names;
}

SeasonCharts Charts(const SeasonView& season) {
  SeasonCharts charts;
  // Every charted driver is looked up in every race, so each race is indexed once. The indexes
  // point into season.races, which must not change while they are in use.
  std::vector<RowIndex<RaceRow>> raceRows;
  std::vector<RowIndex<SeasonRow>> standings;
  for (const RaceView& race : season.races) {
    charts.raceLabels.push_back(race.race.raceNumberText);
    raceRows.emplace_back(race.race.raceRows);
    standings.emplace_back(race.race.standings);
  }
  for (const std::string& name : ChartDrivers(season)) {
    const bool player = !season.player.empty() && name == season.player;
    ChartSeries points{name, player, {}};
    ChartSeries positions{name, player, {}};
    for (std::size_t k = 0; k < season.races.size(); ++k) {
      // A driver with no row or no finishing position gets an empty value rather than zero. One
      // value is added per race in both series, so value k belongs to raceLabels[k].
      std::optional<double> position;
      const RaceRow* row = raceRows[k].Find(name);
      if (row != nullptr && row->finishPos > 0) position = row->finishPos;
      positions.values.push_back(position);
      const SeasonRow* standing = standings[k].Find(name);
      points.values.push_back(standing == nullptr ? std::nullopt
                                                  : std::optional<double>(standing->points));
    }
    charts.points.push_back(std::move(points));
    charts.positions.push_back(std::move(positions));
  }
  return charts;
}

// The standings come from the table, each race from its stored result with
// every correction of stintor.cor: a corrected driver whose points differ
// between the two has a correction the table does not hold yet.
std::vector<std::string> CorrectionsNotInTable(const SeasonView& season) {
  std::vector<std::string> drivers;
  if (season.races.empty()) return drivers;
  std::unordered_set<std::string_view> corrected;
  for (const RaceView& race : season.races) {
    for (const Correction& c : race.race.corrections) corrected.insert(c.driverName);
  }
  const std::vector<SeasonRow>& replayed = season.races.back().race.standings;
  for (const SeasonRow& row : season.standings.rows) {
    // Only corrected drivers are compared, since points may differ for other reasons.
    if (corrected.count(row.driverName) == 0) continue;
    const SeasonRow* want = RowOf(replayed, row.driverName);
    // With 40 points in the table and 35 in the replay after a correction of -5, the driver is
    // listed; once both say 35 he is not. A driver absent from the replay is not listed either.
    if (want != nullptr && want->points != row.points) drivers.push_back(row.driverName);
  }
  return drivers;
}

}  // namespace

// Reads every race's files of the utility folder, which is looked up once.
SeasonView ReadSeasonView(const Engine& engine, CodePage page, std::optional<KeptReplay>* keep) {
  const host::FolderScope step;
  SeasonView season;
  season.page = page;
  season.standings = StandingsReportRows(engine);
  season.player = engine.entries.playerName;
  const std::string pageName = SeasonFileName(engine, SeasonFile::SeasonPage);
  for (const PastSeason& past : PastSeasons(engine)) {
    PastSeasonPage pastPage{past.number, past.name, {}};
    if (host::Exists(past.folder + "\\" + pageName)) {
      pastPage.href = past.name + "/" + pageName;
      std::replace(pastPage.href.begin(), pastPage.href.end(), '\\', '/');
    }
    season.pastSeasons.push_back(std::move(pastPage));
  }
  season.lastRace = engine.race.raceNumber;
  const std::optional<KeptReplay> kept = ReadKeptReplay(engine);
  // Without a complete calendar the replay is empty: the view still has its standings and past
  // seasons, but no races, and its chart lines hold no values.
  SeasonReplay replay =
      ResumeSeason(engine, season.lastRace, kept ? &*kept : nullptr, keep).value_or(SeasonReplay{});
  season.calendar = std::move(replay.calendar);
  for (ReplayedRace& r : replay.races) {
    RaceView race{std::move(r), std::nullopt};
    // r has been moved into race by now, so only race.race may be read. The current race takes its
    // qualifying from the engine when the grid was built in this run; other races read their
    // stored report.
    if (race.race.raceNumber == engine.race.raceNumber && engine.gridBuilt) {
      race.qualifying = QualifyingReportRows(engine);
    } else {
      race.qualifying =
          ReadQualifyingReport(engine, CalendarRace(race.race.raceNumber, race.race.calendar));
    }
    season.races.push_back(std::move(race));
  }
  season.charts = Charts(season);
  season.correctionsNotInTable = CorrectionsNotInTable(season);
  season.correctionsFile = SeasonFileName(engine, SeasonFile::Corrections);
  season.tableFile = SeasonFileName(engine, SeasonFile::PointsTable);
  return season;
}

}  // namespace stintor
