/*
 * Makes the caption, icon, buttons and text of the program's message boxes. EngineMessageBox turns
 * an engine notice into a box and WindowMessageBox does so for the window's own messages; each
 * picks a case by id and sets the given values into fixed sentences. Nothing is shown here: the
 * caller gets a BoxText to show. The helpers at the top hold the usual captions and the wording
 * that several messages share. The last two functions give plain text for a start without a usable
 * display.
 */
#include "win/win_messages.h"

namespace stintor::win {
namespace {

// One Ok button is the default; the messages that ask for another try pass RetryCancel.
BoxText Error(std::string text, BoxButtons buttons = BoxButtons::Ok) {
  // The braces fill BoxText by position: caption, icon, buttons, text. A change in the order of
  // its fields has to be followed here and wherever else a box is written out.
  return {"Error !", BoxIcon::Error, buttons, std::move(text)};
}
// Takes the caption as well, unlike Error and Warning, because its messages use 'Information !',
// 'Info !' and in one case 'Error !'.
BoxText Info(std::string caption, std::string text) {
  return {std::move(caption), BoxIcon::Information, BoxButtons::Ok, std::move(text)};
}

BoxText Warning(std::string text, BoxButtons buttons = BoxButtons::Ok) {
  return {"Warning !", BoxIcon::Warning, buttons, std::move(text)};
}

// Puts a value on a line of its own, indented by two blanks and in single quotes. It brings the
// line break on both sides, so the text before it needs none at its end and the text after it
// starts a new line. An empty value still gives a line with two quotes.
std::string Quoted(const std::string& value) { return "\n  '" + value + "'\n"; }

// The list of cars is put in as it comes, without quotes. The second argument is a word in the
// last sentence: 'race' gives "the util can't determine race results !!!".
std::string CarsMissing(const std::string& cars, const char* what) {
  return "Following cars are missing in the CARS dir:\n" + cars +
         "\nExit the util and make sure ALL those cars in the CARS dir\n"
         "Without them, the util can't determine " +
         what + " results !!!\n";
}

// The standings' first line ends with a blank, the other two do not.
std::string Stored(const char* firstLine, const std::string& fileName) {
  // The first line is made a std::string because two C strings can't be joined with +. The break
  // after it is added here, so callers pass it without one. The result has three lines: the
  // sentence, the quoted file name and the words about the directory.
  return std::string(firstLine) + "\n  '" + fileName + "'\nfile in Stintor directory !";
}

// A line of the corrections file that changes nothing.
std::string CorrectionLeftOut(const std::string& line) {
  return "Line " + line + " of stintor.cor was left out, the race is scored without it:\n";
}

// The reason must be a sentence without its end, because a comma and the closing words are put
// after it: 'It is read-only: make it writable for your user' goes on with ', then start the
// session again !'.
BoxText RaceConfigRefused(const std::string& path, const char* why) {
  return Error("The sim was not started: the race can't be set in this file:" + Quoted(path) + why +
               ",\nthen start the session again !");
}

}  // namespace

BoxText EngineMessageBox(const WindowBuild& build, const Notice& n) {
  // What this value holds depends on the id: often a file, but a race number in
  // RaceCountedAtStart, a line number in the correction cases and a count in CorrectionsNotShown.
  // It is never tested for being empty; the notice's detail, folder and hostPath are tested in the
  // cases where they are optional.
  const std::string& v = n.text;
  switch (n.id) {
    case Message::WorkspaceInUse:
      return Error(
          "The util is already running in this directory !\n"
          "Close the other one first, then start the util again !");
    case Message::SimStillRunning:
      return Error(
          "The sim of the last run is still running !\n"
          "Close it first, then start the util again !");
    case Message::SimFilesRestored:
      // The sim folder is added only when the notice names one; otherwise the text ends after the
      // quoted files. The empty std::string gives both branches the same type.
      return Info("Information !",
                  "The util did not end properly last time.\n"
                  "These files of the sim were put back as they were:" +
                      Quoted(v) +
                      (n.folder.empty() ? std::string() : "in the sim folder" + Quoted(n.folder)));
    case Message::RaceCountedAtStart:
      return Info("Information !", "The util did not end properly last time.\nRace No " + v +
                                       " is in the standings: the season goes on with the next "
                                       "race !\n");
    // The value is used twice, once as the quoted journal and once in the request to delete it.
    // Without a detail the middle sentence ends in a plain line break; with one, the files follow
    // through Quoted, which brings its own. Either way 'Check them' starts a new line.
    case Message::JournalDamaged:
      return Error("The journal of the sim's files is damaged:" + Quoted(v) +
                   "Nothing was put back from it." +
                   (n.detail.empty() ? std::string("\n")
                                     : " It names these files of the sim:" + Quoted(n.detail)) +
                   "Check them (put back their originals if the sim plays wrongly),\n"
                   "then delete '" +
                   v + "': until then no session starts !");
    // The value here is the name the journal was kept under, and this is the file the user is told
    // to delete. Detail and folder are added independently of each other, each only when it is
    // filled; the folder's words are worded to go on from the list of files.
    case Message::JournalForeign:
      return Warning(
          "The journal of the sim's files was not written by the util on this computer.\n"
          "It was kept as" +
          Quoted(v) + "and nothing was put back from it." +
          (n.detail.empty() ? std::string("\n")
                            : " It names these files of the sim:" + Quoted(n.detail)) +
          (n.folder.empty() ? std::string() : "in the sim folder" + Quoted(n.folder)) +
          "Check where this season folder came from, then delete '" + v + "' !");
    // This case and the next two share their ending and differ only in the reason given. The value
    // holds the names of the files left alone, so a change to the last sentence belongs in all
    // three.
    case Message::JournalLinkedOut:
      return Warning("The journal names files of the sim that are links out of their folder:" +
                     Quoted(v) + "They were not put back: check them !");
    case Message::JournalHardLinked:
      return Warning("The journal names files of the sim that have a second name (a hard link):" +
                     Quoted(v) + "They were not put back: check them !");
    case Message::JournalNotPutBack:
      return Warning(
          "The journal names files of the sim that are write-protected or shorter\n"
          "than the bytes it keeps for them:" +
          Quoted(v) + "They were not put back: check them !");
    case Message::JournalRefused:
      return Warning("The journal names files that no session of the util changes:" + Quoted(v) +
                     "They were left as they are: check where this season folder came from !");
    // A notice with fixed text: none of its values is shown.
    case Message::JournalWaiting:
      return Info("Information !",
                  "The util did not end properly last time.\n"
                  "Its next start puts the sim's files back.\n");
    // The value is the place where the old season is kept, not a file that failed.
    case Message::NewSeasonFinished:
      return Info("Information !",
                  "The start of a new season did not end properly last time.\n"
                  "It is finished now: the old season is kept in" +
                      Quoted(v) + "and the new season begins with race 1 !\n");
    // The file that failed comes in the detail here, not in the main value, which this case does
    // not show.
    case Message::NewSeasonUndone:
      return Warning(
          "The start of a new season did not end properly last time,\n"
          "and this file could not be moved or written:" +
          Quoted(n.detail) +
          "The old season was put back as it was: check the free space and\n"
          "the permissions of the util directory, then start the new season again !");
    // Two different troubles share this id, and the detail tells them apart. When it is empty, the
    // mark itself is not one of the util's, and the main value names it twice: in quotes and in
    // the request to delete it. When it is filled, it names the file that could not be moved or
    // written, and the main value is not shown.
    case Message::NewSeasonStuck:
      if (n.detail.empty()) {
        return Error("This file is not the mark of a new season that the util wrote:" + Quoted(v) +
                     "Nothing was done with it: check the folder 'seasons', then delete\n'" + v +
                     "': until then the util does not start !");
      }
      return Error(
          "A new season was being started, and it can be neither finished\n"
          "nor put back: this file could not be moved or written:" +
          Quoted(n.detail) +
          "Files of the season lie in this folder and in 'seasons'. Make the\n"
          "folders writable (or move that file away), then start the util again !");
    case Message::NewSeasonWaiting:
      return Info("Information !",
                  "The start of a new season did not end properly last time.\n"
                  "The next start of the util finishes it.\n");
    // The sessions' retry questions are the window's own boxes.
    case Message::QualifyingRetry:
      // The empty value is enough, as neither of the two retry boxes prints one.
      return WindowMessageBox(WindowMessage::QualifyingFailed, {});
    case Message::RaceRetry:
      return WindowMessageBox(WindowMessage::RaceFailed, {});
    case Message::StartFileNotFound:
      return Error("' " + v + "' file \nwas not found in your system !", BoxButtons::RetryCancel);
    // The 255 is typed into the text and not taken from the engine, so a change of that limit has
    // to be repeated here. As with a start file that was not found, the box offers Retry and
    // Cancel.
    case Message::StartFileTooLong:
      return Error("' " + v +
                       "' path is too long !\n"
                       "The util can keep a path of 255 characters at most,\n"
                       "please choose a start file with a shorter path !",
                   BoxButtons::RetryCancel);
    // The file name comes from the build's configuration, not from the notice. It is made a
    // std::string so that the pieces around it can be joined with +.
    case Message::SettingsDamaged:
      return Error("'" + std::string(build.engine.settingsFileName) +
                   "' file is probably damaged !!!\n"
                   "The util will try to delete this file, but if it'll be\n"
                   "unsuccesful, please delete it by yourself !!!\n");
    // Quoted has ended the line of the path, so the detail stands in brackets on the next line.
    case Message::SettingsUnopenable:
      return Error("The following file can't be opened for reading and writing:" + Quoted(v) + "(" +
                   n.detail +
                   ")\n"
                   "Nothing was changed: make the file readable and writable\n"
                   "for your user, then start the util again !");
    // Only the beginning comes from the build, and the fixed text goes on in the middle of that
    // sentence. The build's line must therefore bring its own blank or line break at its end.
    case Message::CarSetMissing:
      return Error(std::string(build.carSetMessageFirstLine) +
                   "as the base for building updated carsets for this util !\n"
                   "Exit, copy the carset to Nascar99 CARS directory\nand start the util again !");
    case Message::EntryListMissing:
      return Error(
          "I can't find stintor.lst - drivers' entry list !!!\n"
          "Please check if you downloaded race update for this event !\n"
          "Press any key to exit, and correct this error ! !");
    case Message::CalendarMissing:
      return Error(
          "'stintor.cal' file was not found in the util directory !\n"
          "This is key file for this util, which won't work without it !!!\n"
          "Exit, then copy this file to util directory and start again !");
    case Message::NotEnoughRaces:
      return Error(
          "You don't have enough races in your calendar !!!\n"
          "Please correct this before running this program !\n"
          "Exit, then verify # of races in 'stintor.cal' file !");
    // Written out by hand, but equal to what Warning gives with its default button. The second
    // line is the build's own.
    case Message::SeasonOver:
      return {"Warning !", BoxIcon::Warning, BoxButtons::Ok,
              "Your season is over !!!\n" + std::string(build.seasonOverSecondLine)};
    case Message::NoRaceData:
      return Error(
          "Wrong entry in 'stintor.cal' file - no data for current race !!!\n"
          "After track name there are supposed to be:\n"
          " number of cars, AI Cars strength, Real cars strength, type of race\n"
          " temperaturem, wind speed and wind direction !\n"
          "Exit and make sure those values are in 'stintor.cal' file !");
    case Message::UnknownTrack:
      return Error(
          "Wrong entry in 'stintor.cal' file !!!\n"
          "Unknown track name, please correct track entry !\n"
          " Number of cars, AI Cars strength, Real cars strength and type of race !\n"
          "Exit and make sure that track name is correct in 'stintor.cal' file !!");
    // The quotes are written by hand here and in several cases below: one literal ends with the
    // opening quote and the next begins with the closing quote and a line break. The result looks
    // the same as with Quoted.
    case Message::TrackNotFound:
      return Error("The following track name was not found in your 'tracks' directory:\n  '" + v +
                   "'\nExit, check if trackname is correct in 'stintor.cal'\n"
                   "or track exists in your TRACKS directory !");
    case Message::RealGridMissing:
      return Error(
          "The following file is missing, but is necessary to run the race:\n  '" + v +
          "'\nExit and make sure that this file is present\n in the RACES/#RACE directory !");
    // The same text as for the missing real grid, except that the last sentence is not broken
    // before 'in the RACES/#RACE directory'.
    case Message::RealQualMissing:
      return Error(
          "The following file is missing, but is necessary to run the race:\n  '" + v +
          "'\nExit and make sure that this file is present in the RACES/#RACE directory !");
    case Message::PointsTableMissing:
      return Error("The following file is missing, but is necessary to run the race:\n  '" + v +
                   "'\nExit and make sure that this file is present in the util directory !");
    case Message::RaceFolderInstalled:
      return Info("Information !",
                  "New cars were added to cars directory\n"
                  "and new starting grid (LST) file was created !\n");
    case Message::InstallSourceMissing:
      return Error("The following file was not found:\n  '" + v +
                   "'\nPatching can't continue - check the directories !");
    case Message::QualifyingStart:
      return Info("Information !",
                  "Now the game will start\n"
                  "Please qualify and save the qualification results with correct name !\n");
    // The name in brackets is the build's name for the saved game, while the value is the file
    // that was looked for. In the next case the name in brackets is fixed text, so another build
    // would show the same one.
    case Message::QualSaveMissing:
      return Error("Saved qualify results (" + std::string(build.engine.qualSaveFileName) +
                   ") file was not found:\n  '" + v + "'\nI can't start the race !\n");
    case Message::QualResultMissing:
      return Error("Saved qualify results (NNqual.STN) file was not found:\n  '" + v +
                   "'\nI can't start the race !\n");
    case Message::QualifyingDone:
      return Info("Info !", "Qualification is over !\nNow you can run the race session !");
    case Message::RaceStart:
      return Info("Info !",
                  "Now the game will start !\n"
                  "Please run the Race and save the race results with correct name.\n"
                  "You may also exit the race and return later to race, but do not save "
                  "results.\n");
    case Message::RaceResultMissing:
      return Error("Following file (race results) was not found:\n  '" + v +
                   "'\nI can't generate the standings and statistics !\n");
    case Message::RaceDone:
      return Info("Info !",
                  "Race is over !!!\n"
                  "Now you can generate the standings and statistics.\n");
    // The path on this computer is added only when the notice has one. Quoted has already ended
    // its line, so the bracketed path gets a line of its own and ends that itself. An empty detail
    // is shown as 'Tried: directly'; otherwise the detail is printed as it stands.
    case Message::SimNotStarted:
      return Error("Nascar 2/99 could not be started:" + Quoted(v) +
                   (n.hostPath.empty() ? "" : "  (" + n.hostPath + " on this computer)\n") +
                   "Tried: " + (n.detail.empty() ? "directly" : n.detail) +
                   "\nSet STINTOR_SIM_LAUNCHER to the command that starts your sim (see the "
                   "README) !\n");
    // The optional line with the path on this computer is built as in the case above, and the next
    // case repeats it, so a change of its form belongs in all three.
    case Message::SimStartFileMissing:
      return Error("Nascar 2/99 was not started, its start file was not found:" + Quoted(v) +
                   (n.hostPath.empty() ? "" : "  (" + n.hostPath + " on this computer)\n") +
                   "Put your sim there, then start the session again !\n");
    case Message::SimStartFileNotAProgram:
      return Error("Nascar 2/99 was not started, its start file is not a program:" + Quoted(v) +
                   (n.hostPath.empty() ? "" : "  (" + n.hostPath + " on this computer)\n") +
                   "It must be the sim's own program (or a .bat or a script that starts it),\n"
                   "then start the session again !\n");
    // This case and the next two hand over only the reason, without a full stop or line break at
    // its end; RaceConfigRefused adds the quoted path and the closing words.
    case Message::RaceConfigReadOnly:
      return RaceConfigRefused(v, "It is read-only: make it writable for your user");
    case Message::RaceConfigHardLinked:
      return RaceConfigRefused(v, "It has a second name (a hard link): make it a file of its own");
    case Message::RaceConfigLinkedOut:
      return RaceConfigRefused(v,
                               "It is a link out of the sim's folder: put the file itself there");
    // Written out by hand because Error has a fixed caption and this box needs its own. The value
    // follows the '#' and the detail the comma: 24 and X give '#24, X listed in NNqual has
    // different driver name in CAR file'.
    case Message::QualMismatch:
      return {"Error ! Different entries in NNqual.txt and CAR files (or missing CAR)",
              BoxIcon::Error, BoxButtons::Ok,
              "Different entries in NNqual.txt and CAR files (or missing CAR): \n#" + v + ", " +
                  n.detail +
                  " listed in NNqual has different driver name in CAR file !!!\n"
                  "Please exit, correct NNqual or CAR file to match the driver's name !"};
    case Message::EntryNotInRealList:
      return Error(
          "The following driver of your CAR files is not listed in NNqual.txt:" + Quoted(v) +
          "Please exit, correct NNqual or CAR file to match the driver's name !");
    case Message::PlayerLapNotFound:
      return Error("Your qualifying lap was not found in NNqual.STN under the name:" + Quoted(v) +
                   "Please qualify again and save the results with correct name !");
    case Message::ZeroQualifyingFigure:
      return Error("The qualifying figure of the following driver is zero:" + Quoted(v) +
                   "The starting grid can't be generated - check NNqual.txt !");
    case Message::ZeroReferenceLap:
      return Error(
          "Your saved game holds no qualifying lap !\n"
          "Please qualify again and save your game !");
    case Message::StoredRaceMissing:
      return Error("Following file (Race results) was not found:\n  '" + v +
                   "'\nProbably Race was not finished !!!");
    // The 64 KB is fixed text, so it has to be kept in step by hand with the limit used when the
    // file is read.
    case Message::CorrectionsUnread:
      return Warning("The corrections file could not be read:" + Quoted(v) +
                     "It is larger than 64 KB or not a plain file: no correction was made !");
    // In this case and the next four the value is the number of the line left out, and
    // CorrectionLeftOut makes the first line of the text. The detail then names what was wrong:
    // the field with the control character, the race, the points or the driver. Only this first
    // case has no use for it.
    case Message::CorrectionLineMalformed:
      return Warning(CorrectionLeftOut(v) + "it is not 'race | driver | points | reason' !");
    case Message::CorrectionControlChar:
      return Warning(CorrectionLeftOut(v) + "the " + n.detail + " holds a control character !");
    case Message::CorrectionRaceUnknown:
      return Warning(CorrectionLeftOut(v) + "'" + n.detail + "' is no race of the calendar !");
    case Message::CorrectionPointsInvalid:
      return Warning(CorrectionLeftOut(v) + "the points '" + n.detail +
                     "' are no whole number from -999 to 999 (not 0) !");
    case Message::CorrectionDriverUnknown:
      return Warning(CorrectionLeftOut(v) + "no driver of that race is named '" + n.detail +
                     "'\n(write his name exactly as the race results show it) !");
    // The value is a count and begins the sentence: 3 gives '3 more lines of stintor.cor were left
    // out'.
    case Message::CorrectionsNotShown:
      return Warning(v +
                     " more lines of stintor.cor were left out:\n"
                     "'stintor_report --check' lists them all !");
    // The text promises that nothing was lost, so this id fits only a failed write that leaves the
    // earlier data in place.
    case Message::FileWriteFailed:
      return Error("The following file could not be written:" + Quoted(v) +
                   "Nothing was lost: check the free space and the permissions\n"
                   "of the util directory and try again !");
    case Message::FileReadOnly:
      return Error("The following file is read-only:" + Quoted(v) +
                   "It was kept as it is: make it writable and try again !");
    case Message::SeasonPageNotWritten:
      return Warning("The season page could not be written:" + Quoted(v) +
                     "The standings were made all the same: check the free space and\n"
                     "the permissions of the util directory !");
    case Message::SimFileRefused:
      return Error("The following file of the sim was not changed:" + Quoted(v) +
                   "It is too short, or a link out of its folder - check the sim's files !");
  }
  // Each case returns, so this is reached only by an id that has none. The switch has no default
  // on purpose of that kind of gap: a compiler that checks enum switches can then name the id. The
  // user still gets a box, with the bare value as its text.
  return Error(v);
}

// The single value is a list of cars or a file, depending on the id, and many cases ignore it.
// EngineMessageBox also calls this for its two retry questions, so a change to those boxes shows
// in both places.
BoxText WindowMessageBox(WindowMessage id, const std::string& v) {
  switch (id) {
    case WindowMessage::QualifyingAlreadyRan:
      return Warning(
          "Qualifications were already ran !\n"
          "Please run the race if you didn't make them  !\n");
    case WindowMessage::QualifyingFailed:
      return Error(
          "Qualification session was unsuccessful !\n'"
          "Press 'Retry' to run  it again.\n"
          "Press 'Cancel' to exit from qualification.\n",
          BoxButtons::RetryCancel);
    case WindowMessage::QualifyingCarsMissing:
      return Error(CarsMissing(v, "qualifying"));
    case WindowMessage::QualifyingSucceeded:
      return Info("Info !",
                  "Qualification session was successful !\n"
                  "You can now start Race session.\n");
    case WindowMessage::RaceAlreadyRan:
      return Warning(
          "Race was already ran !\n"
          "Please run the standings if you didn't make them  !\n");
    case WindowMessage::QualifyingNotCompleted:
      // The only error caption with the information icon.
      return Info("Error !",
                  "Qualification session was not completed !\n"
                  "You should qualify before the race !\n"
                  "Please run qualify session again !\n");
    // A warning, where failed qualifying is an error; both offer Retry and Cancel.
    // EngineMessageBox returns this same box for RaceRetry.
    case WindowMessage::RaceFailed:
      return Warning(
          "Race session was unsuccessful !\n"
          "You probably exit the race before the end or results file is incorrect.\n"
          "Press 'Retry' to start again, 'Cancel' to exit the session !\n",
          BoxButtons::RetryCancel);
    case WindowMessage::RaceCarsMissing:
      return Error(CarsMissing(v, "race"));
    case WindowMessage::RaceSucceeded:
      return Info("Info !",
                  "Race session was successful !\n"
                  "You can now generate 'Standings and statistics' !\n");
    case WindowMessage::StandingsAlreadyMade:
      return Warning(
          "Standings were already generated !\n"
          "Please exit the util to complete the Race !\n");
    case WindowMessage::StandingsNeedRace:
      return Error(
          "You can only create Standings after the race is over !\n"
          "Run your Race before you choose this option !\n");
    case WindowMessage::StandingsMade:
      return Info("Info !", "Standings were sucessfully generated and written to file:\n  '" + v +
                                "'\nYou can check this file for your results !\n");
    // This case and the next two share the caption and the layout that Stored makes. Their first
    // line is passed without a line break, since Stored adds it.
    case WindowMessage::QualifyingStored:
      return Info("Information !", Stored("Qualify results were stored to", v));
    case WindowMessage::RaceStored:
      return Info("Information !", Stored("Race results were stored to", v));
    case WindowMessage::StandingsStored:
      return Info("Information !", Stored("Standings were stored to ", v));
    case WindowMessage::ReportUnreadable:
      return Error("The following report could not be opened:" + Quoted(v) +
                   "Check the util directory and run the session again !");
    // A missing page is told as information, because there is none until standings have been made.
    // A page that the browser did not open is an error, in the next case.
    case WindowMessage::SeasonPageMissing:
      return Info("Information !", "The season page was not found:" + Quoted(v) +
                                       "It is written with the standings of each race !");
    case WindowMessage::SeasonPageNotOpened:
      return Error("The season page could not be opened in your web browser:" + Quoted(v) +
                   "Open this file with your browser yourself !");
  }
  // As in EngineMessageBox, an id without a case shows its bare value in an error box.
  return Error(v);
}

// Speaks of the display variables of X11 and Wayland. The Qt program hands this text to
// OpenApplication together with the next one; the Windows API program uses only the next one.
std::string NoDisplayText(const BuildConfig& config) {
  return std::string(config.programName) +
         ": there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
         "set); start it on the desktop";
}

// Ends without a line break, which RunProgram in the Windows API program adds when it prints the
// text. The words 'see above' count on the cause having been printed before it.
std::string DisplayUnreachableText(const BuildConfig& config) {
  return std::string(config.programName) +
         ": the window could not be opened: the display could not be reached (see above)";
}

}  // namespace stintor::win
