#include <gtest/gtest.h>

#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/win/unattended_buttons.h"
#include "tests/win_weekend.h"
#include "win/win_messages.h"

namespace stintor::win::test {
namespace {

using stintor::test::ReadText;

bool AnyWindowShown() {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) return true;
  }
  return false;
}

// Ways a start can fail, each made in a fresh weekend.
struct FailedStart {
  const char* what;
  void (*arrange)(Weekend&);
  const char* logStart;  // how the unattended program's log begins
  int boxes;             // and how many boxes and dialogs it holds
};
// Names the case in test listings.
void PrintTo(const FailedStart& c, std::ostream* out) { *out << c.what; }

const FailedStart failedStarts[] = {
    {"race folder install",
     [](Weekend& w) {
       w.WriteSettings();
       fs::remove(w.ws.RaceFolder(1) / "stintor.lst");
     },
     "box|Error !|error|ok|The following file was not found:\\n  'z:\\\\", 1},
    {"first start cancelled", [](Weekend&) {},
     "open-dialog|Please select your nascar99 starting file (exe) |Executables (EXE)|*.exe|Batch "
     "files (BAT)|*.bat\nbox|Error !|error|retry-cancel|' ' file \\nwas not found in your system "
     "!\n",
     2},
    {"calendar missing",
     [](Weekend& w) {
       w.WriteSettings();
       fs::remove(w.ws.util / "stintor.cal");
     },
     "box|Error !|error|ok|'stintor.cal' file was not found in the util directory !\\nThis is key "
     "file for this util, which won't work without it !!!\\nExit, then copy this file to util "
     "directory and start again !\n",
     1},
    {"season over", [](Weekend& w) { w.WriteSettings(3); },
     "box|Warning !|warning|ok|Your season is over !!!\\nPress any key, delete 'stinta.ini' file "
     "and start new season !\\n\n",
     1},
};

class StartFailure : public ::testing::TestWithParam<FailedStart> {};

TEST_P(StartFailure, NoWindowIsShown) {
  Weekend w;
  GetParam().arrange(w);
  EXPECT_EQ(w.Start(), nullptr);
  EXPECT_FALSE(AnyWindowShown());
  EXPECT_EQ(RunMessageLoop(StintorwWindowBuild), 1);
  EXPECT_FALSE(AnyWindowShown());
}

// Runs the real stintorw in the weekend's utility folder, unattended: its
// boxes go to the log and are closed. Ends with exit code 1, as a failed
// start does.
void RunUnattendedFailedStart(const Weekend& w, const fs::path& log, QProcess& program) {
  program.setWorkingDirectory(QString::fromStdString(w.ws.util.string()));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert(UnattendedLogVariable, QString::fromStdString(log.string()));
  program.setProcessEnvironment(environment);
  program.start(STINTORW_PROGRAM, {});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
}

TEST_P(StartFailure, TheProgramEndsWithExitCodeOne) {
  Weekend w;
  GetParam().arrange(w);
  const fs::path log = w.dir.path() / "boxes.log";
  QProcess program;
  RunUnattendedFailedStart(w, log, program);
  // One box, one line, its line breaks escaped.
  const std::string logged = ReadText(log);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), GetParam().boxes) << logged;
  EXPECT_EQ(logged.substr(0, std::strlen(GetParam().logStart)), GetParam().logStart);
}

