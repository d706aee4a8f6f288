/*
 * Drives the main window through race weekends and checks the boxes, result lists, done flags and
 * files that come out. A Weekend supplies a temporary season, a sim that follows a script and a
 * user whose answers are queued. A test puts the script and the answers in place, clicks a button,
 * and reads the outcome once the click returns, because the click lasts as long as the session it
 * starts. Boxes pile up in the scripted user until they are taken, so tests empty them before the
 * step they want to check. The parameterized suites run one body over both launches, the three
 * reports and the two builds.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "platform/host/dos_path.h"
#include "tests/win_weekend.h"

namespace stintor::win::test {
namespace {

using stintor::test::ReadBytes;
using stintor::test::ReadText;
using stintor::test::WriteText;
using Lines = std::vector<std::string>;

// The expected boxes here are in the form Describe gives them: caption, icon, buttons and text,
// joined by " | ". A changed icon or button set therefore fails a comparison just as a changed
// text does.
const std::string InstallBox =
    "Information ! | information | ok | New cars were added to cars directory\n"
    "and new starting grid (LST) file was created !\n";
// The order is part of the check: a box before the sim starts, one when it has ended, one from the
// results view as it opens, and a closing one. A launch that fails replaces what follows the first
// box, which is why the retry tests look for the failure at index 1.
const std::string QualifyingBoxes[] = {
    "Information ! | information | ok | Now the game will start\n"
    "Please qualify and save the qualification results with correct name !\n",
    "Info ! | information | ok | Qualification is over !\nNow you can run the race session !",
    "Information ! | information | ok | Qualify results were stored to\n  '01qual_r.stn'\n"
    "file in Stintor directory !",
    "Info ! | information | ok | Qualification session was successful !\n"
    "You can now start Race session.\n",
};
const std::string RaceBoxes[] = {
    "Info ! | information | ok | Now the game will start !\n"
    "Please run the Race and save the race results with correct name.\n"
    "You may also exit the race and return later to race, but do not save results.\n",
    "Info ! | information | ok | Race is over !!!\n"
    "Now you can generate the standings and statistics.\n",
    "Information ! | information | ok | Race results were stored to\n  '01race.stn'\n"
    "file in Stintor directory !",
    "Info ! | information | ok | Race session was successful !\n"
    "You can now generate 'Standings and statistics' !\n",
};
// There are only two boxes because standings start no sim: the view's own message comes first,
// then the closing one.
const std::string StandingsBoxes[] = {
    "Information ! | information | ok | Standings were stored to \n  '01stand.stn'\n"
    "file in Stintor directory !",
    "Info ! | information | ok | Standings were sucessfully generated and written to file:\n"
    "  '01stand.stn'\nYou can check this file for your results !\n",
};

// The lines of a DOS text file as a list shows them.
Lines FileLines(const fs::path& path, bool stopAtEmptyLine) {
  Lines lines;
  std::string text = ReadText(path);
  std::size_t start = 0;
  // A line feed at the very end adds no empty entry, because start then equals the size and the
  // loop ends: "a\r\n\r\nb\r\n" gives "a", "", "b", or just "a" when stopping at an empty line.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This test has to come before the remaining carriage returns are erased. A line stored as
    // "\r\r\n" still holds one '\r' here, so it does not end the list, and it is then added as an
    // empty entry.
    if (stopAtEmptyLine && line.empty() && end < text.size()) break;
    std::erase(line, '\r');  // the stored race result's heading ends in one
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class Session : public ::testing::Test {
 protected:
  // Only the settings are written here. Each test calls Start itself, so it can still change the
  // season's files or queue answers first.
  Session() { w.WriteSettings(); }
  // Boxes shown since the last call.
  Lines Boxes() {
    // The boxes are described before they are cleared, so a bare call to Boxes() serves to throw
    // away what earlier steps have shown.
    Lines shown = Describe(w.user->boxes);
    w.user->boxes.clear();
    return shown;
  }
  // The first byte of the settings file holds the race number plus 0x5A, so race 2 is stored as
  // 0x5C. Tests mostly compare it with an earlier reading, which shows whether the season has
  // moved on.
  std::uint8_t SettingsRaceByte() {
    return ReadBytes(w.ws.util / std::string(w.config.settingsFileName)).at(0);
  }
  // The sim's script must be written before the click, since the click runs the whole launch,
  // boxes included, before it returns.
  void Qualify() {
    w.SimQualifies();
    w.Click("ButtonOption1");
  }
  void Race() {
    w.SimRaces();
    w.Click("ButtonOption2");
  }
  // A sim start leaves this file behind.
  void SimRecords() { w.SimScript("record sim-ran.txt\n"); }
  bool SimRan() const { return fs::exists(w.dir.path() / "sim-ran.txt"); }
  bool Covered(const char* name) const {
    const QWidget* control = w.Find<QWidget>(name);
    const QWidget* client = w.Find<QWidget>("Client");
    // childAt gives the topmost visible widget at the control's centre. The geometry is relative
    // to the control's parent, so this holds for controls placed directly on Client. A hit on the
    // control or on something inside it means it is not covered; finding no widget there, as with
    // a hidden control on bare ground, counts as covered.
    const QWidget* top = client->childAt(control->geometry().center());
    return top != control && !control->isAncestorOf(top);
  }
  std::string Caption() const { return w.Find<QGroupBox>("GroupBox1")->title().toStdString(); }

  Weekend w;
};

TEST_F(Session, AWholeRaceWeekend) {
  TMainForm* form = w.Start();
  ASSERT_NE(form, nullptr);
  form->show();
  EXPECT_EQ(Boxes(), Lines{InstallBox});

  Qualify();
  EXPECT_EQ(Boxes(), Lines(std::begin(QualifyingBoxes), std::end(QualifyingBoxes)));
  EXPECT_TRUE(form->qualifyingDone());
  EXPECT_EQ(form->sessionResult(), LaunchOutcome::Done);
  EXPECT_EQ(Caption(), "Qualifying results");
  EXPECT_EQ(w.ListItems(), FileLines(w.ws.util / "01qual_r.stn", false));
  EXPECT_EQ(w.ListItems().at(0), "          Qualifying order in Race No 01 at daytona track");
  SaveScreenshot(*form, "stintorw-qualifying-results");

  Race();
  EXPECT_EQ(Boxes(), Lines(std::begin(RaceBoxes), std::end(RaceBoxes)));
  EXPECT_TRUE(form->raceDone());
  EXPECT_EQ(Caption(), "Race results");
  EXPECT_EQ(w.ListItems(), FileLines(w.ws.util / "01race.stn", true));
  EXPECT_EQ(w.ListItems().at(0), "          Race results:");
  EXPECT_EQ(w.ListItems().at(2), "Stand-in sim race results");
  SaveScreenshot(*form, "stintorw-race-results");

  // Read before the click, because making the standings is the step that moves the stored race
  // number on, here from 0x5B to 0x5C.
  const std::uint8_t before = SettingsRaceByte();
  w.Click("ButtonOption3");
  EXPECT_EQ(Boxes(), Lines(std::begin(StandingsBoxes), std::end(StandingsBoxes)));
  EXPECT_TRUE(form->standingsDone());
  EXPECT_EQ(Caption(), "Race results");
  EXPECT_EQ(w.ListItems(), FileLines(w.ws.util / "01stand.stn", false));
  EXPECT_EQ(SettingsRaceByte(), before + 1) << "the next start opens race 2";
  EXPECT_EQ(w.Find<QLabel>("Title1")->text().toStdString(), "Welcome to Race no 01")
      << "the window keeps showing the race it started with";
  SaveScreenshot(*form, "stintorw-standings");

  w.Click("Button2");
  EXPECT_FALSE(w.Find<QWidget>("GroupBox1")->isVisible());

  // Race 2 needs its track and its race folder before the restart: the new run takes the race
  // number from the settings and installs that race's folder while starting, and a start that
  // lacks its files gives no main window.
  w.ws.WriteTrack("rock");
  w.ws.WriteRaceFolder(2, {FieldCars[0], FieldCars[1], FieldCars[2]});
  w.Restart();
  ASSERT_NE(w.program.mainForm, nullptr) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(w.Find<QLabel>("Title1")->text().toStdString(), "Welcome to Race no 02");
  EXPECT_EQ(w.Find<QLabel>("Title2")->text().toStdString(), "Event name: Rockingham 200");
}

TEST_F(Session, RaceBeforeAnyQualifyingReportStartsNoSim) {
  ASSERT_NE(w.Start(), nullptr);
  Boxes();
  // With this script any launch would leave a file behind, so the check that it is absent proves
  // that the race was refused before the sim was started, not merely that its result was rejected.
  SimRecords();
  w.Click("ButtonOption2");
  EXPECT_EQ(Boxes(),
            Lines{"Error ! | information | ok | Qualification session was not completed !\n"
                  "You should qualify before the race !\n"
                  "Please run qualify session again !\n"});
  EXPECT_FALSE(SimRan());
  EXPECT_FALSE(w.program.mainForm->raceDone());
}

// The new window has run no qualifying of its own. What lets the race through is the report the
// earlier run left in the utility folder.
TEST_F(Session, AQualifyingReportOfAnEarlierRunLetsTheRaceRun) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  w.Restart();
  Boxes();
  Race();
  EXPECT_EQ(Boxes(), Lines(std::begin(RaceBoxes), std::end(RaceBoxes)));
  EXPECT_TRUE(w.program.mainForm->raceDone());
}

TEST_F(Session, EachSessionRunsOncePerRun) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  Race();
  w.Click("ButtonOption3");
  Boxes();
  SimRecords();
  // Taken before the marker replaces the byte. After race 1 it is 2 + 0x5A = 0x5C, so the marker
  // 0x77 cannot be mistaken for the number a finished season step leaves.
  const std::uint8_t advanced = SettingsRaceByte();
  // A marker: a second standings run would write the race number over it.
  auto settings = ReadBytes(w.ws.util / "stinta.ini");
  settings[0] = 0x77;
  stintor::test::WriteBytes(w.ws.util / "stinta.ini", settings);
  struct Case {
    const char* button;
    const char* box;
  } cases[] = {
      {"ButtonOption1",
       "Warning ! | warning | ok | Qualifications were already ran !\n"
       "Please run the race if you didn't make them  !\n"},
      {"ButtonOption2",
       "Warning ! | warning | ok | Race was already ran !\n"
       "Please run the standings if you didn't make them  !\n"},
      {"ButtonOption3",
       "Warning ! | warning | ok | Standings were already generated !\n"
       "Please exit the util to complete the Race !\n"},
  };
  for (const Case& c : cases) {
    w.Click(c.button);
    EXPECT_EQ(Boxes(), Lines{c.box}) << c.button;
  }
  EXPECT_FALSE(SimRan());
  EXPECT_EQ(SettingsRaceByte(), 0x77);
  EXPECT_EQ(advanced, 2 + 0x5A);
}

// The refusal to run a session twice lasts only as long as the window: after a restart the stored
// report does not block another qualifying, and the full set of boxes appears again.
TEST_F(Session, ANewRunQualifiesAgain) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  w.Restart();
  Boxes();
  Qualify();
  EXPECT_EQ(Boxes(), Lines(std::begin(QualifyingBoxes), std::end(QualifyingBoxes)));
}

// Standings work from the stored race result, so a run in which no race was driven can still make
// them. The second click shows that the once-per-run rule holds here too.
TEST_F(Session, StandingsInANewRunFromTheStoredRace) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  Race();
  w.Restart();
  Boxes();
  const std::uint8_t before = SettingsRaceByte();
  w.Click("ButtonOption3");
  EXPECT_EQ(Boxes(), Lines(std::begin(StandingsBoxes), std::end(StandingsBoxes)));
  EXPECT_EQ(SettingsRaceByte(), before + 1);
  w.Click("ButtonOption3");
  EXPECT_EQ(Boxes(), Lines{"Warning ! | warning | ok | Standings were already generated !\n"
                           "Please exit the util to complete the Race !\n"});
  EXPECT_EQ(SettingsRaceByte(), before + 1) << "advanced once";
}

TEST_F(Session, ASettingsFileThatCannotBeWrittenIsReported) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  Race();
  Boxes();
  // A folder in the settings file's place: the new race number cannot go in.
  fs::remove(w.ws.util / "stinta.ini");
  // The file has to be removed first, since create_directory does not replace an existing file. A
  // folder under that name makes the write fail whatever the permissions of the user running the
  // tests.
  fs::create_directory(w.ws.util / "stinta.ini");
  w.Click("ButtonOption3");
  const Lines shown = Boxes();
  // The race number moves on before the standings are shown.
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(shown[0],
            "Error ! | error | ok | The following file could not be written:\n  'stinta.ini'\n"
            "Nothing was lost: check the free space and the permissions\n"
            "of the util directory and try again !");
  // The failed write does not cut the standings short: the two usual boxes follow the error in
  // their normal order.
  EXPECT_EQ(shown[1], StandingsBoxes[0]);
  EXPECT_EQ(shown[2], StandingsBoxes[1]);
  EXPECT_TRUE(w.program.mainForm->standingsDone()) << "the standings themselves were made";
}

TEST_F(Session, AStandingsReportThatCannotBeWrittenStillMovesTheSeasonOn) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  Race();
  Boxes();
  // A folder in the report's place: the race is merged, the report is not.
  fs::create_directory(w.ws.util / "01stand.stn");
  const std::uint8_t before = SettingsRaceByte();
  w.Click("ButtonOption3");
  const Lines shown = Boxes();
  ASSERT_EQ(shown.size(), 2U);
  // The first box names the report that could not be written. The second has the wording the
  // results view uses for a report it cannot open, so the view is still tried after the failed
  // write.
  EXPECT_NE(shown[0].find("'01stand.stn'"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("could not be opened"), std::string::npos) << shown[1];
  EXPECT_EQ(SettingsRaceByte(), before + 1) << "a new run must not merge the race again";
  EXPECT_TRUE(w.program.mainForm->standingsDone());
}

TEST_F(Session, ASeasonTableThatCannotBeReplacedHasTheLastWord) {
  ASSERT_NE(w.Start(), nullptr);
  Qualify();
  Race();
  Boxes();
  // A folder in the temporary table's place: the race cannot be merged.
  fs::create_directory(w.ws.util / "Stintor.tmp");
  // Unlike a report that cannot be written, a failed merge leaves everything as it was: the race
  // byte stays, the flag stays unset, and no view opens. The box names 'Stintor.pts', the table to
  // be replaced, although it is the temporary file that is blocked.
  const std::uint8_t before = SettingsRaceByte();
  w.Click("ButtonOption3");
  EXPECT_EQ(Boxes(), Lines{"Error ! | error | ok | The following file could not be written:\n"
                           "  'Stintor.pts'\nNothing was lost: check the free space and the "
                           "permissions\nof the util directory and try again !"});
  EXPECT_FALSE(w.program.mainForm->standingsDone()) << "the standings can be made again";
  EXPECT_EQ(SettingsRaceByte(), before);
}

TEST_F(Session, StandingsWithoutAStoredRace) {
  ASSERT_NE(w.Start(), nullptr);
  Boxes();
  const std::uint8_t before = SettingsRaceByte();
  w.Click("ButtonOption3");
  // The first box names the missing file and the second explains the order of the sessions.
  // Neither the flag nor the race number changes, so the standings can be made later in the same
  // run.
  EXPECT_EQ(Boxes(), (Lines{"Error ! | error | ok | Following file (Race results) was not found:\n"
                            "  '01race.stn'\nProbably Race was not finished !!!",
                            "Error ! | error | ok | You can only create Standings after the race "
                            "is over !\nRun your Race before you choose this option !\n"}));
  EXPECT_FALSE(w.program.mainForm->standingsDone());
  EXPECT_EQ(SettingsRaceByte(), before);
}

// The sim ends without saving anything: the launch fails and asks.
struct RetryCase {
  const char* what;
  const char* button;
  // The launch's own box: head, the missing file in the sim directory, tail.
  std::string failureHead;
  // Relative to the sim directory. The test turns the full path into its DOS form in lower case
  // and puts it between the head and the tail.
  const char* missingFile;
  std::string failureTail;
  std::string retryBox;
  // Besides being read after the click, this tells the tests which session a case is about: they
  // compare it with raceDone or qualifyingDone to choose the preparation and the sim's script.
  bool (TMainForm::*flag)() const;
};
// Names the case in test listings.
void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.what; }

// Session already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RetryTest : public Session, public ::testing::WithParamInterface<RetryCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(w.Start(), nullptr);
    // A race is refused without a qualifying report, so the race case qualifies first. The script
    // that saves nothing comes last, because Qualify writes a script of its own.
    if (GetParam().flag == &TMainForm::raceDone) Qualify();
    Boxes();
    w.SimScript("exit 0\n");
  }
};

TEST_P(RetryTest, CancelLeavesTheFlagUnset) {
  const RetryCase& c = GetParam();
  // The title is noted rather than assumed: in the race case the view already says "Qualifying
  // results" from the preparation.
  const std::string shownBefore = w.Find<QGroupBox>("GroupBox1")->title().toStdString();
  w.Click(c.button);
  // No answers are queued, so the scripted user closes each box, and for a retry-cancel box that
  // means Cancel. The three boxes are the one before the sim, the launch's own error and the retry
  // question.
  const Lines shown = Boxes();
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(shown[1], c.failureHead + host::ToLower(stintor::test::Dos(w.ws.sim / c.missingFile)) +
                          c.failureTail);
  EXPECT_EQ(shown[2], c.retryBox);
  EXPECT_FALSE((w.program.mainForm.get()->*c.flag)());
  EXPECT_EQ(w.program.mainForm->sessionResult(), LaunchOutcome::Failed);
  EXPECT_EQ(Caption(), shownBefore) << "no report is shown";
}

TEST_P(RetryTest, RetryRunsTheSimAgain) {
  const RetryCase& c = GetParam();
  // Every box takes one answer, even one with only an OK button. The first two go to the start box
  // and the error, so that Retry reaches the question in third place; boxes after that are simply
  // closed.
  w.user->boxAnswers = {BoxAnswer::Ok, BoxAnswer::Ok, BoxAnswer::Retry};
  // The script is swapped while the retry question is open. Any earlier and the first run would
  // succeed and ask nothing; after the answer it would be too late for the second run.
  w.user->onBox = [&](const BoxText& box) {
    if (box.buttons != BoxButtons::RetryCancel) return;
    if (c.flag == &TMainForm::qualifyingDone) {
      w.SimQualifies();
    } else {
      w.SimRaces();
    }
  };
  w.Click(c.button);
  EXPECT_TRUE((w.program.mainForm.get()->*c.flag)());
  EXPECT_EQ(w.program.mainForm->sessionResult(), LaunchOutcome::Done);
}

// The last argument makes the test names from the what strings, so these must be unique and hold
// only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    BothLaunches, RetryTest,
    ::testing::Values(
        RetryCase{"qualifying", "ButtonOption1",
                  "Error ! | error | ok | Saved qualify results (racesave.bin) file was not "
                  "found:\n  '",
                  "tracks/daytona/racesave.bin", "'\nI can't start the race !\n",
                  "Error ! | error | retry-cancel | Qualification session was unsuccessful !\n'"
                  "Press 'Retry' to run  it again.\nPress 'Cancel' to exit from qualification.\n",
                  &TMainForm::qualifyingDone},
        RetryCase{"race", "ButtonOption2",
                  "Error ! | error | ok | Following file (race results) was not found:\n  '",
                  "01race.stn", "'\nI can't generate the standings and statistics !\n",
                  "Warning ! | warning | retry-cancel | Race session was unsuccessful !\n"
                  "You probably exit the race before the end or results file is incorrect.\n"
                  "Press 'Retry' to start again, 'Cancel' to exit the session !\n",
                  &TMainForm::raceDone}),
    [](const ::testing::TestParamInfo<RetryCase>& c) { return std::string(c.param.what); });

// Counts the paints a control gets.
class PaintCounter : public QObject {
 public:
  // The event is only counted and then passed on, so the watched control still paints itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

// While the sim runs the window keeps painting and says that it waits, but
// a click, a key or a close does nothing until the sim has ended.
TEST_F(Session, TheWindowRepaintsAndTakesNoInputWhileTheSimRuns) {
  TMainForm* form = w.Start();
  ASSERT_NE(form, nullptr);
  auto* status = w.Find<QStatusBar>("StatusLine");
  PaintCounter counter;
  status->installEventFilter(&counter);
  // The sleep has to outlast the 300 ms timer below; otherwise the timer would look at the window
  // after the sim had ended.
  w.SimScript(
      "sleep 600\nsave-game daytona racesave.bin 50000\n"
      "write-qual-result 01 speed 180.750\n");
  std::string shown;
  // Stays at -1 if the timer does not fire during the click, and the comparison with the earlier
  // count then fails instead of passing unnoticed.
  int paintsWhileRunning = -1;
  // The timer is set before the click because the click does not return until the sim has ended.
  // It fires inside the launch, which keeps handling events while it waits. The status text has to
  // be copied there, as it is replaced by the time the click returns.
  QTimer::singleShot(300, [&] {
    shown = status->currentMessage().toStdString();
    paintsWhileRunning = counter.paints;
    SaveScreenshot(*form, "stintorw-waiting-for-the-sim");
    auto* race = w.Find<QPushButton>("ButtonOption2");
    const QPointF at = race->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, at, race->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(race, &click);
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(race, &escape);
    form->close();
  });
  const int paintsBefore = counter.paints;
  w.Click("ButtonOption1");

  EXPECT_EQ(shown, SimRunningStatus);
  EXPECT_GT(paintsWhileRunning, paintsBefore);
  EXPECT_TRUE(form->qualifyingDone());
  EXPECT_FALSE(form->raceDone());
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(status->currentMessage().toStdString(), SimRunningStatus);
  // Input works again once the sim has ended.
  w.SimRaces();
  w.Click("ButtonOption2");
  EXPECT_TRUE(form->raceDone());
}

TEST_F(Session, MissingCarsStopEitherLaunch) {
  ASSERT_NE(w.Start(), nullptr);
  // Qualifying gives the race the report it needs, and the restart clears the done flags; without
  // both, the buttons would answer with their order or already-ran messages instead of the missing
  // car. The car is removed after the restart, since a start is what adds cars to that directory.
  Qualify();
  w.Restart();
  Boxes();
  fs::remove(w.ws.cars() / "car3.car");
  SimRecords();
  struct Case {
    const char* button;
    const char* what;
    bool (TMainForm::*flag)() const;
  } cases[] = {
      {"ButtonOption1", "qualifying", &TMainForm::qualifyingDone},
      {"ButtonOption2", "race", &TMainForm::raceDone},
  };
  for (const Case& c : cases) {
    w.Click(c.button);
    EXPECT_EQ(Boxes(), Lines{std::string("Error ! | error | ok | Following cars are missing in "
                                         "the CARS dir:\nCAR3.CAR\nExit the util and make sure "
                                         "ALL those cars in the CARS dir\nWithout them, the util "
                                         "can't determine ") +
                             c.what + " results !!!\n"})
        << c.button;
    // CarsMissing is kept apart from Failed: this one box is all that appears, with no start
    // message before it and no retry question after it.
    EXPECT_EQ(w.program.mainForm->sessionResult(), LaunchOutcome::CarsMissing);
    EXPECT_FALSE((w.program.mainForm.get()->*c.flag)());
  }
  EXPECT_FALSE(SimRan());
}

TEST_F(Session, TheResultsViewTakesThePlaceOfTheSessions) {
  ASSERT_NE(w.Start(), nullptr);
  w.program.mainForm->show();
  const char* const sessionControls[] = {"Option1",       "Option2",       "Option3",
                                         "ButtonOption1", "ButtonOption2", "ButtonOption3"};
  // Checked before the view opens as well as after, so that the later checks cannot pass merely
  // because a control was covered from the start.
  for (const char* name : sessionControls) EXPECT_FALSE(Covered(name)) << name;
  Qualify();
  auto* exit = w.Find<QPushButton>("ButtonOption4");
  auto* close = w.Find<QPushButton>("Button2");
  EXPECT_FALSE(exit->isVisible());
  EXPECT_FALSE(exit->isEnabled());
  EXPECT_TRUE(close->isVisible());
  EXPECT_TRUE(close->isEnabled());
  EXPECT_EQ(w.program.mainForm->focusWidget(), close);
  EXPECT_TRUE(w.Find<QWidget>("ListBox2")->isEnabled());
  for (const char* name : sessionControls) EXPECT_TRUE(Covered(name)) << name;

  w.Click("Button2");
  EXPECT_FALSE(close->isVisible());
  EXPECT_FALSE(close->isEnabled());
  EXPECT_FALSE(w.Find<QWidget>("GroupBox1")->isVisible());
  EXPECT_FALSE(w.Find<QWidget>("GroupBox1")->isEnabled());
  EXPECT_TRUE(exit->isVisible());
  EXPECT_TRUE(exit->isEnabled());
  for (const char* name : sessionControls) EXPECT_FALSE(Covered(name)) << name;
  EXPECT_EQ(w.ListItems().size(), FileLines(w.ws.util / "01qual_r.stn", false).size())
      << "the list keeps its content while closed";
}

// Each view over the same report text: a 300-character line, an empty
// line, and a line after it.
struct ViewCase {
  const char* what;
  bool (TMainForm::*show)();
  const char* reportName;
  const char* caption;
  // A point is 1/72 inch, so the sizes are 9 * 120 / 72 = 15, 7 * 120 / 72 = 11.67, rounded to 12,
  // and 6 * 120 / 72 = 10.
  int pixels;  // 9, 7 and 6 points at 120 pixels per inch
  bool stopsAtEmptyLine;
  const char* box;
};
// Names the case in test listings.
void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.what; }

class ResultsView : public Session, public ::testing::WithParamInterface<ViewCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(w.Start(), nullptr);
    Boxes();
  }
  // Opens the view directly, without running a session, so a test decides what the report holds.
  bool Show() { return (w.program.mainForm.get()->*GetParam().show)(); }
  fs::path Report() const { return w.ws.util / ("01" + std::string(GetParam().reportName)); }
};

TEST_P(ResultsView, ShowsTheReportsLines) {
  const ViewCase& c = GetParam();
  // The letter changes exactly where the view is expected to break a long line. With 249 a's and
  // 51 b's, a break one character off would put a wrong letter into one of the two entries.
  const std::string longLine = std::string(249, 'a') + std::string(51, 'b');
  WriteText(Report(), "heading\n" + longLine + "\n\nafter the empty line\n");
  ASSERT_TRUE(Show());
  Lines expected{"heading", std::string(249, 'a'), std::string(51, 'b')};
  if (!c.stopsAtEmptyLine) expected.insert(expected.end(), {"", "after the empty line"});
  EXPECT_EQ(w.ListItems(), expected);
  EXPECT_EQ(Caption(), c.caption);
  EXPECT_EQ(w.Find<QWidget>("ListBox2")->font().pixelSize(), c.pixels);
  EXPECT_EQ(Boxes(), Lines{c.box});
}

TEST_P(ResultsView, AnEmptyReportGivesAnEmptyListAndTheMessage) {
  // Fills the list first, so that the empty list at the end proves the old lines were cleared. In
  // the qualifying case this is the same file, which is then overwritten with nothing.
  WriteText(w.ws.util / "01qual_r.stn", "an earlier report\n");
  ASSERT_TRUE(w.program.mainForm->ShowQualifyingResults());
  Boxes();
  WriteText(Report(), "");
  ASSERT_TRUE(Show());
  EXPECT_EQ(w.ListItems(), Lines{});
  EXPECT_EQ(Boxes(), Lines{GetParam().box});
}

TEST_P(ResultsView, AMissingReportLeavesTheViewAsItWas) {
  fs::remove(Report());
  EXPECT_FALSE(Show());
  EXPECT_EQ(Boxes(),
            Lines{"Error ! | error | ok | The following report could not be opened:\n  '01" +
                  std::string(GetParam().reportName) +
                  "'\nCheck the util directory and run the session again !"});
  EXPECT_FALSE(w.Find<QWidget>("GroupBox1")->isVisible());
  EXPECT_TRUE(w.Find<QWidget>("ButtonOption4")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    EachReport, ResultsView,
    ::testing::Values(ViewCase{"qualifying", &TMainForm::ShowQualifyingResults, "qual_r.stn",
                               "Qualifying results", 15, false,
                               "Information ! | information | ok | Qualify results were stored to\n"
                               "  '01qual_r.stn'\nfile in Stintor directory !"},
                      ViewCase{"race", &TMainForm::ShowRaceResults, "race.stn", "Race results", 12,
                               true,
                               "Information ! | information | ok | Race results were stored to\n"
                               "  '01race.stn'\nfile in Stintor directory !"},
                      ViewCase{"standings", &TMainForm::ShowStandings, "stand.stn", "Race results",
                               10, false,
                               "Information ! | information | ok | Standings were stored to \n"
                               "  '01stand.stn'\nfile in Stintor directory !"}),
    [](const ::testing::TestParamInfo<ViewCase>& c) { return std::string(c.param.what); });

// The two builds side by side: settings file, save file and slot base.
struct BuildCase {
  const char* what;
  const WindowBuild* build;
  // The build that is not under test. Its file names are used to plant files that the tested build
  // must ignore.
  const BuildConfig* other;
  // Byte offset in the save file of the first grid time; the entries follow 4 bytes apart, so base
  // 314 gives 314, 318 and 322, and base 36 gives 36, 40 and 44.
  std::size_t slotBase;
};
// Names the case in test listings.
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.what; }

class TwoBuilds : public ::testing::TestWithParam<BuildCase> {};

TEST_P(TwoBuilds, TheGridGoesIntoThisBuildsSaveFile) {
  Weekend w(*GetParam().build);
  w.WriteSettings();
  ASSERT_NE(w.Start(), nullptr);
  w.SimQualifies();
  w.Click("ButtonOption1");
  ASSERT_TRUE(w.program.mainForm->qualifyingDone())
      << ::testing::PrintToString(Describe(w.user->boxes));
  const auto save = ReadBytes(w.ws.tracks() / "daytona" / std::string(w.config.qualSaveFileName));
  // The grid times of the report, in entry order, as the low 16 bits.
  const std::uint16_t expected[] = {47619, 49793, 50418};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = GetParam().slotBase + 4 * i;
    // The low byte comes first: 47619 is 0xBA03, stored as 0x03 and then 0xBA. The shift binds
    // tighter than the or, so no parentheses are needed.
    EXPECT_EQ(save.at(at) | save.at(at + 1) << 8, expected[i]) << "entry " << i;
  }
}

TEST_P(TwoBuilds, TheOtherBuildsSaveFileIsNotSeen) {
  Weekend w(*GetParam().build);
  w.WriteSettings();
  ASSERT_NE(w.Start(), nullptr);
  w.user->boxes.clear();
  // The sim saves properly, but under the other build's file name. The launch must then fail just
  // as if nothing had been saved, and name its own file in the second box.
  w.SimScript("save-game daytona " + std::string(GetParam().other->qualSaveFileName) +
              " 50000\nwrite-qual-result 01 speed 180.750\n");
  w.Click("ButtonOption1");
  ASSERT_GE(w.user->boxes.size(), 2U);
  EXPECT_EQ(w.user->boxes[1].text,
            "Saved qualify results (" + std::string(w.config.qualSaveFileName) +
                ") file was not found:\n  '" +
                host::ToLower(stintor::test::Dos(w.ws.tracks() / "daytona" /
                                                 std::string(w.config.qualSaveFileName))) +
                "'\nI can't start the race !\n");
  EXPECT_FALSE(w.program.mainForm->qualifyingDone());
}

TEST_P(TwoBuilds, TheOtherBuildsSettingsFileIsNotSeen) {
  Weekend w(*GetParam().build);
  // The other build is at race 2 of its season.
  w.ws.WriteSettings(std::string(GetParam().other->settingsFileName), 2, w.ws.StartFileDos());
  // Queued before Start, because a start that finds no settings of its own asks for the start file
  // at once. Had it read the other build's file, no dialog would appear and the title would say
  // race 02.
  w.user->openDialogAnswers = {(w.ws.sim / "NASCAR.EXE").string()};
  ASSERT_NE(w.Start(), nullptr);
  ASSERT_EQ(w.user->openDialogs.size(), 1U) << "asks for the start file anew";
  EXPECT_EQ(w.user->openDialogs[0].title, "Please select your nascar99 starting file (exe) ");
  EXPECT_EQ(w.user->openDialogs[0].filter, "Executables (EXE)|*.exe|Batch files (BAT)|*.bat");
  EXPECT_EQ(w.Find<QLabel>("Title1")->text().toStdString(), "Welcome to Race no 01");
  const auto settings = ReadBytes(w.ws.util / std::string(w.config.settingsFileName));
  // The start file's path begins at byte 3 and runs to the end of the file, so the whole remainder
  // is compared.
  const std::string stored(settings.begin() + 3, settings.end());
  EXPECT_EQ(stored, host::ToLower(stintor::test::Dos(w.ws.sim / "NASCAR.EXE")))
      << "the dialog's host path is kept in DOS form";
}

INSTANTIATE_TEST_SUITE_P(
    Builds, TwoBuilds,
    ::testing::Values(BuildCase{"stintorw", &StintorwWindowBuild, &StintorbConfig, 314},
                      BuildCase{"stintorb", &StintorbWindowBuild, &StintorwConfig, 36}),
    [](const ::testing::TestParamInfo<BuildCase>& c) { return std::string(c.param.what); });

}  // namespace
}  // namespace stintor::win::test
