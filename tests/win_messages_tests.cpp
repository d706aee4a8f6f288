/*
 * Pins what the message boxes say and how they look, by literal captions, texts and buttons, and
 * by icons where a table or check names them. The main window's boxes come from WindowMessageBox,
 * which takes an id and one value. The engine's boxes come from EngineMessageBox, which takes a
 * build and a message holding an id, a value and optional further parts. Each test walks a table,
 * builds the box of a row and compares it with what the row expects. The tables are not changed by
 * the tests, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include "win/win_messages.h"

namespace stintor::win {
namespace {

// A row of the main window's table. The id does two jobs: it selects the box to build, and
// ValueFor turns it into the value that the row's text already has written out. For a box with a
// value, both places have to agree.
struct Case {
  WindowMessage id;
  const char* caption;
  BoxIcon icon;
  BoxButtons buttons;
  std::string text;
};

// The main window's own boxes, each with the value it is given here.
const Case cases[] = {
    {WindowMessage::QualifyingAlreadyRan, "Warning !", BoxIcon::Warning, BoxButtons::Ok,
     "Qualifications were already ran !\nPlease run the race if you didn't make them  !\n"},
    {WindowMessage::QualifyingFailed, "Error !", BoxIcon::Error, BoxButtons::RetryCancel,
     "Qualification session was unsuccessful !\n'Press 'Retry' to run  it again.\n"
     "Press 'Cancel' to exit from qualification.\n"},
    {WindowMessage::QualifyingCarsMissing, "Error !", BoxIcon::Error, BoxButtons::Ok,
     "Following cars are missing in the CARS dir:\nA.CAR, B.CAR\n"
     "Exit the util and make sure ALL those cars in the CARS dir\n"
     "Without them, the util can't determine qualifying results !!!\n"},
    {WindowMessage::QualifyingSucceeded, "Info !", BoxIcon::Information, BoxButtons::Ok,
     "Qualification session was successful !\nYou can now start Race session.\n"},
    {WindowMessage::RaceAlreadyRan, "Warning !", BoxIcon::Warning, BoxButtons::Ok,
     "Race was already ran !\nPlease run the standings if you didn't make them  !\n"},
    {WindowMessage::QualifyingNotCompleted, "Error !", BoxIcon::Information, BoxButtons::Ok,
     "Qualification session was not completed !\nYou should qualify before the race !\n"
     "Please run qualify session again !\n"},
    {WindowMessage::RaceFailed, "Warning !", BoxIcon::Warning, BoxButtons::RetryCancel,
     "Race session was unsuccessful !\n"
     "You probably exit the race before the end or results file is incorrect.\n"
     "Press 'Retry' to start again, 'Cancel' to exit the session !\n"},
    {WindowMessage::RaceCarsMissing, "Error !", BoxIcon::Error, BoxButtons::Ok,
     "Following cars are missing in the CARS dir:\nA.CAR, B.CAR\n"
     "Exit the util and make sure ALL those cars in the CARS dir\n"
     "Without them, the util can't determine race results !!!\n"},
    {WindowMessage::RaceSucceeded, "Info !", BoxIcon::Information, BoxButtons::Ok,
     "Race session was successful !\nYou can now generate 'Standings and statistics' !\n"},
    {WindowMessage::StandingsAlreadyMade, "Warning !", BoxIcon::Warning, BoxButtons::Ok,
     "Standings were already generated !\nPlease exit the util to complete the Race !\n"},
    {WindowMessage::StandingsNeedRace, "Error !", BoxIcon::Error, BoxButtons::Ok,
     "You can only create Standings after the race is over !\n"
     "Run your Race before you choose this option !\n"},
    {WindowMessage::StandingsMade, "Info !", BoxIcon::Information, BoxButtons::Ok,
     "Standings were sucessfully generated and written to file:\n  '07stand.stn'\n"
     "You can check this file for your results !\n"},
    {WindowMessage::QualifyingStored, "Information !", BoxIcon::Information, BoxButtons::Ok,
     "Qualify results were stored to\n  '07qual_r.stn'\nfile in Stintor directory !"},
    {WindowMessage::RaceStored, "Information !", BoxIcon::Information, BoxButtons::Ok,
     "Race results were stored to\n  '07race.stn'\nfile in Stintor directory !"},
    {WindowMessage::StandingsStored, "Information !", BoxIcon::Information, BoxButtons::Ok,
     "Standings were stored to \n  '07stand.stn'\nfile in Stintor directory !"},
    {WindowMessage::ReportUnreadable, "Error !", BoxIcon::Error, BoxButtons::Ok,
     "The following report could not be opened:\n  '07race.stn'\n"
     "Check the util directory and run the session again !"},
    {WindowMessage::SeasonPageMissing, "Information !", BoxIcon::Information, BoxButtons::Ok,
     "The season page was not found:\n  'season.html'\n"
     "It is written with the standings of each race !"},
    {WindowMessage::SeasonPageNotOpened, "Error !", BoxIcon::Error, BoxButtons::Ok,
     "The season page could not be opened in your web browser:\n  '/games/util/season.html'\n"
     "Open this file with your browser yourself !"},
};

// Gives the value to be worked into a box's text, as the counterpart of the literal texts in the
// table. For QualifyingCarsMissing it returns "A.CAR, B.CAR", which that row expects as its second
// line. Ids that show the same value share a return, so changing one value here can ask for new
// texts in two rows.
std::string ValueFor(WindowMessage id) {
  switch (id) {
    case WindowMessage::QualifyingCarsMissing:
    case WindowMessage::RaceCarsMissing:
      return "A.CAR, B.CAR";
    case WindowMessage::QualifyingStored:
      return "07qual_r.stn";
    case WindowMessage::RaceStored:
    case WindowMessage::ReportUnreadable:
      return "07race.stn";
    case WindowMessage::StandingsMade:
    case WindowMessage::StandingsStored:
      return "07stand.stn";
    case WindowMessage::SeasonPageMissing:
      return "season.html";
    // This box gets a full path where SeasonPageMissing gets a bare file name, since its text asks
    // the user to open the file in the browser himself.
    case WindowMessage::SeasonPageNotOpened:
      return "/games/util/season.html";
    // Boxes with a fixed text get an empty value. A new message lands here without a compiler
    // error, so one that shows a value needs a case above as well as its row in the table.
    default:
      return "";
  }
}

// Compares the four parts of each row's box, then checks the length of the table. The comparisons
// are EXPECT and not ASSERT, so a wrong row does not keep the later rows from being checked.
TEST(WindowMessages, EveryBoxOfTheMainWindow) {
  for (const Case& c : cases) {
    const BoxText box = WindowMessageBox(c.id, ValueFor(c.id));
    // Many rows have the same caption, icon and buttons, so a failure prints the message's number
    // to tell which row it came from.
    const int id = static_cast<int>(c.id);
    EXPECT_EQ(box.caption, c.caption) << id;
    EXPECT_EQ(box.icon, c.icon) << id;
    EXPECT_EQ(box.buttons, c.buttons) << id;
    EXPECT_EQ(box.text, c.text) << id;
  }
  // The last enumerator's value plus one is the number of messages, as long as the enumerators
  // count up from 0 without gaps and SeasonPageNotOpened stays last. The table has 18 rows, so
  // that value has to be 17. A message added after it has to take its place in this line, or its
  // missing row goes unnoticed.
  EXPECT_EQ(std::size(cases), static_cast<std::size_t>(WindowMessage::SeasonPageNotOpened) + 1)
      << "every message has its case";
}

// Three rows vary two independent parts of the text: the launcher that was tried and the line with
// the host path. An empty launcher has to read as "Tried: directly", and an empty host path must
// leave no blank line or empty brackets behind.
TEST(WindowMessages, ASimThatCannotStartNamesTheFileAndTheLauncher) {
  // The host's own name of the start file, where it has another, is shown
  // beside the DOS path.
  const struct {
    const char* launcher;
    // The word expected after "Tried: ". It differs from the launcher in the second row, where the
    // launcher is empty and the text says "directly".
    const char* tried;
    const char* hostPath;
    // Either a whole line with its indent and its line feed, or nothing. As the line feed is part
    // of it, the expected text can be joined without a condition: with "" the "Tried" line comes
    // straight after the DOS path.
    const char* hostLine;
  } launchers[] = {
      {"wine", "wine", "", ""},
      {"", "directly", "", ""},
      {"wine", "wine", "/home/p/.wine/drive_c/n2/nascar.exe",
       "  (/home/p/.wine/drive_c/n2/nascar.exe on this computer)\n"},
  };
  for (const auto& c : launchers) {
    const BoxText box =
        EngineMessageBox(StintorwWindowBuild,
                         {Message::SimNotStarted, "c:\\n2\\nascar.exe", c.launcher, c.hostPath});
    EXPECT_EQ(box.caption, "Error !");
    EXPECT_EQ(box.icon, BoxIcon::Error);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    // The std::string is needed at the front because two C strings cannot be joined with +. For
    // the first row this gives the quoted DOS path, no host line, "Tried: wine" and then the hint
    // about STINTOR_SIM_LAUNCHER. The doubled backslashes are single ones in the box.
    EXPECT_EQ(box.text, std::string("Nascar 2/99 could not be started:\n  'c:\\n2\\nascar.exe'\n") +
                            c.hostLine + "Tried: " + c.tried +
                            "\nSet STINTOR_SIM_LAUNCHER to the command that starts your sim (see "
                            "the README) !\n");
  }
}

// A start file that is gone or no program is named with its host path,
// where it has another, before the sim would start.
TEST(WindowMessages, AStartFileThatIsNoProgramIsNamed) {
  // SimStartFileMissing comes twice with the same DOS path, once without and once with a host
  // path, so that the two rows differ by the bracketed line alone.
  const struct {
    Message id;
    const char* hostPath;
    std::string text;
  } startFiles[] = {
      {Message::SimStartFileMissing, "",
       "Nascar 2/99 was not started, its start file was not found:\n  'c:\\n2\\nascar.exe'\n"
       "Put your sim there, then start the session again !\n"},
      {Message::SimStartFileMissing, "/home/p/.wine/drive_c/n2/nascar.exe",
       "Nascar 2/99 was not started, its start file was not found:\n  'c:\\n2\\nascar.exe'\n"
       "  (/home/p/.wine/drive_c/n2/nascar.exe on this computer)\n"
       "Put your sim there, then start the session again !\n"},
      {Message::SimStartFileNotAProgram, "",
       "Nascar 2/99 was not started, its start file is not a program:\n  "
       "'c:\\n2\\nascar.exe'\n"
       "It must be the sim's own program (or a .bat or a script that starts it),\n"
       "then start the session again !\n"},
  };
  for (const auto& c : startFiles) {
    // The third part, which held the launcher in the test before, is left empty here because these
    // texts say nothing of what was tried. It still has to be written, as the host path is the
    // fourth part and the parts are given by position.
    const BoxText box =
        EngineMessageBox(StintorwWindowBuild, {c.id, "c:\\n2\\nascar.exe", {}, c.hostPath});
    EXPECT_EQ(box.caption, "Error !");
    EXPECT_EQ(box.icon, BoxIcon::Error);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.text, c.text);
  }
}

// The engine's boxes about the workspace and the files it keeps whole, each
// with the value "V".
TEST(WindowMessages, EngineBoxesOfTheWorkspaceAndItsFiles) {
  // WorkspaceInUse and SimStillRunning are handed "V" like the other rows, but their texts do not
  // show it. RaceCountedAtStart puts it in the middle of a sentence as the race number, where the
  // rows about files quote it on a line of its own.
  const struct {
    Message id;
    const char* caption;
    BoxIcon icon;
    std::string text;
  } engineCases[] = {
      {Message::WorkspaceInUse, "Error !", BoxIcon::Error,
       "The util is already running in this directory !\n"
       "Close the other one first, then start the util again !"},
      {Message::SimStillRunning, "Error !", BoxIcon::Error,
       "The sim of the last run is still running !\n"
       "Close it first, then start the util again !"},
      {Message::SimFilesRestored, "Information !", BoxIcon::Information,
       "The util did not end properly last time.\n"
       "These files of the sim were put back as they were:\n  'V'\n"},
      {Message::RaceCountedAtStart, "Information !", BoxIcon::Information,
       "The util did not end properly last time.\n"
       "Race No V is in the standings: the season goes on with the next race !\n"},
      {Message::FileReadOnly, "Error !", BoxIcon::Error,
       "The following file is read-only:\n  'V'\n"
       "It was kept as it is: make it writable and try again !"},
      {Message::SeasonPageNotWritten, "Warning !", BoxIcon::Warning,
       "The season page could not be written:\n  'V'\n"
       "The standings were made all the same: check the free space and\n"
       "the permissions of the util directory !"},
      {Message::SimFileRefused, "Error !", BoxIcon::Error,
       "The following file of the sim was not changed:\n  'V'\n"
       "It is too short, or a link out of its folder - check the sim's files !"},
  };
  for (const auto& c : engineCases) {
    // No folder is given here, so SimFilesRestored has to end after the quoted files. The
    // journal's test gives the same message a folder and expects two more lines.
    const BoxText box = EngineMessageBox(StintorwWindowBuild, {c.id, "V", {}});
    const int id = static_cast<int>(c.id);
    EXPECT_EQ(box.caption, c.caption) << id;
    EXPECT_EQ(box.icon, c.icon) << id;
    // There is no column for the buttons because these boxes offer nothing to choose: an Ok is
    // expected whatever the icon.
    EXPECT_EQ(box.buttons, BoxButtons::Ok) << id;
    EXPECT_EQ(box.text, c.text) << id;
  }
}

// What a start says of the journal: the kept name or the files "V", the
// files it names "D", the sim folder "F".
TEST(WindowMessages, TheJournalNamesItsFilesTheirSimFolderAndWhy) {
  // JournalForeign stands here twice to show its optional middle. With "D" and "F" the text goes
  // on with "It names these files of the sim" and the folder; with both empty that sentence is
  // gone. The kept name "V" appears twice in either form, first as where the journal went and
  // again as what to delete.
  const struct {
    Message id;
    std::string detail;
    std::string folder;
    std::string text;
  } journalCases[] = {
      {Message::SimFilesRestored, "", "F",
       "The util did not end properly last time.\n"
       "These files of the sim were put back as they were:\n  'V'\nin the sim folder\n  'F'\n"},
      {Message::JournalForeign, "D", "F",
       "The journal of the sim's files was not written by the util on this computer.\n"
       "It was kept as\n  'V'\nand nothing was put back from it. It names these files of the "
       "sim:\n  'D'\nin the sim folder\n  'F'\n"
       "Check where this season folder came from, then delete 'V' !"},
      {Message::JournalForeign, "", "",
       "The journal of the sim's files was not written by the util on this computer.\n"
       "It was kept as\n  'V'\nand nothing was put back from it.\n"
       "Check where this season folder came from, then delete 'V' !"},
      {Message::JournalLinkedOut, "", "",
       "The journal names files of the sim that are links out of their folder:\n  'V'\n"
       "They were not put back: check them !"},
      {Message::JournalHardLinked, "", "",
       "The journal names files of the sim that have a second name (a hard link):\n  'V'\n"
       "They were not put back: check them !"},
      {Message::JournalNotPutBack, "", "",
       "The journal names files of the sim that are write-protected or shorter\n"
       "than the bytes it keeps for them:\n  'V'\nThey were not put back: check them !"},
  };
  for (const auto& c : journalCases) {
    // The empty fourth part is the host path, which these messages do not use. It holds the place
    // so that the folder arrives as the fifth part.
    const BoxText box = EngineMessageBox(StintorwWindowBuild, {c.id, "V", c.detail, {}, c.folder});
    const int id = static_cast<int>(c.id);
    // The caption follows from the id: files that were put back are news, while the other messages
    // here report something left undone that the user has to check.
    EXPECT_EQ(box.caption, c.id == Message::SimFilesRestored ? "Information !" : "Warning !") << id;
    EXPECT_EQ(box.buttons, BoxButtons::Ok) << id;
    EXPECT_EQ(box.text, c.text) << id;
  }
}

// The corrections file's lines, each with the line number "7" and the field
// at fault "F".
TEST(WindowMessages, CorrectionsLeftOutNameTheirLineAndWhy) {
  // The shared opening of the rows about a single line that was left out. The 7 in it is the value
  // passed below, so the two have to be changed together.
  const std::string leftOut =
      "Line 7 of stintor.cor was left out, the race is scored without it:\n";
  // Every row gets the same two parts, "7" and "F", though they mean different things. The 7 is a
  // line number in most rows, stands where the file name goes in CorrectionsUnread, and is a count
  // in CorrectionsNotShown. Those two and CorrectionLineMalformed do not show the "F".
  const struct {
    Message id;
    std::string text;
  } correctionCases[] = {
      {Message::CorrectionsUnread,
       "The corrections file could not be read:\n  '7'\n"
       "It is larger than 64 KB or not a plain file: no correction was made !"},
      {Message::CorrectionLineMalformed, leftOut + "it is not 'race | driver | points | reason' !"},
      {Message::CorrectionControlChar, leftOut + "the F holds a control character !"},
      {Message::CorrectionRaceUnknown, leftOut + "'F' is no race of the calendar !"},
      {Message::CorrectionPointsInvalid,
       leftOut + "the points 'F' are no whole number from -999 to 999 (not 0) !"},
      {Message::CorrectionDriverUnknown,
       leftOut + "no driver of that race is named 'F'\n(write his name exactly as the race results "
                 "show it) !"},
      {Message::CorrectionsNotShown,
       "7 more lines of stintor.cor were left out:\n'stintor_report --check' lists them all !"},
  };
  for (const auto& c : correctionCases) {
    const BoxText box = EngineMessageBox(StintorwWindowBuild, {c.id, "7", "F"});
    const int id = static_cast<int>(c.id);
    EXPECT_EQ(box.caption, "Warning !") << id;
    EXPECT_EQ(box.icon, BoxIcon::Warning) << id;
    EXPECT_EQ(box.buttons, BoxButtons::Ok) << id;
    EXPECT_EQ(box.text, c.text) << id;
  }
}

// A new season that a run left half started, its past season's folder "V"
// and the file that stopped it "D".
TEST(WindowMessages, AHalfStartedNewSeasonNamesItsFolderOrTheFileThatStoppedIt) {
  // NewSeasonStuck has two quite different texts, chosen by whether a detail is given. Without one
  // the box is about the mark file "V" that the util did not write; with "D" it is about the file
  // that could not be moved, and "V" is not shown.
  const struct {
    Message id;
    std::string detail;
    std::string caption;
    // The icon has a column of its own because it changes with the outcome: finished or waiting is
    // information, undone is a warning, stuck is an error.
    BoxIcon icon;
    std::string text;
  } newSeasonCases[] = {
      {Message::NewSeasonFinished, "", "Information !", BoxIcon::Information,
       "The start of a new season did not end properly last time.\n"
       "It is finished now: the old season is kept in\n  'V'\n"
       "and the new season begins with race 1 !\n"},
      {Message::NewSeasonUndone, "D", "Warning !", BoxIcon::Warning,
       "The start of a new season did not end properly last time,\n"
       "and this file could not be moved or written:\n  'D'\n"
       "The old season was put back as it was: check the free space and\n"
       "the permissions of the util directory, then start the new season again !"},
      {Message::NewSeasonStuck, "", "Error !", BoxIcon::Error,
       "This file is not the mark of a new season that the util wrote:\n  'V'\n"
       "Nothing was done with it: check the folder 'seasons', then delete\n"
       "'V': until then the util does not start !"},
      {Message::NewSeasonStuck, "D", "Error !", BoxIcon::Error,
       "A new season was being started, and it can be neither finished\n"
       "nor put back: this file could not be moved or written:\n  'D'\n"
       "Files of the season lie in this folder and in 'seasons'. Make the\n"
       "folders writable (or move that file away), then start the util again !"},
      {Message::NewSeasonWaiting, "", "Information !", BoxIcon::Information,
       "The start of a new season did not end properly last time.\n"
       "The next start of the util finishes it.\n"},
  };
  for (const auto& c : newSeasonCases) {
    const BoxText box = EngineMessageBox(StintorwWindowBuild, {c.id, "V", c.detail});
    // The number alone would not tell the two NewSeasonStuck rows apart, so the detail is added to
    // what a failure prints.
    const std::string id = std::to_string(static_cast<int>(c.id)) + " " + c.detail;
    EXPECT_EQ(box.caption, c.caption) << id;
    EXPECT_EQ(box.icon, c.icon) << id;
    EXPECT_EQ(box.buttons, BoxButtons::Ok) << id;
    EXPECT_EQ(box.text, c.text) << id;
  }
}

}  // namespace
}  // namespace stintor::win