INSTANTIATE_TEST_SUITE_P(EachFailure, StartFailure, ::testing::ValuesIn(failedStarts),
                         [](const ::testing::TestParamInfo<FailedStart>& c) {
                           std::string name = c.param.what;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

// A first start whose box log cannot be written: the program says so,
// naming the file, with the entry it could not record.
TEST(UnattendedLog, ALogThatCannotBeWrittenIsSaid) {
  struct Case {
    const char* what;
    fs::path (*log)(const fs::path& dir);
  } cases[] = {
      {"a folder", [](const fs::path& dir) { return dir; }},
      {"in a missing folder", [](const fs::path& dir) { return dir / "missing" / "boxes.log"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Weekend w;
    const fs::path log = c.log(w.dir.path());
    QProcess program;
    RunUnattendedFailedStart(w, log, program);
    const std::string said = program.readAllStandardError().toStdString();
    EXPECT_NE(said.find("STINTOR_BOXES: cannot write '" + log.string() + "' ("), std::string::npos)
        << said;
    EXPECT_NE(said.find("not recorded: open-dialog|Please select your nascar99 starting file"),
              std::string::npos)
        << said;
  }
}

TEST(ProgramStart, TheStepsInOrder) {
  Weekend w;
  w.WriteSettings();
  // The race folder is installed once the window is built, before it shows.
  std::vector<std::string> order;
  w.user->onBox = [&](const BoxText& box) {
    order.push_back(box.caption + (AnyWindowShown() ? " with the window" : " before the window"));
  };
  TMainForm* form = w.Start();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(order, std::vector<std::string>{"Information ! before the window"});
  EXPECT_TRUE(form->isVisible());
  ASSERT_NE(w.program.aboutBox, nullptr);
  EXPECT_FALSE(w.program.aboutBox->isVisible());
}

// The demo season of the generator with the stand-in sim playing by itself:
// what a newcomer sees on the first weekend.
TEST(DemoSeason, AWeekendOnTheDemo) {
  App();
  stintor::test::TempDir dir;
  const fs::path demo = dir.path() / "demo";
  QProcess generator;
  generator.start(STINTOR_DEMO_PROGRAM, {QString::fromStdString(demo.string())});
  ASSERT_TRUE(generator.waitForFinished(30000));
  ASSERT_EQ(generator.exitCode(), 0);
  fs::current_path(demo / "util");
  ScriptedUser user;
  Program program;
  ASSERT_TRUE(StartProgram(StintorwWindowBuild, program));
  TMainForm& form = *program.mainForm;
  SaveScreenshot(form, "stintorw-demo-main-window");
  struct Step {
    const char* button;
    bool (TMainForm::*flag)() const;
    const char* caption;
    const char* screenshot;
  } steps[] = {
      {"ButtonOption1", &TMainForm::qualifyingDone, "Qualifying results", "qualifying"},
      {"ButtonOption2", &TMainForm::raceDone, "Race results", "race"},
      {"ButtonOption3", &TMainForm::standingsDone, "Race results", "standings"},
  };
  for (const Step& step : steps) {
    form.findChild<QPushButton*>(step.button)->click();
    EXPECT_TRUE((form.*step.flag)())
        << step.button << ": " << ::testing::PrintToString(Describe(user.boxes));
    EXPECT_EQ(form.findChild<QGroupBox*>("GroupBox1")->title().toStdString(), step.caption);
    EXPECT_GT(form.findChild<QListWidget*>("ListBox2")->count(), 3);
    SaveScreenshot(form, std::string("stintorw-demo-") + step.screenshot);
  }
  EXPECT_EQ(user.boxes.back().caption, "Info !");
  program = {};
}

// Without a display to open the window on, the real program says so on
// standard error and ends with exit code 1 before it touches the season,
// instead of Qt's abort: with no display named, and with a platform chosen
// that cannot start.
TEST(ProgramStart, WithoutADisplayItSaysSoAndEndsWithExitCodeOne) {
  const struct {
    const char* what;
    const char* platform;  // QT_QPA_PLATFORM, or nothing
    const char* program;
    const WindowBuild& build;
    std::string said;
  } cases[] = {
      {"no display", nullptr, STINTORW_PROGRAM, StintorwWindowBuild, NoDisplayText(StintorwConfig)},
      {"no display, the second build", nullptr, STINTORB_PROGRAM, StintorbWindowBuild,
       NoDisplayText(StintorbConfig)},
      {"a platform that cannot start", "xcb", STINTORW_PROGRAM, StintorwWindowBuild,
       DisplayUnreachableText(StintorwConfig)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Weekend w(c.build);
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(w.ws.util.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(name);
    }
    if (c.platform != nullptr) environment.insert("QT_QPA_PLATFORM", c.platform);
    program.setProcessEnvironment(environment);
    program.start(c.program, {"--help"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const std::string said = program.readAllStandardError().toStdString();
    EXPECT_NE(said.find(c.said + "\n"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(w.ws.util / c.build.engine.settingsFileName)) << "nothing was asked";
  }
}

TEST(ProgramStart, ClosingTheMainWindowEndsWithExitCodeZero) {
  Weekend w;
  w.WriteSettings();
  // Runs once the message loop is going.
  QTimer::singleShot(0, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() == "MainForm") window->close();
    }
  });
  EXPECT_EQ(RunMessageLoop(StintorwWindowBuild), 0);
  EXPECT_FALSE(AnyWindowShown());
}

// The real stintorw with its buttons pressed unattended: each named button
// in turn, each after the one before has done all it does, then the window
// closes. A name that is no button shown and enabled ends the presses there.
TEST(UnattendedButtons, TheNamedButtonsArePressedInTurnThenTheWindowCloses) {
  const struct {
    const char* what;
    const char* buttons;
    std::vector<std::string> pressed;  // the log's press entries
    bool qualified;                    // the qualifying report is made
    const char* said;                  // on standard error, empty: nothing
  } cases[] = {
      {"a qualifying and its report closed",
       "Qualification session,OK",
       {"press|Qualification session", "press|OK"},
       true,
       ""},
      {"the window's exit first",
       "Exit Stintor,Qualification session",
       {"press|Exit Stintor"},
       false,
       ""},
      {"no report to close",
       "OK,Qualification session",
       {},
       false,
       "STINTOR_BUTTONS: no button 'OK' to press; the window is closed\n"},
      {"the underlined letter's marker is no part of the name",
       "&Qualification session",
       {},
       false,
       "STINTOR_BUTTONS: no button '&Qualification session' to press; the window is "
       "closed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Weekend w;
    w.WriteSettings();
    w.SimQualifies();
    const fs::path log = w.dir.path() / "boxes.log";
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(w.ws.util.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert(UnattendedLogVariable, QString::fromStdString(log.string()));
    environment.insert(UnattendedButtonsVariable, c.buttons);
    program.setProcessEnvironment(environment);
    program.start(STINTORW_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    std::vector<std::string> pressed;
    std::istringstream lines(ReadText(log));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("press|")) pressed.push_back(line);
    }
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(fs::exists(w.ws.util / "01qual_r.stn"), c.qualified);
    const std::string said = program.readAllStandardError().toStdString();
    if (*c.said == '\0') {
      EXPECT_EQ(said.find("STINTOR_BUTTONS"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// The real stintorw plays the Windows sim: its page reads the season's
// texts in code page 1252, as the export does by default.
TEST(UnattendedButtons, AWeekendsPageReadsTheTextsInTheWindowsSimsCodePage) {
  Weekend w;
  w.WriteSettings();
  // Both sessions' files at every run of the sim.
  w.SimScript(
      "save-game daytona racesave.bin 50000\nwrite-qual-result 01 speed 180.750\n"
      "run-race 01 daytona 20\n");
  stintor::test::RaceLine second;
  second.eventName = "Rockingham \x80 200";
  second.trackName = "rock";
  w.ws.WriteCalendar({{}, second});
  QProcess program;
  program.setWorkingDirectory(QString::fromStdString(w.ws.util.string()));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert(UnattendedLogVariable,
                     QString::fromStdString((w.dir.path() / "boxes.log").string()));
  environment.insert(UnattendedButtonsVariable,
                     "Qualification session,OK,Race session,OK,Standings,OK");
  program.setProcessEnvironment(environment);
  program.start(STINTORW_PROGRAM, {});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_NE(ReadText(w.ws.util / "season.html").find("Rockingham \xe2\x82\xac 200"),
            std::string::npos)
      << ReadText(w.dir.path() / "boxes.log");
}

}  // namespace
}  // namespace stintor::win::test
