/*
 * Rebuilds the season's standings race by race without touching the caller's engine. Each calendar
 * race up to the last one asked for is scored on a scratch engine, and its rows are merged into a
 * table carried in memory from one race to the next. The races must run in order, since each merge
 * builds on the table before it.
 */
#include "season_replay.h"

#include <span>

#include "host/text_file.h"
#include "scoring.h"
#include "season_table.h"
#include "settings.h"

namespace stintor {

ScratchEngine::ScratchEngine(const Engine& engine) : engine_(engine.config, ui_) {
  engine_.paths = engine.paths;
  engine_.entries.playerName = engine.entries.playerName;
}

CurrentRace CalendarRace(int raceNumber, const CalendarEntry& entry) {
  CurrentRace race;
  race.raceNumber = static_cast<std::uint8_t>(raceNumber);
  race.raceNumberText = RaceNumberText(raceNumber);
  TakeRaceFields(race, entry);
  return race;
}

void ScratchEngine::UseRace(int raceNumber, const CalendarEntry& entry) {
  engine_.race = CalendarRace(raceNumber, entry);
}

std::optional<SeasonReplay> ReplaySeason(const Engine& engine, int lastRace) {
  const std::optional<CalendarLines> lines = ReadCalendarLines(engine);
  if (!lines || !lines->complete) return std::nullopt;
  SeasonReplay replay;
  // Race r stands at line r + 1, so five lines give races 1 to 3 from indexes 2 to 4.
  for (std::size_t i = 2; i < lines->lines.size(); ++i) {
    replay.calendar.push_back(ParseRaceLine(lines->lines[i]));
  }

  ScratchEngine scratch(engine);
  std::optional<std::vector<std::string>> table;  // no table before race 1
  std::string tableText;
  // A lastRace past the calendar stops at its end; zero or less replays no race but still returns
  // the calendar.
  const int races = std::min<int>(lastRace, static_cast<int>(replay.calendar.size()));
  for (int r = 1; r <= races; ++r) {
    const CalendarEntry& entry = replay.calendar[static_cast<std::size_t>(r - 1)];
    scratch.UseRace(r, entry);
    ReplayedRace race{r, RaceNumberText(r), entry, false, {}, {}, {}};
    race.resultFound = ScoreRaceRows(*scratch) == 0;
    if (race.resultFound) {
      const RaceRows& rows = (*scratch).raceRows;
      const auto n = static_cast<std::size_t>(std::clamp(rows.count, 0, MaxEntries));
      race.raceRows.assign(rows.rows.begin(), rows.rows.begin() + static_cast<std::ptrdiff_t>(n));
      tableText = SeasonTableText(race.raceRows, table);
      // The next race merges into the table as a file would hand it over.
      host::TextReader merged = host::TextReader::FromBytes(host::ToDosText(tableText));
      table = SeasonTableLines(merged);
    }
    // A race without a result keeps the table and standings of the race before, or none if no race
    // has scored yet.
    race.tableText = tableText;
    if (table) {
      host::TextReader rows = host::TextReader::FromBytes(host::ToDosText(tableText));
      SeasonRows& season = (*scratch).seasonTable;
      ReadSeasonRows(rows, season);
      race.standings.assign(season.rows.begin(), season.rows.begin() + season.count);
    }
    replay.races.push_back(std::move(race));
  }
  return replay;
}

}  // namespace stintor
