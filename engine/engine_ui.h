// The engine's only way to its user. Each front end implements EngineUi and
// keeps the wording of every Message in one table of its own.
#pragma once

#include <string>
#include <vector>

namespace stintor {

enum class Message {
  // Start-up: the utility directory and what an interrupted run left.
  WorkspaceInUse,      // another program runs on the utility directory
  SimStillRunning,     // the sim a run started runs on after the run itself has ended
  SimFilesRestored,    // text: the sim's files put back, joined by ", "; folder: their sim folder
  RaceCountedAtStart,  // text: the race number text of the race counted
  // The journal could not be trusted: nothing was put back from it. text:
  // the name it is kept under; detail: the files it seems to name, or empty.
  JournalDamaged,
  // Not signed with this player's key: nothing was put back from it. text:
  // the name it is kept under; detail: the files it names; folder: the sim
  // folders it points at, joined by ", ".
  JournalForeign,
  JournalRefused,  // text: the files the journal names that no launch patches, left alone
  // Places of the journal that a launch patches, not put back; text: the
  // files, joined by ", ".
  JournalLinkedOut,   // each a link out of its folder
  JournalHardLinked,  // each with a second name, which may lie anywhere
  JournalNotPutBack,  // each write-protected or shorter than the place
  JournalWaiting,     // a look that writes nothing found a journal for the next start
  // A new season that a run left half started (new_season.h). text: the
  // past season's folder ("seasons\03").
  NewSeasonFinished,  // it is finished: the old season is kept there, race 1 is next
  NewSeasonUndone,    // detail: the file that could not be moved; the old season is live
  // It can be neither finished nor undone, or its mark is not one a run
  // wrote; nothing starts until the player has looked. text: the mark's
  // name; detail: the file that stopped it, or empty for a mark not read.
  NewSeasonStuck,
  NewSeasonWaiting,  // a look that writes nothing found a new season for the next start
  // Start-up: settings file and sim paths.
  StartFileNotFound,  // text: the candidate path; asked with Retry/Cancel
  StartFileTooLong,   // text: the candidate path; asked with Retry/Cancel
  SettingsDamaged,
  SettingsUnopenable,  // text: the settings file's name; detail: why it cannot be opened
  CarSetMissing,
  EntryListMissing,
  // Start-up: calendar and current race.
  CalendarMissing,
  NotEnoughRaces,
  SeasonOver,
  NoRaceData,
  UnknownTrack,
  TrackNotFound,       // text: the track name
  RealGridMissing,     // text: the file's path
  RealQualMissing,     // text: the file's path
  PointsTableMissing,  // text: the table's name
  // Race folder install.
  RaceFolderInstalled,
  InstallSourceMissing,  // text: the source path
  // Sim launches.
  QualifyingStart,
  QualSaveMissing,    // text: the saved game's path
  QualResultMissing,  // text: the qualifying result's path
  QualifyingDone,
  RaceStart,
  RaceResultMissing,  // text: the race result's path
  RaceDone,
  SimNotStarted,  // text: the start file; detail: the launcher tried, empty when none; hostPath
  // The start file, looked at before the start message: the sim was not started.
  SimStartFileMissing,      // text: the start file; hostPath
  SimStartFileNotAProgram,  // text: the start file; hostPath; a folder, or of no kind that starts
  // race.cfg cannot take the race's settings: the sim was not started.
  RaceConfigReadOnly,    // text: its path
  RaceConfigHardLinked,  // text: its path; it has a second name
  RaceConfigLinkedOut,   // text: its path; a link out of the sim directory
  // Starting grid.
  QualMismatch,          // text: the car number field; detail: the driver name
  EntryNotInRealList,    // text: the entry's driver name
  PlayerLapNotFound,     // text: the player's result name; the grid is not built
  ZeroQualifyingFigure,  // text: the driver whose speed or time is 0
  ZeroReferenceLap,      // the saved game holds no lap for the player
  // A sim session's launch failed; asked with a retry choice.
  QualifyingRetry,
  RaceRetry,
  // Scoring.
  StoredRaceMissing,  // text: the stored race result's name
  // The corrections file (engine/corrections.h): what is left out changes
  // nothing; the race is scored all the same.
  CorrectionsUnread,        // text: the file's name; too large or not a plain file, none taken
  CorrectionLineMalformed,  // text: the line number; not "race | driver | points | reason"
  CorrectionControlChar,    // text: the line number; detail: the field that holds it
  CorrectionRaceUnknown,    // text: the line number; detail: the race, no race of the calendar
  CorrectionPointsInvalid,  // text: the line number; detail: the points as written
  CorrectionDriverUnknown,  // text: the line number; detail: the driver, nobody of the race
  CorrectionsNotShown,      // text: how many more lines were left out
  // A season file or report could not be written; nothing was lost.
  FileWriteFailed,  // text: the file's name
  FileReadOnly,     // text: the file's name; it was kept, not replaced
  // The season page could not be written; the standings were made.
  SeasonPageNotWritten,  // text: the page's name
  // A sim file that is too short for the patch or a link out of its folder.
  SimFileRefused,  // text: the file's path
};

struct Notice {
  Message id;
  std::string text;
  std::string detail;
  // Where text is a DOS path that the player knows by another name on this
  // host (z:\home\... for /home/...): that name, shown beside it.
  std::string hostPath = {};
  // A folder the message names besides text (the sim folder a journal
  // points at or was put back in).
  std::string folder = {};
};

class EngineUi {
 public:
  virtual ~EngineUi() = default;
  // Shows a message and returns once the user has acknowledged it.
  virtual void Show(const Notice& notice) = 0;
  // Shows a message with a retry choice; true when the user wants to try again.
  virtual bool AskRetry(const Notice& notice) = 0;
  // First start: asks for the sim's start file. A confirmed choice replaces
  // candidate; a cancelled question leaves it as it was.
  virtual void AskStartFile(std::string& candidate) = 0;
  // At each launch, once the sim directory is current: the sim's arguments.
  virtual std::vector<std::string> AskSimArguments() { return {}; }
  // Right before the sim starts.
  virtual void BeforeSimStart() {}
  // Again and again while the sim runs, every few hundredths of a second:
  // a window keeps painting here.
  virtual void WhileSimRuns() {}
  // Right after the sim has ended.
  virtual void AfterSimEnd() {}
  // After a qualifying or race session, before its outcome is asked about
  // or shown (the menu screen draws itself again here).
  virtual void AfterSimSession() {}
  // True once the user has closed the program's window: a launch then ends
  // before it patches or starts anything.
  virtual bool WindowClosed() const { return false; }
  // True once nothing can be shown any more (a screen that did not come back
  // after the sim): a session then ends right after its launch.
  virtual bool ScreenLost() const { return false; }
};

// A user who is not there: every notice goes nowhere, every question is
// answered "no" and the start file stays as it was. For the tests, benches
// and tools that run the engine without a front end.
class SilentUi : public EngineUi {
 public:
  void Show(const Notice&) override {}
  bool AskRetry(const Notice&) override { return false; }
  void AskStartFile(std::string&) override {}
};

}  // namespace stintor
