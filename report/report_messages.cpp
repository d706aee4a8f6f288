#include "report/report_messages.h"

namespace stintor::report {

namespace {

std::string CorrectionLine(const std::string& line) { return "stintor.cor, line " + line + ": "; }

}  // namespace

std::string ReportMessageText(const Notice& n) {
  const std::string& v = n.text;
  switch (n.id) {
    case Message::WorkspaceInUse:
      return "a program runs on this utility folder; close it first, nothing was changed";
    case Message::SimFilesRestored:
      return "the last run did not end properly; these files of the sim were put back: " + v;
    case Message::RaceCountedAtStart:
      return "the last run did not end properly; race " + v +
             " is in the standings and the season goes on with the next race";
    case Message::JournalDamaged:
      return v + ": the journal is damaged; nothing was put back from it" +
             (n.detail.empty() ? std::string() : " (it names " + n.detail + ")") +
             ". Check those files of the sim, then delete " + v + "; until then no session starts";
    case Message::JournalRefused:
      return "the journal names files that no session changes; they were left as they are: " + v;
    case Message::JournalWaiting:
      return "stintor.jnl: the last run did not end properly; the next start of stintorw, "
             "stintorb or stinta_b puts the sim's files back (nothing was written)";
    case Message::QualifyingRetry:
      return "the qualifying session was unsuccessful";
    case Message::RaceRetry:
      return "the race session was unsuccessful";
    case Message::StartFileNotFound:
      return v + ": the sim's start file was not found";
    case Message::StartFileTooLong:
      return v + ": the sim's start file path is longer than 255 characters";
    case Message::SettingsDamaged:
      return "the settings file is damaged (2 bytes or fewer)";
    case Message::SettingsUnopenable:
      return v + ": cannot be opened (" + n.detail + ")";
    case Message::CarSetMissing:
      return "the sim's cars\\bgn1999.lst is missing";
    case Message::EntryListMissing:
      return "the sim's cars\\stintor.lst is missing";
    case Message::CalendarMissing:
      return "stintor.cal: missing";
    case Message::NotEnoughRaces:
      return "stintor.cal: damaged, fewer race lines than its first line says";
    case Message::SeasonOver:
      return "the season is over";
    case Message::NoRaceData:
      return "stintor.cal: a race line ends within its track name";
    case Message::UnknownTrack:
      return "stintor.cal: a race line's track name is not followed by two blanks";
    case Message::TrackNotFound:
      return v + ": the track was not found in the sim's tracks folder";
    case Message::RealGridMissing:
    case Message::RealQualMissing:
    case Message::InstallSourceMissing:
    case Message::QualSaveMissing:
    case Message::QualResultMissing:
    case Message::RaceResultMissing:
      return v + ": missing";
    case Message::PointsTableMissing:
    case Message::StoredRaceMissing:
      return v + ": missing or unreadable";
    case Message::RaceFolderInstalled:
      return "the race's entry list was installed into the sim";
    case Message::QualifyingStart:
    case Message::QualifyingDone:
    case Message::RaceStart:
    case Message::RaceDone:
      return "the sim is started only by the programs";
    case Message::SimNotStarted:
      return v + ": the sim could not be started" + (n.detail.empty() ? "" : " with " + n.detail);
    case Message::RaceConfigReadOnly:
      return v + ": read-only; the sim was not started";
    case Message::RaceConfigHardLinked:
      return v + ": has a second name (a hard link); the sim was not started";
    case Message::RaceConfigLinkedOut:
      return v + ": a link out of the sim's folder; the sim was not started";
    case Message::QualMismatch:
      return "#" + v + ", " + n.detail + " of the real qualifying list has no car file";
    case Message::EntryNotInRealList:
      return v + " is not in the real qualifying list";
    case Message::PlayerLapNotFound:
      return v + ": the player's lap was not found";
    case Message::ZeroQualifyingFigure:
      return v + " has no qualifying figure";
    case Message::ZeroReferenceLap:
      return "the saved game holds no lap for the player";
    case Message::CorrectionsUnread:
      return v + ": larger than 64 KB or not a plain file; no correction was taken";
    case Message::CorrectionLineMalformed:
      return CorrectionLine(v) + "not 'race | driver | points | reason'; left out";
    case Message::CorrectionRaceUnknown:
      return CorrectionLine(v) + "'" + n.detail + "' is no race of the calendar; left out";
    case Message::CorrectionPointsInvalid:
      return CorrectionLine(v) + "the points '" + n.detail +
             "' are no whole number from -999 to 999 other than 0; left out";
    case Message::CorrectionDriverUnknown:
      return CorrectionLine(v) + "no driver of that race is named '" + n.detail +
             "' (exactly as its result names him); left out";
    case Message::CorrectionsNotShown:
      return v + " more lines of stintor.cor were left out";
    case Message::FileWriteFailed:
      return v + ": could not be written; nothing was lost";
    case Message::FileReadOnly:
      return v + ": read-only; it was kept as it is";
    case Message::SeasonPageNotWritten:
      return v + ": the season page could not be written";
    case Message::SimFileRefused:
      return v + ": too short, or a link out of its folder; not changed";
  }
  return v;
}

}  // namespace stintor::report
