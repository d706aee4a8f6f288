/*
 * Turns what the program found into sentences for the player: notices, the outcome of closing a
 * season and the reasons an export was refused. Each of the three public text functions switches
 * on an enum value and builds one string from the fields that come with it. They share no state
 * and write nothing themselves, so they can be called in any order. Paths stored in DOS form go
 * through PathShown where they are to read as host paths, and PathsShown does the same for a
 * joined list.
 */
#include "report/report_messages.h"

#include <filesystem>

#include "engine/season_files.h"
#include "engine/settings.h"
#include "platform/host/dos_path.h"

namespace stintor::report {

namespace {

std::string CorrectionLine(const std::string& line) { return "stintor.cor, line " + line + ": "; }

// The files of a list joined by ", ", each as the player reads it.
std::string PathsShown(std::string_view list) {
  // An empty list skips the loop and gives an empty string.
  std::string shown;
  while (!list.empty()) {
    // Traced with "a\b, c\d": the separator is found at 3, "a\b" is converted and 5 characters are
    // dropped. The second pass finds no separator, takes "c\d" as the last name and leaves the
    // loop.
    const std::size_t comma = list.find(", ");
    // Each name is converted by itself because PathShown looks for a drive at the very start of
    // its argument; handed the whole list, it could recognise at most the first name as absolute.
    // With no separator left, comma is npos and substr takes the rest.
    shown += PathShown(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    shown += ", ";
    // This moves the start of the view and leaves the caller's text as it was. The 2 is the length
    // of ", " and must change with it.
    list.remove_prefix(comma + 2);
  }
  return shown;
}

}  // namespace

// Converts a DOS path to the form the player knows. A full path with a drive is mapped to its
// place on the host; a relative name, or a full path without such a mapping, just gets the host's
// separators.
std::string PathShown(std::string_view dosPath) {
  // The size test has to come first, as it guards the two index reads. "C:\sim" counts as
  // absolute; "C:sim" and "cars\x.lst" do not.
  const bool absolute = dosPath.size() >= 3 && dosPath[1] == ':' && dosPath[2] == '\\';
  if (absolute) {
    std::string host = host::ToHostPath(dosPath);
    // An empty result means there is no host path to show, so the DOS path is used below with its
    // separators changed. The player still reads a name and not a blank.
    if (!host.empty()) return host;
  }
  // A name within the utility folder or the sim's keeps its letters as given.
  std::string shown(dosPath);
  for (char& c : shown) {
    // The separator is a wide character on Windows, hence the cast; both '\' and '/' fit in a
    // char. With '/' as separator "cars\stintor.lst" becomes "cars/stintor.lst", while on Windows
    // the text stays the same.
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return shown;
}

// Builds the sentence for one notice. What the text, detail and folder fields hold depends on the
// id: text may be a path, a list of files, a race, a line number or a count. A new case must
// therefore match what the notice's sender puts in each field.
std::string ReportMessageText(const Notice& n) {
  const std::string& v = n.text;
  switch (n.id) {
    case Message::WorkspaceInUse:
      return "a program runs on this utility folder; close it first, nothing was changed";
    case Message::SimStillRunning:
      return "the sim of the last run is still running; close it first, nothing was changed";
    case Message::SimFilesRestored:
      // The folder is optional; when it is empty the whole bracket is dropped, so no empty "(in )"
      // appears. Detail is treated the same way in the journal messages below.
      return "the last run did not end properly; these files of the sim were put back: " + v +
             (n.folder.empty() ? std::string() : " (in " + n.folder + ")");
    case Message::RaceCountedAtStart:
      return "the last run did not end properly; race " + v +
             " is in the standings and the season goes on with the next race";
    case Message::JournalDamaged:
      return v + ": the journal is damaged; nothing was put back from it" +
             (n.detail.empty() ? std::string() : " (it names " + n.detail + ")") +
             ". Check those files of the sim, then delete " + v + "; until then no session starts";
    case Message::JournalForeign:
      // The folder is nested inside the part about the named files, so it is mentioned only when
      // detail is filled as well.
      return v +
             ": the journal was not written by the programs of this player on this computer; "
             "nothing was put back from it" +
             (n.detail.empty() ? std::string()
                               : " (it names " + n.detail +
                                     (n.folder.empty() ? std::string() : " in " + n.folder) + ")") +
             ". Check where this season folder came from, then delete " + v;
    case Message::JournalLinkedOut:
      return "the journal names files of the sim that are links out of their folder; they were "
             "not put back: " +
             v;
    case Message::JournalHardLinked:
      return "the journal names files of the sim that have a second name (a hard link); they "
             "were not put back: " +
             v;
    case Message::JournalNotPutBack:
      return "the journal names files of the sim that are write-protected or shorter than the "
             "bytes it keeps for them; they were not put back: " +
             v;
    case Message::JournalRefused:
      // The text is a joined list here, so it needs PathsShown; PathShown would treat it as one
      // path.
      return "the journal names files that no session changes; they were left as they are: " +
             PathsShown(v);
    case Message::JournalWaiting:
      return "stintor.jnl: the last run did not end properly; the next start of stintorw, "
             "stintorb or stinta_b puts the sim's files back (nothing was written)";
    case Message::NewSeasonFinished:
      return "the last run of --new-season did not end properly; it is finished now: the old "
             "season is kept in " +
             PathShown(v) + " and the next season starts at race 01";
    case Message::NewSeasonUndone:
      // The path that could not be moved is in detail here, while the finished case above takes
      // the archive from text.
      return "the last run of --new-season did not end properly, and " + PathShown(n.detail) +
             " could not be moved or written: the old season was put back as it was; check the "
             "free space and the folder's permissions, then run --new-season again";
    case Message::NewSeasonStuck:
      // One id covers two situations, told apart by detail. Empty means the mark itself was not
      // recognised and text names it; otherwise detail names the file that blocked both finishing
      // and undoing.
      if (n.detail.empty()) {
        return v +
               ": not the mark of a new season that stintor_report wrote; nothing was done "
               "with it. Check the folder seasons, then delete " +
               v;
      }
      return "a new season can be neither finished nor undone: " + PathShown(n.detail) +
             " could not be moved or written, and files of the season lie here and in seasons; "
             "make the folders writable (or move that file away), then start again";
    case Message::NewSeasonWaiting:
      return "stintor.new: the last run of --new-season did not end properly; the next start of "
             "a program or of stintor_report finishes it (nothing was written)";
    case Message::QualifyingRetry:
      return "the qualifying session was unsuccessful";
    case Message::RaceRetry:
      return "the race session was unsuccessful";
    case Message::StartFileNotFound:
      return PathShown(v) + ": the sim's start file was not found";
    case Message::StartFileTooLong:
      return PathShown(v) + ": the sim's start file path is longer than 255 characters";
    case Message::SettingsDamaged:
      return "the settings file is damaged (2 bytes or fewer)";
    case Message::SettingsUnopenable:
      return v + ": cannot be opened (" + n.detail + ")";
    case Message::CarSetMissing:
      return "the sim's " + PathShown("cars\\bgn1999.lst") + " is missing";
    case Message::EntryListMissing:
      return "the sim's " + PathShown("cars\\stintor.lst") + " is missing";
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
      return PathShown(v) + ": the track was not found in the sim's tracks folder";
    case Message::RealGridMissing:
    case Message::RealQualMissing:
    case Message::InstallSourceMissing:
    case Message::QualSaveMissing:
    case Message::QualResultMissing:
    case Message::RaceResultMissing:
      return PathShown(v) + ": missing";
    case Message::PointsTableMissing:
    case Message::StoredRaceMissing:
      return PathShown(v) + ": missing or unreadable";
    case Message::RaceFolderInstalled:
      return "the race's entry list was installed into the sim";
    case Message::QualifyingStart:
    case Message::QualifyingDone:
    case Message::RaceStart:
    case Message::RaceDone:
      // These four belong to running a session, which this program does not do, so they share one
      // answer.
      return "the sim is started only by the programs";
    case Message::SimNotStarted:
      return PathShown(v) + ": the sim could not be started" +
             (n.detail.empty() ? "" : " with " + n.detail);
    case Message::SimStartFileMissing:
      return PathShown(v) + ": the sim's start file is missing; the sim was not started";
    case Message::SimStartFileNotAProgram:
      return PathShown(v) + ": the sim's start file is not a program; the sim was not started";
    case Message::RaceConfigReadOnly:
      return PathShown(v) + ": read-only; the sim was not started";
    case Message::RaceConfigHardLinked:
      return PathShown(v) + ": has a second name (a hard link); the sim was not started";
    case Message::RaceConfigLinkedOut:
      return PathShown(v) + ": a link out of the sim's folder; the sim was not started";
    case Message::QualMismatch:
      // Text holds the number and detail the name, so "12" and "Name" begin the sentence with
      // "#12, Name".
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
    case Message::CorrectionControlChar:
      return CorrectionLine(v) + "the " + n.detail + " holds a control character; left out";
    case Message::CorrectionRaceUnknown:
      return CorrectionLine(v) + "'" + n.detail + "' is no race of the calendar; left out";
    case Message::CorrectionPointsInvalid:
      return CorrectionLine(v) + "the points '" + n.detail +
             "' are no whole number from -999 to 999 other than 0; left out";
    case Message::CorrectionDriverUnknown:
      return CorrectionLine(v) + "no driver of that race is named '" + n.detail +
             "' (exactly as its result names him); left out";
    case Message::CorrectionsNotShown:
      // The text is a count of lines here and not a line number, so CorrectionLine is not used.
      return v + " more lines of stintor.cor were left out";
    case Message::FileWriteFailed:
      return v + ": could not be written; nothing was lost";
    case Message::FileReadOnly:
      return v + ": read-only; it was kept as it is";
    case Message::SeasonPageNotWritten:
      return v + ": the season page could not be written";
    case Message::SimFileRefused:
      return PathShown(v) + ": too short, or a link out of its folder; not changed";
  }
  // The switch has no default, which lets compilers warn about an id without a case. Such an id
  // ends here and shows its raw text.
  return v;
}

// Tells how an attempt to start the next season ended. The refusals end with the same "nothing was
// changed" note; success, a run that was put back and a stuck run describe the state of the files
// in their own words.
std::string NewSeasonText(const NewSeasonResult& r) {
  // Both paths are converted before the switch, although many outcomes use neither. An empty path
  // simply stays empty.
  const std::string f = PathShown(r.file);
  const std::string archive = PathShown(r.archive);
  constexpr const char* Unchanged = " (nothing was changed)";
  switch (r.outcome) {
    case NewSeasonOutcome::Started:
      return "the season is kept in " + archive + " (" + std::to_string(r.kept.size()) +
             " files, with copies of the calendar and the settings files); the next season "
             "starts at race 01 with the same sim";
    case NewSeasonOutcome::JournalDamaged:
      return f +
             ": a damaged journal is set aside; check the sim's files it names, delete it, "
             "then run --new-season again" +
             Unchanged;
    case NewSeasonOutcome::JournalWaits:
      return f +
             ": the last run of a program did not end properly; start stintorw, stintorb "
             "or stinta_b once (or run stintor_report without an option) so that the "
             "sim's files are put back, then run --new-season again" +
             Unchanged;
    case NewSeasonOutcome::NoSettings:
      // The std::string is needed because Unchanged is a pointer: two C strings cannot be joined
      // with +.
      return std::string(
                 "stinta.ini, stintor.ini: missing; no season was started here, so "
                 "there is none to keep") +
             Unchanged;
    case NewSeasonOutcome::SettingsUnusable:
      return f +
             ": damaged, or it cannot be changed (read-only, a link or a second hard "
             "link); mend it, then run --new-season again" +
             Unchanged;
    case NewSeasonOutcome::CalendarUnusable:
      return f + ": missing or damaged; the season's calendar is needed" + Unchanged;
    case NewSeasonOutcome::NoRaceScored:
      return std::string(
                 "no race of the season is scored yet (race 01 is next): there is nothing "
                 "to keep") +
             Unchanged;
    case NewSeasonOutcome::SeasonNotOver:
      // Gives the next race and the total, then the option that ends a season early, so the player
      // can decide without looking elsewhere.
      return "the season is not over: race " + RaceNumberText(r.raceNumber) + " of " +
             RaceNumberText(r.raceCount) +
             " is next. To end it before its last race, run stintor_report --new-season "
             "--before-end" +
             Unchanged;
    case NewSeasonOutcome::NothingToKeep:
      return std::string(
                 "no report, table or page of a season is in the folder: there is "
                 "nothing to keep") +
             Unchanged;
    case NewSeasonOutcome::ArchiveUnusable:
      return f +
             ": past seasons are kept in a folder of this name, and a file or a link has "
             "it; move it away, then run --new-season again" +
             Unchanged;
    case NewSeasonOutcome::NumbersUsedUp:
      return f +
             ": past seasons are numbered up to 9999, and the last number is taken; move that "
             "folder away, then run --new-season again" +
             Unchanged;
    case NewSeasonOutcome::NotWritten:
      // Leaves out the Unchanged note, since files may have been moved before the failure and then
      // put back.
      return f +
             ": could not be moved or written; everything was put back as it was. Check "
             "the free space and the folder's permissions, then run --new-season again";
    case NewSeasonOutcome::Stuck:
      // Names both places because the season's files are split between them. The mark stintor.new
      // has to remain, as the next start needs it to finish the job; the player should not delete
      // it.
      return f +
             ": could not be moved or written, and the season could not be put back: its "
             "files lie here and in " +
             archive +
             ". stintor.new stays; the next start of a program or of stintor_report finishes "
             "the new season once the folders are writable";
  }
  return {};
}

// Explains why an export target was refused, or returns an empty string when there is no refusal.
// The cases supply just the middle part; file and the sim's folder are inserted as given, without
// PathShown.
std::string ExportRefusalText(const ExportTargetCheck& check, const std::string& file,
                              ExportKind kind) {
  // The two option names are opposites: mode is the export being run, other the one that may have
  // written the target. A kind other than Csv is worded as json.
  const std::string mode = kind == ExportKind::Csv ? "--export csv" : "--export json";
  const std::string other = kind == ExportKind::Csv ? "--export json" : "--export csv";
  std::string what;
  switch (check.refusal) {
    case ExportRefusal::None:
      return {};
    case ExportRefusal::SeasonFile:
      what = "a file of the season";
      break;
    case ExportRefusal::SeasonFolder:
      what = "in a folder of the season (its race folders or past seasons)";
      break;
    case ExportRefusal::SimFolder:
      what = "in the sim's folder " + check.simFolder;
      break;
    case ExportRefusal::Link:
      what = "a link";
      break;
    case ExportRefusal::Folder:
      what = "a folder";
      break;
    case ExportRefusal::NotPlainFile:
      what = "not a plain file (a device, a FIFO or a socket)";
      break;
    case ExportRefusal::OtherKind:
      what = "an earlier " + other + " wrote it";
      break;
    case ExportRefusal::NotAnExport:
      what = "no export wrote it";
      break;
    case ExportRefusal::Unreadable:
      what = "it cannot be read to tell whether an export wrote it";
      break;
  }
  // For a csv export onto "out.x" written by a json export: "out.x: an earlier --export json wrote
  // it; --export csv writes only a new file or one that an earlier --export csv wrote: nothing was
  // exported".
  return file + ": " + what + "; " + mode + " writes only a new file or one that an earlier " +
         mode + " wrote: nothing was exported";
}

}  // namespace stintor::report
