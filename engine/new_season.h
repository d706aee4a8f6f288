// The next season. The finished season's files (every race's reports and
// stored result, the table, the page, whatever ArchivedSeasonFiles names)
// move into a folder of past seasons, seasons\NN in the utility folder,
// with a copy of the calendar and of the settings files; the settings files
// then start again at race 1 with the same sim. The calendar and the race
// folders stay: they are the series', not the player's.
//
// The steps are written down first: a mark (stintor.new) names the past
// season's folder, and every step can be made again. So a run that ends at
// any moment leaves the mark, and the next start of any program finishes
// the steps under the folder's lock before it reads a season file; a step
// that cannot be made undoes the ones before. Either the old season is
// live, or the new one has started with the past season whole in its
// folder.
#pragma once

#include <string>
#include <vector>

#include "engine/records.h"

namespace stintor {

// A past season kept by the start of a new one: its folder holds the files
// of a season folder (the calendar, the settings files, the reports, the
// table, the page), without the race folders.
struct PastSeason {
  int number = 0;      // 1 for the first season kept, in the order they were kept
  std::string name;    // "seasons\01", as the messages name it
  std::string folder;  // its DOS path in the utility folder
};
// The past seasons of the utility folder, the first kept first.
std::vector<PastSeason> PastSeasons(const Engine& engine);

// Why a new season was not started; on every outcome but Started,
// NotWritten and Stuck nothing was written.
enum class NewSeasonOutcome {
  Started,           // the old season is in `archive`; race 1 is next
  JournalDamaged,    // file: a damaged journal is set aside (journal.h)
  JournalWaits,      // a journal waits for the next start of a program
  NoSettings,        // no settings file: no season was started here
  SettingsUnusable,  // file: a settings file that is damaged or cannot be patched
  CalendarUnusable,  // file: the calendar is missing or cannot be read
  NoRaceScored,      // race 1 is next: the season has nothing of its own to keep
  SeasonNotOver,     // the last race is still to come, and beforeEnd was not asked
  NothingToKeep,     // no file of a season lies in the folder
  ArchiveUnusable,   // file: "seasons" is there, but not as a folder of its own
  NumbersUsedUp,     // file: the last past season's number ("seasons\9999") is taken
  NotWritten,        // file: could not be written or moved; all was put back as it was
  Stuck,             // file: ...and putting it back failed too; the mark stays
};
struct NewSeasonResult {
  NewSeasonOutcome outcome = NewSeasonOutcome::Started;
  std::string archive;            // "seasons\03"
  std::string file;               // the file that stopped it
  int raceNumber = 0;             // the race the season stood at (the furthest settings file's)
  int raceCount = 0;              // the calendar's races
  std::vector<std::string> kept;  // the files moved into the archive
};
// Keeps the season and starts the next one, under the folder's claim
// (ClaimMode::LeaveJournal). Refused while a journal waits, before any race
// is scored, and before the last race is scored unless beforeEnd.
NewSeasonResult StartNewSeason(Engine& engine, bool beforeEnd);

// What a start found of a new season that a run left.
enum class NewSeasonLeft {
  Nothing,
  Finished,  // shown: the new season has started
  Undone,    // shown: the old season is live again
  Stuck,     // shown: neither could be done; nothing may start
};
// Finishes (or, when a step cannot be made, undoes) the new season that a
// run left, under the folder's lock; said to the user.
NewSeasonLeft FinishNewSeason(Engine& engine);
// True while a run's mark waits for the next start.
bool NewSeasonWaits(const Engine& engine);

}  // namespace stintor
