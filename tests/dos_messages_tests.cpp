// The menu-screen build's wording, checked panel by panel.
#include <gtest/gtest.h>

#include "dos/dos_messages.h"

namespace stintor::dos {
namespace {

using Lines = std::array<std::string, 4>;

// One row of the table below: an engine message and the complete panel expected when only the
// value is filled in. Messages whose text also depends on a detail, a host path or a folder come
// back in later tests with those fields set. SimFilesRestored and SimNotStarted, for instance,
// stand here in their plain form and further down in their fuller one.
struct EngineCase {
  Message id;
  // The number of exclamation marks belongs to the wording: engine panels say "Info !" and "Error
  // !!!", where the menu panels in the last test say "Info !!" and "Error !!".
  const char* title;
  // Stated in each row because it does not follow from the title. "Error !!!" comes with 0 for
  // WorkspaceInUse but with 4 for FileReadOnly, and "Message !!!" comes with 15 or, for
  // RaceFolderInstalled, with 0.
  int emphasis;
  // A panel always has four lines, and the array comparison covers all of them. A shorter text
  // therefore needs "" in its unused places, and a stray fourth line would fail the row.
  Lines lines;
};

// Each with the value "V" where the panel shows one.
const EngineCase engineCases[] = {
    {Message::WorkspaceInUse,
     "Error !!!",
     0,
     {"The util is already running in this directory !",
      "Close the other one first, then start the util again !", "Press any key to exit", ""}},
    {Message::SimStillRunning,
     "Error !!!",
     0,
     {"The sim of the last run is still running !", "Close it first, then start the util again !",
      "Press any key to exit", ""}},
    {Message::SimFilesRestored,
     "Message !!!",
     15,
     {"The util did not end properly last time.", "V",
      "These files of the sim were put back as they were", "Press any key to continue"}},
    {Message::RaceCountedAtStart,
     "Message !!!",
     15,
     {"The util did not end properly last time.", "Race No V is in the standings",
      "The season goes on with the next race", "Press any key to continue"}},
    {Message::FileReadOnly,
     "Error !!!",
     4,
     {"The following file is read-only:", "V",
      "It was kept as it is: make it writable and try again !", "Press any key to continue"}},
    {Message::SeasonPageNotWritten,
     "Warning !!",
     4,
     {"The season page could not be written:", "V", "The standings were made all the same !",
      "Press any key to continue"}},
    {Message::SimFileRefused,
     "Error !!!",
     4,
     {"The following file of the sim was not changed:", "V",
      "It is too short, or a link out of its folder !", "Press any key to continue"}},
    {Message::StartFileNotFound,
     "Error !!!",
     4,
     {"The following file was not found in your system", "V",
      "Press any key or press ESCAPE to exit", ""}},
    {Message::SettingsDamaged,
     "Error !!!",
     0,
     {"'stinta.ini' file is probably damaged !!!", "The size of this file is illegal !",
      "Press any key to exit, and correct this error !", ""}},
    {Message::CarSetMissing,
     "Error !!!",
     4,
     {"You must use Varnel's 1999 BGN carset for N2/N99 !!!",
      "Please create bgn1999.lst - drivers' list for it",
      "Press any key to exit, and correct this error !", ""}},
    {Message::EntryListMissing,
     "Error !!!",
     4,
     {"I can't find stintor.lst - drivers' entry list !!!",
      "Please check if you downloaded race update for this event",
      "Press any key to exit, and correct this error !", ""}},
    {Message::CalendarMissing,
     "Error !!!",
     0,
     {"'stintor.cal' file was not found in the util directory !",
      "This is key file for this util, which won't work without it !!!",
      "Press any key to exit, then copy this file to util directory", ""}},
    {Message::NotEnoughRaces,
     "Error !!!",
     0,
     {"You don't have enough races in your calendar !!!",
      "Please correct this before running this program !",
      "Press any key to exit, then verify # of races on 'stintor.cal' file", ""}},
    {Message::SeasonOver,
     "Warning !!",
     0,
     {"Your season is over !!!",
      "To race new season please delete 'stinta.ini' file and run util again !",
      "Press any key to exit and made those changes if you wish !", ""}},
    {Message::NoRaceData,
     "Error !!!",
     0,
     {"Wrong entry in 'stintor.cal' file - no data for current race !!!",
      "After track name there should be:",
      "Number of cars, AI Cars strength, Real cars strength and type of race !",
      "Press any key to exit and make sure those values are in 'stintor.cal' file !"}},
    {Message::UnknownTrack,
     "Error !!!",
     0,
     {"Wrong entry in 'stintor.cal' file !!!", "Unknown track name, please correct track entry !",
      "Press any key to exit and make sure that track name is correct in 'stintor.cal' file !",
      ""}},
    {Message::TrackNotFound,
     "Error !!!",
     4,
     {"The following track name was not found in your 'tracks' directory !!!", "V",
      "Press any key to exit",
      "Then check if trackname is correct in 'stintor.cal' or track exists !"}},
    {Message::RealQualMissing,
     "Error !!!",
     4,
     {"The following file is need to run the race !", "V",
      "Make sure that this file is present in the RACES/#RACE directory !",
      "Press any key and the util will exit now !"}},
    {Message::PointsTableMissing,
     "Error !!!",
     4,
     {"The following file is need to run the race !", "V",
      "Make sure that this file is present in the util directory !",
      "Press any key and the util will exit now !"}},
    {Message::RaceFolderInstalled,
     "Message !!!",
     0,
     {"New cars were added to CARS directory", "and new starting grid (LST) file was created",
      "Press any key to continue", ""}},
    {Message::InstallSourceMissing,
     "Error !!!",
     4,
     {"The following file was not found:", "V",
      "Patching can't continue - check the directories !!!", "Press any key to continue"}},
    {Message::QualifyingStart,
     "Info !",
     0,
     {"Now the game will start !!!!",
      "Please qualify and save the qualification results with correct name",
      "Press any key to continue", ""}},
    {Message::QualSaveMissing,
     "Error !!!",
     4,
     {"Saved qualify results (racesave.bin file) was not found", "V", "I can't start the race",
      "Press any key to continue"}},
    {Message::QualResultMissing,
     "Error !!!",
     4,
     {"Following file (NNqual.txt qualify results) was not found:", "V", "I can't start the race",
      "Press any key to continue"}},
    {Message::QualifyingDone,
     "Info !",
     15,
     {"Qualification is over !!!!", "Now you can run the race session", "Press any key to continue",
      ""}},
    {Message::RaceStart,
     "Info !",
     0,
     {"Now the game will start !!!!",
      "Please run the Race and save the race results with correct name",
      "You may also exit the race and return later to race, but do not save results",
      "Press any key to continue"}},
    {Message::RaceResultMissing,
     "Error !!!",
     4,
     {"Following file (race results) was not found:", "V",
      "I can't generate the standings and statistics", "Press any key to continue"}},
    {Message::RaceDone,
     "Info !",
     15,
     {"Race is over !!!!", "Now you can generate the standings and statistics",
      "Press any key to continue", ""}},
    {Message::SimNotStarted,
     "Error !!!",
     4,
     {"Nascar 2/99 could not be started:", "V",
      "Tried: directly - set STINTOR_SIM_LAUNCHER to the command that starts it",
      "Press any key to continue"}},
    {Message::SimStartFileMissing,
     "Error !!!",
     4,
     {"Nascar 2/99 was not started, its start file was not found:", "V",
      "Put your sim there, then start the session again !", "Press any key to continue"}},
    {Message::SimStartFileNotAProgram,
     "Error !!!",
     4,
     {"Nascar 2/99 was not started, its start file is not a program:", "V",
      "It must be the sim's own program (or a .bat or a script that starts it) !",
      "Press any key to continue"}},
    {Message::StoredRaceMissing,
     "Error !!!",
     4,
     {"Following file (Race results) was not found:", "V", "Probably Race yet to be run !!!!",
      "Press any key to continue"}},
};

// The table drives this test, and nothing compares it with the enum. A message added to the engine
// is checked only once it has a row here or a test of its own.
TEST(DosMessages, EngineMessagesInTheMenuScreenWording) {
  for (const EngineCase& c : engineCases) {
    // The value is passed to every message, also to those that show none, so a row without "V",
    // such as WorkspaceInUse, checks that the value stays out of the text. The value can also
    // stand inside a sentence: RaceCountedAtStart gives "Race No V is in the standings". The empty
    // detail is why SimNotStarted expects "Tried: directly".
    const PanelText panel = EngineMessagePanel({c.id, "V", {}});
    // The checks do not stop the loop, so one run reports all the rows that differ. The number
    // printed is the message's enum value, which is how a failure is traced back to its row.
    EXPECT_EQ(panel.title, c.title) << static_cast<int>(c.id);
    EXPECT_EQ(panel.emphasis, c.emphasis) << static_cast<int>(c.id);
    EXPECT_EQ(panel.lines, c.lines) << static_cast<int>(c.id);
  }
}

// What a start says of the journal: the kept name or the files "V", the
// files it names "D", the sim folder "F".
TEST(DosMessages, TheJournalNamesItsFilesTheirSimFolderAndWhy) {
  // These rows leave out the emphasis, as this test compares titles and lines alone.
  const struct {
    Message id;
    // Decides the second line of JournalForeign. With "D" it reads "It names D in F"; when empty
    // it falls back to "It is kept as V". The third line names V in both forms, since that is the
    // file to delete.
    std::string detail;
    // With a folder, SimFilesRestored says "These files of F were put back as they were". Without
    // one it says "of the sim", which is the form the engine table expects.
    std::string folder;
    const char* title;
    Lines lines;
  } journalCases[] = {
      {Message::SimFilesRestored,
       "",
       "F",
       "Message !!!",
       {"The util did not end properly last time.", "V",
        "These files of F were put back as they were", "Press any key to continue"}},
      {Message::JournalForeign,
       "D",
       "F",
       "Warning !!",
       {"The journal was not written by the util on this computer: nothing was put back !",
        "It names D in F", "Check where this season folder came from, then delete V !",
        "Press any key to continue"}},
      {Message::JournalForeign,
       "",
       "",
       "Warning !!",
       {"The journal was not written by the util on this computer: nothing was put back !",
        "It is kept as V", "Check where this season folder came from, then delete V !",
        "Press any key to continue"}},
      {Message::JournalLinkedOut,
       "",
       "",
       "Warning !!",
       {"The journal names files that are links out of their folder:", "V",
        "They were not put back !", "Press any key to continue"}},
      {Message::JournalHardLinked,
       "",
       "",
       "Warning !!",
       {"The journal names files with a second name (a hard link):", "V",
        "They were not put back !", "Press any key to continue"}},
      {Message::JournalNotPutBack,
       "",
       "",
       "Warning !!",
       {"The journal names files that are write-protected or too short:", "V",
        "They were not put back !", "Press any key to continue"}},
  };
  for (const auto& c : journalCases) {
    // The fields are filled by position. The empty braces skip the fourth one, the host path that
    // the start file tests below use, so that the folder lands in the fifth. A field inserted
    // before the folder would shift it and break this call.
    const PanelText panel = EngineMessagePanel({c.id, "V", c.detail, {}, c.folder});
    const int id = static_cast<int>(c.id);
    // JournalForeign has two rows with the same number, so a failure there is told apart by the
    // printed text, not by the id.
    EXPECT_EQ(panel.title, c.title) << id;
    EXPECT_EQ(panel.lines, c.lines) << id;
  }
}

// The corrections file's lines, each with the line number "7" and the field
// at fault "F".
TEST(DosMessages, CorrectionsLeftOutNameTheirLineAndWhy) {
  // No title or emphasis in the rows: these messages share both, and the loop holds the common
  // values. A corrections message with another title would need a field for it here.
  const struct {
    Message id;
    Lines lines;
  } correctionCases[] = {
      {Message::CorrectionsUnread,
       {"The corrections file could not be read:", "7",
        "It is over 64 KB or not a plain file: none was made !", "Press any key to continue"}},
      {Message::CorrectionLineMalformed,
       {"Line 7 of stintor.cor was left out:", "It is not 'race | driver | points | reason' !",
        "The race is scored without it !", "Press any key to continue"}},
      {Message::CorrectionControlChar,
       {"Line 7 of stintor.cor was left out:", "The F holds a control character !",
        "The race is scored without it !", "Press any key to continue"}},
      {Message::CorrectionRaceUnknown,
       {"Line 7 of stintor.cor was left out:", "'F' is no race of the calendar !",
        "The race is scored without it !", "Press any key to continue"}},
      {Message::CorrectionPointsInvalid,
       {"Line 7 of stintor.cor was left out:", "'F' are no points from -999 to 999 !",
        "The race is scored without it !", "Press any key to continue"}},
      {Message::CorrectionDriverUnknown,
       {"Line 7 of stintor.cor was left out:", "No driver of that race is named 'F' !",
        "The race is scored without it !", "Press any key to continue"}},
      {Message::CorrectionsNotShown,
       {"7 more lines of stintor.cor were left out !", "'stintor_report --check' lists them all",
        "Press any key to continue", ""}},
  };
  for (const auto& c : correctionCases) {
    const PanelText panel = EngineMessagePanel({c.id, "7", "F"});
    EXPECT_EQ(panel.title, "Warning !!") << static_cast<int>(c.id);
    EXPECT_EQ(panel.emphasis, 4) << static_cast<int>(c.id);
    EXPECT_EQ(panel.lines, c.lines) << static_cast<int>(c.id);
  }
}

// A new season that a run left half started, its past season's folder "V"
// and the file that stopped it "D".
TEST(DosMessages, AHalfStartedNewSeasonNamesItsFolderOrTheFileThatStoppedIt) {
  // Unlike the corrections, these outcomes differ in weight, so each row has its own title and
  // emphasis: 15 for a season that was finished or still waits, 4 for one that was undone, 0 for
  // one that is stuck.
  const struct {
    Message id;
    // Selects between the two texts of NewSeasonStuck. When empty, V is a file that is not the
    // util's own mark and is to be deleted by hand; with "D", D is the file that could not be
    // moved and V is not shown.
    std::string detail;
    std::string title;
    int emphasis;
    // An empty line need not be the last: NewSeasonWaiting leaves the third one blank and keeps
    // the key prompt in the fourth. Only the stuck panels prompt "to exit"; the others let the
    // player continue.
    Lines lines;
  } newSeasonCases[] = {
      {Message::NewSeasonFinished,
       "",
       "Message !!!",
       15,
       {"A new season was left half started last time.", "The old season is kept in V",
        "The new season begins with race 1", "Press any key to continue"}},
      {Message::NewSeasonUndone,
       "D",
       "Warning !!",
       4,
       {"A new season could not be started: this file", "D",
        "could not be moved or written. The old season is back !", "Press any key to continue"}},
      {Message::NewSeasonStuck,
       "",
       "Error !!!",
       0,
       {"This file is not a new season's mark the util wrote:", "V",
        "Check the folder seasons, then delete V !", "Press any key to exit"}},
      {Message::NewSeasonStuck,
       "D",
       "Error !!!",
       0,
       {"A new season can be neither finished nor undone:", "D",
        "could not be moved: make the folders writable !", "Press any key to exit"}},
      {Message::NewSeasonWaiting,
       "",
       "Message !!!",
       15,
       {"A new season was left half started last time.", "Its next start finishes it.", "",
        "Press any key to continue"}},
  };
  for (const auto& c : newSeasonCases) {
    const PanelText panel = EngineMessagePanel({c.id, "V", c.detail});
    // NewSeasonStuck appears twice, so the detail is added to the number to tell which of its two
    // rows failed.
    const std::string id = std::to_string(static_cast<int>(c.id)) + " " + c.detail;
    EXPECT_EQ(panel.title, c.title) << id;
    EXPECT_EQ(panel.emphasis, c.emphasis) << id;
    EXPECT_EQ(panel.lines, c.lines) << id;
  }
}

// The reason is passed as the detail and is shown in brackets after the file name, on the same
// line.
TEST(DosMessages, UnopenableSettingsFileIsNamedWithTheReason) {
  const PanelText panel =
      EngineMessagePanel({Message::SettingsUnopenable, "stinta.ini", "Permission denied"});
  EXPECT_EQ(panel.title, "Error !!!");
  // The brackets around Lines{...} are needed: the preprocessor does not treat braces as grouping,
  // so the commas between the strings would otherwise split them into extra macro arguments.
  EXPECT_EQ(panel.lines, (Lines{"The following file can't be opened for reading and writing:",
                                "stinta.ini (Permission denied)",
                                "Nothing was changed: make it readable and writable for you !",
                                "Press any key to exit, and correct this error !"}));
}

TEST(DosMessages, ASimThatCannotStartNamesTheLauncher) {
  // Lines count from 0, so this is the third one. The launcher given as the detail takes the place
  // of "directly" in the engine table's row for the same message.
  EXPECT_EQ(EngineMessagePanel({Message::SimNotStarted, "V", "dosbox"}).lines[2],
            "Tried: dosbox - set STINTOR_SIM_LAUNCHER to the command that starts it");
  // The host's own name of the start file beside its DOS path.
  EXPECT_EQ(EngineMessagePanel({Message::SimNotStarted, "z:\\n2\\n2.exe", "dosbox", "/n2/n2.exe"})
                .lines[1],
            "z:\\n2\\n2.exe (/n2/n2.exe)");
}

// Both messages join the two paths as SimNotStarted does, as "value (host path)". With no host
// path, as in the engine table, the line is the value alone.
TEST(DosMessages, AStartFileThatIsNoProgramIsNamedWithItsHostPath) {
  for (const Message id : {Message::SimStartFileMissing, Message::SimStartFileNotAProgram}) {
    // The detail stays empty, as the host path is the fourth field. The backslashes are doubled
    // because "\n" in a literal would be a line break.
    EXPECT_EQ(EngineMessagePanel({id, "z:\\n2\\n2.exe", {}, "/n2/n2.exe"}).lines[1],
              "z:\\n2\\n2.exe (/n2/n2.exe)")
        << static_cast<int>(id);
  }
}

// The value is the car number and the detail the driver, joined as "#07, Pat Doe". The number is
// text, so its leading zero stays.
TEST(DosMessages, MismatchNamesTheCarAndTheDriver) {
  const PanelText panel = EngineMessagePanel({Message::QualMismatch, "07", "Pat Doe"});
  // The last two literals are joined by the compiler into one fourth line, so the space after
  // "driver's" is part of the expected text.
  EXPECT_EQ(panel.lines,
            (Lines{"Different entries in NNqual.txt and CAR files (or missing CAR):",
                   "#07, Pat Doe", "listed in NNqual has different driver name in CAR file !!!",
                   "Please exit, correct NNqual or CAR file to match the driver's "
                   "name !"}));
}

TEST(DosMessages, MenuPanels) {
  // Menu messages have an enum and a panel function of their own, so the number in a failure here
  // is a MenuMessage value and must not be looked up among the engine's.
  struct Case {
    MenuMessage id;
    const char* title;
    int emphasis;
    // The rows titled "Question !!" end with "Press 'y' key if YES" as their last filled line.
    // Texts are compared letter for letter, so any change of wording has to be made here as well.
    Lines lines;
  } cases[] = {
      {MenuMessage::MissingCars,
       "Error !!",
       15,
       {"There were missing cars in your CARS dir !",
        "The list of those cars was stored in 'missing.txt' file !",
        "Please exit the util and check CARS directory", ""}},
      {MenuMessage::QualifyingRetryQuestion,
       "Question !!",
       15,
       {"Qualification session was unsuccessful !", "Would you like to try again ?",
        "Press 'y' key if YES", ""}},
      {MenuMessage::QualifyingDoneQuestion,
       "Question !!",
       15,
       {"Qualification session was successful and results !",
        "Would you like to start the Race session ?", "Press 'y' key if YES", ""}},
      {MenuMessage::QualifyingNotCompleted,
       "Warning !!",
       4,
       {"Qualification session was not completed !", "You should qualify before the race !!!",
        "Press any key to return to qualify session", ""}},
      {MenuMessage::RaceRetryQuestion,
       "Question !!",
       15,
       {"Race session was unsuccessful !",
        "You probably exit the race before the end or results file is incorrect",
        "Would you like to try again ?", "Press 'y' key if YES"}},
      {MenuMessage::RaceDoneQuestion,
       "Question !!",
       15,
       {"Race session was successful !",
        "Would you like to generate the Statistics and Standings ?", "Press 'y' key if YES", ""}},
      {MenuMessage::StandingsBeforeRace,
       "Info !!",
       15,
       {"Standings can't be generate before running the Race !",
        "Run your Race before generate the Statistics and Standings ?", "Press any key to continue",
        ""}},
      {MenuMessage::StandingsDone,
       "Info !!",
       4,
       {"Standings were sucessfully generated and written to file:", "07stand.stn",
        "Now you will exit the util and you may watch your results", "Press any key to continue"}},
  };
  for (const Case& c : cases) {
    // The file name goes to every menu message, but only StandingsDone shows it, alone on its
    // second line. The other rows check that it does not appear in theirs.
    const PanelText panel = MenuMessagePanel(c.id, "07stand.stn");
    EXPECT_EQ(panel.title, c.title) << static_cast<int>(c.id);
    EXPECT_EQ(panel.emphasis, c.emphasis) << static_cast<int>(c.id);
    EXPECT_EQ(panel.lines, c.lines) << static_cast<int>(c.id);
  }
}

}  // namespace
}  // namespace stintor::dos
