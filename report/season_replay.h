// The season replayed race by race from the stored race results, with the
// scoring and the merge of the standings step: what the season table holds
// when every race was counted once, starting from no table, as a new season
// starts. The season page draws its charts from it and stintor_report checks
// and rebuilds the table with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/corrections.h"
#include "engine/records.h"

namespace stintor {

struct ReplayedRace {
  int raceNumber = 0;
  std::string raceNumberText;
  CalendarEntry calendar;
  bool resultFound = false;             // the stored race result could be opened
  std::vector<RaceRow> raceRows;        // the scored race with its corrections, in points order
  std::vector<SeasonRow> standings;     // the table after this race, in points order
  std::vector<Correction> corrections;  // those applied to raceRows, in file order
};

struct SeasonReplay {
  std::vector<CalendarEntry> calendar;  // every race of the season
  std::vector<ReplayedRace> races;      // races 1 to the last one asked for
  // The season table after the last race merged, as its file holds it
  // (line feeds as in memory); empty when every race was taken from a kept
  // replay.
  std::string tableText;
  // What the corrections file left out (bad lines, and lines naming no
  // driver of a race replayed), by line.
  std::vector<CorrectionProblem> correctionProblems;
};

// The calendar of the utility folder with races 1 to lastRace scored and
// merged; a race whose stored result is missing leaves the table as it was.
// Nothing when the calendar is missing or shorter than its line 1 says.
// A fold over the stored results: each is read into its lines, scored by
// ApplyPoints, corrected by ApplyCorrections and merged into the table the
// race before left. Reads the workspace's files only, whatever weekend its
// program runs; nothing is shown.
std::optional<SeasonReplay> ReplaySeason(const Workspace& workspace, int lastRace);

// The rows of the standings after races[i] as its standings step writes
// its report: a table made by race 1 shows the race's rows as scored, a
// merged one the table read back.
std::vector<SeasonRow> ReplayedStandingsRows(const SeasonReplay& replay, std::size_t i);

// A race's rows in the order they finished, a row without a finishing
// position last: a result as the page and the export list it.
std::vector<const RaceRow*> InFinishingOrder(const std::vector<RaceRow>& rows);

struct KeptReplay;
// ReplaySeason for the season page, from a kept replay (kept_replay.h) as
// far as it fits the season: the races it holds as they are now are taken
// from it and only the races after them are merged, with the same
// standings. A race taken holds its standings' names and points only, and
// no table text but the last one's. When keep is given and a race was
// merged, it receives the replay to keep.
std::optional<SeasonReplay> ResumeSeason(const Workspace& workspace, int lastRace,
                                         const KeptReplay* kept, std::optional<KeptReplay>* keep);

}  // namespace stintor
