/*
 * Message ids are turned into finished panels here, with nothing drawn and no state kept. An
 * engine notice goes through one switch, which picks the title, the colour and the four lines and
 * works the notice's text, detail, folder or hostPath into the sentences. The menu's messages go
 * through a second, smaller switch. Helpers fix the title and usual colour for wordings that come
 * in families. The two retry questions are worded in the menu's switch alone, and the engine's
 * switch fetches them from there.
 */
#include "dos/dos_messages.h"

namespace stintor::dos {
namespace {

constexpr const char* AnyKey = "Press any key to continue";

PanelText Error(std::string line1, std::string line2, std::string line3, std::string line4 = {},
                int emphasis = 4) {
  return {"Error !!!",
          emphasis,
          {std::move(line1), std::move(line2), std::move(line3), std::move(line4)}};
}

PanelText CorrectionWarning(std::string line1, std::string line2, std::string line3,
                            std::string line4 = AnyKey) {
  return {
      "Warning !!", 4, {std::move(line1), std::move(line2), std::move(line3), std::move(line4)}};
}

// A line of the corrections file that changes nothing.
PanelText CorrectionLeftOut(const std::string& line, std::string why) {
  return CorrectionWarning("Line " + line + " of stintor.cor was left out:", std::move(why),
                           "The race is scored without it !");
}

PanelText RaceConfigRefused(const std::string& path, const char* why) {
  return Error("The sim was not started: the race can't be set in this file:", path, why, AnyKey);
}

}  // namespace

// What a field of the notice means depends on the id: text is a file in one case, a race number, a
// line number or a count in another. Each case therefore has to agree with whoever fills the
// notice. The switch has no default label, which lets a compiler warn when a new id has no case;
// every case returns, so only an id without one gets past the switch.
PanelText EngineMessagePanel(const Notice& n) {
  const std::string& v = n.text;
  switch (n.id) {
    case Message::WorkspaceInUse:
      return Error("The util is already running in this directory !",
                   "Close the other one first, then start the util again !",
                   "Press any key to exit", {}, 0);
    case Message::SimStillRunning:
      return Error("The sim of the last run is still running !",
                   "Close it first, then start the util again !", "Press any key to exit", {}, 0);
    case Message::SimFilesRestored:
      return {"Message !!!",
              15,
              {"The util did not end properly last time.", v,
               n.folder.empty() ? std::string("These files of the sim were put back as they were")
                                : "These files of " + n.folder + " were put back as they were",
               AnyKey}};
    case Message::RaceCountedAtStart:
      return {"Message !!!",
              15,
              {"The util did not end properly last time.", "Race No " + v + " is in the standings",
               "The season goes on with the next race", AnyKey}};
    case Message::JournalDamaged:
      return Error("The journal of the sim's files is damaged: nothing was put back !",
                   n.detail.empty() ? "It is kept as " + v : "It names " + n.detail,
                   "Check those files of the sim, then delete " + v + " !", AnyKey);
    case Message::JournalForeign:
      return {
          "Warning !!",
          4,
          {"The journal was not written by the util on this computer: nothing was put back !",
           n.detail.empty() ? "It is kept as " + v
                            : "It names " + n.detail + (n.folder.empty() ? "" : " in " + n.folder),
           "Check where this season folder came from, then delete " + v + " !", AnyKey}};
    case Message::JournalLinkedOut:
      return {"Warning !!",
              4,
              {"The journal names files that are links out of their folder:", v,
               "They were not put back !", AnyKey}};
    case Message::JournalHardLinked:
      return {"Warning !!",
              4,
              {"The journal names files with a second name (a hard link):", v,
               "They were not put back !", AnyKey}};
    case Message::JournalNotPutBack:
      return {"Warning !!",
              4,
              {"The journal names files that are write-protected or too short:", v,
               "They were not put back !", AnyKey}};
    case Message::JournalRefused:
      return {"Warning !!",
              4,
              {"The journal names files no session changes:", v, "They were left as they are !",
               AnyKey}};
    case Message::JournalWaiting:
      return {"Message !!!",
              15,
              {"The util did not end properly last time.",
               "Its next start puts the sim's files back.", "", AnyKey}};
    case Message::NewSeasonFinished:
      return {"Message !!!",
              15,
              {"A new season was left half started last time.", "The old season is kept in " + v,
               "The new season begins with race 1", AnyKey}};
    case Message::NewSeasonUndone:
      return {"Warning !!",
              4,
              {"A new season could not be started: this file", n.detail,
               "could not be moved or written. The old season is back !", AnyKey}};
    case Message::NewSeasonStuck:
      if (n.detail.empty()) {
        return Error("This file is not a new season's mark the util wrote:", v,
                     "Check the folder seasons, then delete " + v + " !", "Press any key to exit",
                     0);
      }
      return Error("A new season can be neither finished nor undone:", n.detail,
                   "could not be moved: make the folders writable !", "Press any key to exit", 0);
    case Message::NewSeasonWaiting:
      return {"Message !!!",
              15,
              {"A new season was left half started last time.", "Its next start finishes it.", "",
               AnyKey}};
    // The sessions' retry questions are the menu's own.
    case Message::QualifyingRetry:
      // Sharing the menu's wording keeps the question the same whichever side asks it. The prompt
      // wants a 'y', which is why DosUi::AskRetry treats these two ids differently from the rest.
      return MenuMessagePanel(MenuMessage::QualifyingRetryQuestion, {});
    case Message::RaceRetry:
      return MenuMessagePanel(MenuMessage::RaceRetryQuestion, {});
    case Message::StartFileNotFound:
      // The prompt offers ESCAPE as the way out, and DosUi::AskRetry reads the key in the same
      // sense: ESCAPE gives up and any other key tries again. The prompt here and that test must
      // change together.
      return Error("The following file was not found in your system", v,
                   "Press any key or press ESCAPE to exit");
    case Message::StartFileTooLong:
      return Error("The following path is too long (255 characters at most)", v,
                   "Press any key or press ESCAPE to exit");
    case Message::SettingsDamaged:
      return Error("'stinta.ini' file is probably damaged !!!",
                   "The size of this file is illegal !",
                   "Press any key to exit, and correct this error !", {}, 0);
    case Message::SettingsUnopenable:
      return Error(
          "The following file can't be opened for reading and writing:", v + " (" + n.detail + ")",
          "Nothing was changed: make it readable and writable for you !",
          "Press any key to exit, and correct this error !");
    case Message::CarSetMissing:
      return Error("You must use Varnel's 1999 BGN carset for N2/N99 !!!",
                   "Please create bgn1999.lst - drivers' list for it",
                   "Press any key to exit, and correct this error !");
    case Message::EntryListMissing:
      return Error("I can't find stintor.lst - drivers' entry list !!!",
                   "Please check if you downloaded race update for this event",
                   "Press any key to exit, and correct this error !");
    case Message::CalendarMissing:
      return Error("'stintor.cal' file was not found in the util directory !",
                   "This is key file for this util, which won't work without it !!!",
                   "Press any key to exit, then copy this file to util directory", {}, 0);
    case Message::NotEnoughRaces:
      return Error("You don't have enough races in your calendar !!!",
                   "Please correct this before running this program !",
                   "Press any key to exit, then verify # of races on 'stintor.cal' file", {}, 0);
    case Message::SeasonOver:
      return {"Warning !!",
              0,
              {"Your season is over !!!",
               "To race new season please delete 'stinta.ini' file and run util again !",
               "Press any key to exit and made those changes if you wish !", ""}};
    case Message::NoRaceData:
      return Error("Wrong entry in 'stintor.cal' file - no data for current race !!!",
                   "After track name there should be:",
                   "Number of cars, AI Cars strength, Real cars strength and type of race !",
                   "Press any key to exit and make sure those values are in 'stintor.cal' file !",
                   0);
    case Message::UnknownTrack:
      return Error(
          "Wrong entry in 'stintor.cal' file !!!",
          "Unknown track name, please correct track entry !",
          "Press any key to exit and make sure that track name is correct in 'stintor.cal' file !",
          {}, 0);
    case Message::TrackNotFound:
      return Error("The following track name was not found in your 'tracks' directory !!!", v,
                   "Press any key to exit",
                   "Then check if trackname is correct in 'stintor.cal' or track exists !");
    // Both ids need the same advice, since text already tells which file is absent.
    case Message::RealGridMissing:
    case Message::RealQualMissing:
      return Error("The following file is need to run the race !", v,
                   "Make sure that this file is present in the RACES/#RACE directory !",
                   "Press any key and the util will exit now !");
    case Message::PointsTableMissing:
      return Error("The following file is need to run the race !", v,
                   "Make sure that this file is present in the util directory !",
                   "Press any key and the util will exit now !");
    case Message::RaceFolderInstalled:
      return {"Message !!!",
              0,
              {"New cars were added to CARS directory",
               "and new starting grid (LST) file was created", AnyKey, ""}};
    case Message::InstallSourceMissing:
      return Error("The following file was not found:", v,
                   "Patching can't continue - check the directories !!!", AnyKey);
    case Message::QualifyingStart:
      return {"Info !",
              0,
              {"Now the game will start !!!!",
               "Please qualify and save the qualification results with correct name", AnyKey, ""}};
    case Message::QualSaveMissing:
      return Error("Saved qualify results (racesave.bin file) was not found", v,
                   "I can't start the race", AnyKey);
    case Message::QualResultMissing:
      return Error("Following file (NNqual.txt qualify results) was not found:", v,
                   "I can't start the race", AnyKey);
    case Message::QualifyingDone:
      return {"Info !",
              15,
              {"Qualification is over !!!!", "Now you can run the race session", AnyKey, ""}};
    case Message::RaceStart:
      return {
          "Info !",
          0,
          {"Now the game will start !!!!",
           "Please run the Race and save the race results with correct name",
           "You may also exit the race and return later to race, but do not save results", AnyKey}};
    case Message::RaceResultMissing:
      return Error("Following file (race results) was not found:", v,
                   "I can't generate the standings and statistics", AnyKey);
    case Message::RaceDone:
      return {
          "Info !",
          15,
          {"Race is over !!!!", "Now you can generate the standings and statistics", AnyKey, ""}};
    case Message::SimNotStarted:
      return Error(
          "Nascar 2/99 could not be started:", n.hostPath.empty() ? v : v + " (" + n.hostPath + ")",
          "Tried: " + (n.detail.empty() ? std::string("directly") : n.detail) +
              " - set STINTOR_SIM_LAUNCHER to the command that starts it",
          AnyKey);
    case Message::SimStartFileMissing:
      return Error("Nascar 2/99 was not started, its start file was not found:",
                   n.hostPath.empty() ? v : v + " (" + n.hostPath + ")",
                   "Put your sim there, then start the session again !", AnyKey);
    case Message::SimStartFileNotAProgram:
      return Error("Nascar 2/99 was not started, its start file is not a program:",
                   n.hostPath.empty() ? v : v + " (" + n.hostPath + ")",
                   "It must be the sim's own program (or a .bat or a script that starts it) !",
                   AnyKey);
    case Message::RaceConfigReadOnly:
      return RaceConfigRefused(v,
                               "It is read-only: make it writable and start the session again !");
    case Message::RaceConfigHardLinked:
      return RaceConfigRefused(v, "It has a second name (hard link): make it a file of its own !");
    case Message::RaceConfigLinkedOut:
      return RaceConfigRefused(v,
                               "It is a link out of the sim's folder: put the file itself there !");
    case Message::QualMismatch:
      return Error("Different entries in NNqual.txt and CAR files (or missing CAR):",
                   "#" + v + ", " + n.detail,
                   "listed in NNqual has different driver name in CAR file !!!",
                   "Please exit, correct NNqual or CAR file to match the driver's name !");
    case Message::EntryNotInRealList:
      return Error("The following driver of your CAR files is not listed in NNqual.txt:", v,
                   "Please exit, correct NNqual or CAR file to match the driver's name !", AnyKey);
    case Message::PlayerLapNotFound:
      return Error("Your qualifying lap was not found in NNqual.STN under the name:", v,
                   "Please qualify again and save the results with correct name !", AnyKey);
    case Message::ZeroQualifyingFigure:
      return Error("The qualifying figure of the following driver is zero:", v,
                   "The starting grid can't be generated - check NNqual.txt !", AnyKey);
    case Message::ZeroReferenceLap:
      return Error("Your saved game holds no qualifying lap !",
                   "Please qualify again and save your game !", AnyKey, {}, 0);
    case Message::StoredRaceMissing:
      return Error("Following file (Race results) was not found:", v,
                   "Probably Race yet to be run !!!!", AnyKey);
    case Message::CorrectionsUnread:
      return CorrectionWarning("The corrections file could not be read:", v,
                               "It is over 64 KB or not a plain file: none was made !");
    case Message::CorrectionLineMalformed:
      // In this group text is the line's number. The cases below also use detail, either the name
      // of the field at fault or the value as it was written, which is quoted so that stray blanks
      // can be seen.
      return CorrectionLeftOut(v, "It is not 'race | driver | points | reason' !");
    case Message::CorrectionControlChar:
      return CorrectionLeftOut(v, "The " + n.detail + " holds a control character !");
    case Message::CorrectionRaceUnknown:
      return CorrectionLeftOut(v, "'" + n.detail + "' is no race of the calendar !");
    case Message::CorrectionPointsInvalid:
      return CorrectionLeftOut(v, "'" + n.detail + "' are no points from -999 to 999 !");
    case Message::CorrectionDriverUnknown:
      return CorrectionLeftOut(v, "No driver of that race is named '" + n.detail + "' !");
    case Message::CorrectionsNotShown:
      return CorrectionWarning(v + " more lines of stintor.cor were left out !",
                               "'stintor_report --check' lists them all", AnyKey, {});
    case Message::FileWriteFailed:
      return Error("The following file could not be written:", v,
                   "Nothing was lost: check the free space and the util directory !", AnyKey);
    case Message::FileReadOnly:
      return Error("The following file is read-only:", v,
                   "It was kept as it is: make it writable and try again !", AnyKey);
    case Message::SeasonPageNotWritten:
      return {"Warning !!",
              4,
              {"The season page could not be written:", v, "The standings were made all the same !",
               AnyKey}};
    case Message::SimFileRefused:
      return Error("The following file of the sim was not changed:", v,
                   "It is too short, or a link out of its folder !", AnyKey);
  }
  // An id without a case still gets a readable panel: its text as the heading and its detail in
  // colour 4.
  return Error(v, n.detail, AnyKey);
}

// Only StandingsDone uses the value, so the other messages can be asked for without one. The
// function words a question but doesn't take the answer; the caller tests the returned key with
// IsYes.
PanelText MenuMessagePanel(MenuMessage message, const std::string& value) {
  // The 'y' prompt is the last line passed: the third in most questions, the fourth in the race
  // retry, which needs one more line to explain itself.
  const auto question = [](std::string a, std::string b, std::string c, std::string d = {}) {
    return PanelText{"Question !!", 15, {std::move(a), std::move(b), std::move(c), std::move(d)}};
  };
  switch (message) {
    case MenuMessage::MissingCars:
      return {"Error !!",
              15,
              {"There were missing cars in your CARS dir !",
               "The list of those cars was stored in 'missing.txt' file !",
               "Please exit the util and check CARS directory", ""}};
    case MenuMessage::QualifyingRetryQuestion:
      return question("Qualification session was unsuccessful !", "Would you like to try again ?",
                      "Press 'y' key if YES");
    case MenuMessage::QualifyingDoneQuestion:
      return question("Qualification session was successful and results !",
                      "Would you like to start the Race session ?", "Press 'y' key if YES");
    case MenuMessage::QualifyingNotCompleted:
      return {
          "Warning !!",
          4,
          {"Qualification session was not completed !", "You should qualify before the race !!!",
           "Press any key to return to qualify session", ""}};
    case MenuMessage::RaceRetryQuestion:
      return question("Race session was unsuccessful !",
                      "You probably exit the race before the end or results file is incorrect",
                      "Would you like to try again ?", "Press 'y' key if YES");
    case MenuMessage::RaceDoneQuestion:
      return question("Race session was successful !",
                      "Would you like to generate the Statistics and Standings ?",
                      "Press 'y' key if YES");
    case MenuMessage::StandingsBeforeRace:
      return {"Info !!",
              15,
              {"Standings can't be generate before running the Race !",
               "Run your Race before generate the Statistics and Standings ?", AnyKey, ""}};
    case MenuMessage::StandingsDone:
      return {"Info !!",
              4,
              {"Standings were sucessfully generated and written to file:", value,
               "Now you will exit the util and you may watch your results", AnyKey}};
  }
  // A value outside the enumeration yields a panel with no title and four empty lines.
  return {};
}

}  // namespace stintor::dos
