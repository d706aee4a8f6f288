// Where the season's own files are named: each file's bare name, as the
// messages show it, and its path in the utility folder, which is what the
// engine and the front ends open. No file of the season is found through
// the working directory.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

#include "engine/records.h"

namespace stintor {

enum class SeasonFile {
  Settings,          // the build's settings file
  Calendar,          // "stintor.cal"
  QualifyingReport,  // NN + "qual_r.stn"
  StoredRaceResult,  // NN + "race.stn"
  StandingsReport,   // NN + "stand.stn"
  PointsTable,       // the build's season table
  TempTable,         // the season table's temporary table
  MissingCars,       // "missing.txt" of the menu-screen program
  Journal,           // "stintor.jnl", the sim's originals (journal.h)
  DamagedJournal,    // "stintor.jnl.damaged", a journal set aside unread
  ForeignJournal,    // "stintor.jnl.foreign", a journal not signed here, set aside
  SeasonPage,        // "season.html", the season at a glance (report/season_page.h)
  TableBackup,       // the season table kept by stintor_report --rebuild
  StandingsBackup,   // NN + "stand.stn.bak", the standings report kept by it
  KeptReplay,        // "season.rpl", the replayed season (report/kept_replay.h)
  Corrections,       // "stintor.cor", the player's corrections (corrections.h)
  NewSeasonMark,     // "stintor.new", a new season under way (new_season.h)
};

// Every file above, for what looks through them all (NameIsAnySeasonFile).
inline constexpr SeasonFile AllSeasonFiles[] = {
    SeasonFile::Settings,         SeasonFile::Calendar,        SeasonFile::QualifyingReport,
    SeasonFile::StoredRaceResult, SeasonFile::StandingsReport, SeasonFile::PointsTable,
    SeasonFile::TempTable,        SeasonFile::MissingCars,     SeasonFile::Journal,
    SeasonFile::DamagedJournal,   SeasonFile::ForeignJournal,  SeasonFile::SeasonPage,
    SeasonFile::TableBackup,      SeasonFile::StandingsBackup, SeasonFile::KeptReplay,
    SeasonFile::Corrections,      SeasonFile::NewSeasonMark,
};
static_assert(std::size(AllSeasonFiles) == static_cast<std::size_t>(SeasonFile::NewSeasonMark) + 1,
              "a new SeasonFile joins AllSeasonFiles");

// The season's folders in the utility folder: the race folders (races\NN)
// and the past seasons (seasons\NN).
inline constexpr std::string_view SeasonFolders[] = {"races", "seasons"};

// What a new season keeps in its archive and takes out of the utility
// folder (new_season.h): every race's reports and stored result, and the
// player's files of the whole season. A new file of the player's season
// joins this list. The settings files (copied, then set back to race 1)
// and the series' own files (the calendar, copied, and the race folders)
// are not in it.
inline constexpr SeasonFile ArchivedSeasonFiles[] = {
    SeasonFile::QualifyingReport, SeasonFile::StoredRaceResult, SeasonFile::StandingsReport,
    SeasonFile::StandingsBackup,  SeasonFile::PointsTable,      SeasonFile::TableBackup,
    SeasonFile::SeasonPage,       SeasonFile::KeptReplay,       SeasonFile::MissingCars,
    SeasonFile::Corrections,
};

// The bare name: "05stand.stn", "Stintor.pts".
std::string SeasonFileName(const Engine& engine, SeasonFile file);
// The name in the utility folder (engine.paths.utilityDir); the bare name
// while no utility folder is known, which no program's session meets.
std::string SeasonFilePath(const Engine& engine, SeasonFile file);
// The same as another program's build names it (its settings file).
std::string SeasonFilePath(const Engine& engine, SeasonFile file, const BuildConfig& build);
// The file of race, whichever race is current: another race's reports and
// stored result, as the season's reports read them.
std::string SeasonFilePathOfRace(const Workspace& workspace, SeasonFile file,
                                 const CurrentRace& race);
// The bare name of race's file.
std::string SeasonFileNameOfRace(const Workspace& workspace, SeasonFile file,
                                 const CurrentRace& race);
// The race of no race number: the season's own files (the calendar, the
// corrections) are found with it through a workspace alone.
inline const CurrentRace NoRace{};
// True when a name in the utility folder is the season file, letter case
// aside (each program spells the table its own way); a race's file of any
// race, its number spelt as the race files spell it ("05", "12", "100").
bool NameIsSeasonFile(const Workspace& workspace, std::string_view name, SeasonFile file);
// True when a name in the utility folder is any file of the season, as any
// program spells it (the settings file of each build), or one of
// SeasonFolders.
bool NameIsAnySeasonFile(const Workspace& workspace, std::string_view name);

// The race number as at least two digits ("05").
std::string RaceNumberText(int raceNumber);

}  // namespace stintor
