// The season as its page shows it, read once from the season's files: the
// table's standings, each race with its rows and qualifying, the charts'
// lines, the past seasons. The page is written from it alone
// (season_page.h), each race's part from that race's view.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/calendar.h"
#include "engine/qualifying.h"
#include "engine/records.h"
#include "engine/season_table.h"
#include "report/code_page.h"
#include "report/kept_replay.h"
#include "report/season_chart.h"
#include "report/season_replay.h"

namespace stintor {

// Drivers drawn in the charts besides the player: the leaders.
inline constexpr std::size_t ChartLeaders = 5;

struct RaceView {
  // The scored rows with their corrections, the standings after the race.
  ReplayedRace race;
  std::optional<QualifyingReport> qualifying;  // none when no report could be read
};

// A past season kept beside this one (engine/new_season.h), as the page
// links it: its page's address from the utility folder, which holds this
// page; empty when its folder holds no page.
struct PastSeasonPage {
  int number = 0;
  std::string name;  // "seasons\01"
  std::string href;  // "seasons/01/season.html"
};

struct SeasonCharts {
  std::vector<std::string> raceLabels;  // a race's number, as its files are named
  // The leaders of the standings and the player, race by race.
  std::vector<ChartSeries> points;
  std::vector<ChartSeries> positions;
};

struct SeasonView {
  CodePage page = CodePage::Windows1252;  // the sim's, which its names are read in
  std::string player;                     // empty when no driver is the player's
  StandingsReport standings;              // the season table's, after the last race
  int lastRace = 0;
  std::vector<CalendarEntry> calendar;  // every race of the season
  std::vector<RaceView> races;          // race 1 to the last one scored
  SeasonCharts charts;
  std::vector<PastSeasonPage> pastSeasons;
  // The drivers whose corrections the table does not hold yet, in
  // standings order: a correction written after its race was scored.
  std::vector<std::string> correctionsNotInTable;
  std::string correctionsFile;  // the files' names, as the page names them
  std::string tableFile;
};

// The season after the standings of engine.race: engine.seasonTable holds
// the standings, engine.entries.playerName marks the player's lines, and a
// grid built in this run (engine.gridBuilt) gives this race's qualifying.
// When keep is given and a race was replayed, it receives the replay to keep.
SeasonView ReadSeasonView(const Engine& engine, CodePage page, std::optional<KeptReplay>* keep);

// Rows by driver name: the first row of each name, as a search from the
// top finds it. Refers to the rows, which outlive it.
template <typename Row>
class RowIndex {
 public:
  explicit RowIndex(std::span<const Row> rows) {
    rows_.reserve(rows.size());
    for (const Row& row : rows) rows_.emplace(row.driverName, &row);
  }
  const Row* Find(const std::string& name) const {
    const auto at = rows_.find(name);
    return at == rows_.end() ? nullptr : at->second;
  }

 private:
  std::unordered_map<std::string_view, const Row*> rows_;
};

}  // namespace stintor
