// The main window's behaviour and form data without a toolkit: the window
// model's decisions as tables, and the model driven through a recording
// view on a small workspace.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "platform/host/dos_path.h"
#include "test_support.h"
#include "win/form_data.h"
#include "win/window_build.h"
#include "win/window_model.h"

namespace stintor::win {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Turns a role into the name its control has in the form table, for instance ResultsOkButton into
// "Button2". The expected call lists further down are written with these names, so renaming a
// control in the table changes them too.
std::string NameOf(Role role) { return ControlWith(role).name; }

// A second toolkit builds a window in its table's order: each control's
// parent exists before it, each name is there once, and each name the model
// uses is one control. The names and roles it meets are added to the sets.
void CheckControls(std::span<const FormControl> controls, const WindowBuild& build,
                   std::set<std::string>& names, std::set<Role>& roles) {
  // Starts from the names the caller has put in, which must include the window or dialog itself,
  // or the first controls would have no valid parent. After that only panels and group boxes are
  // added, so a label or button named as a parent fails even if it was built earlier.
  std::set<std::string> containers(names);
  for (const FormControl& listed : controls) {
    // The checks run on the control as this build shows it, not as the table lists it, so a width
    // or text that a build replaces is checked as well.
    const FormControl control = AsBuilt(listed, build);
    SCOPED_TRACE(control.name);
    // Looked up before the control's own name is added, so a control that names itself or a later
    // one as its parent fails here.
    EXPECT_TRUE(containers.count(control.parent)) << "parent " << control.parent;
    // insert reports false for a name that is already in the set. The set belongs to the caller,
    // so a clash with the window's name is found too.
    EXPECT_TRUE(names.insert(control.name).second) << "a second control of this name";
    if (control.kind == ControlKind::Panel || control.kind == ControlKind::GroupBox) {
      containers.insert(control.name);
    }
    // Role::None marks a control the model does not address. Many controls may have it, so it is
    // kept out of the set.
    if (control.role != Role::None) {
      EXPECT_TRUE(roles.insert(control.role).second) << "a second control of this role";
    }
    const bool clickable =
        control.kind == ControlKind::Button || control.kind == ControlKind::SpeedButton;
    // This and the next two checks go one way: a label with a command fails, but a button without
    // one passes.
    EXPECT_TRUE(clickable || control.command == Command::None) << "a command nothing clicks";
    EXPECT_TRUE(clickable || !control.isDefault) << "a default that is no button";
    EXPECT_TRUE(control.kind == ControlKind::Label || !control.fitText)
        << "fits the text of no label";
    // An equality of two conditions checks both directions: a memo without lines fails, and so
    // does another kind of control that has lines. The item height of list boxes is held to the
    // same rule.
    EXPECT_EQ(control.kind == ControlKind::Memo, !control.lines.empty());
    EXPECT_EQ(control.kind == ControlKind::ListBox, control.itemHeight > 0);
    EXPECT_GT(control.rect.width, 0);
    EXPECT_GT(control.rect.height, 0);
  }
}

TEST(FormData, EveryControlFollowsItsParentAndEachRoleIsOneControl) {
  const FormData& form = MainFormData();
  // The client area's name goes in first, as the parent of the outermost controls.
  std::set<std::string> names{form.clientName};
  std::set<Role> roles;
  CheckControls(form.controls, StintorwWindowBuild, names, roles);
  // These are the roles the model needs a control for. The lookup has to return a control that
  // really has the role, so an answer with some other control would show up here.
  for (Role role : {Role::RaceTitle, Role::EventTitle, Role::TrackTitle, Role::ExitButton,
                    Role::ResultsOkButton, Role::ResultsBox, Role::ResultsList, Role::StatusLine}) {
    EXPECT_TRUE(roles.count(role)) << static_cast<int>(role);
    EXPECT_EQ(ControlWith(role).role, role);
  }
  // Menu items go into the same set after the controls, so an item may not share a name with a
  // control either. Unlike a button, an item without a command is an error here.
  for (const FormMenu& menu : form.menus) {
    for (const FormMenuItem& item : menu.items) {
      EXPECT_TRUE(names.insert(item.name).second) << item.name;
      EXPECT_NE(item.command, Command::None) << item.name;
    }
  }
}

// The about box is drawn from its table as the main window is; its version
// label is each build's, and its one default button closes it.
TEST(FormData, TheAboutBoxsControlsAndEachBuildsVersion) {
  const DialogData& dialog = AboutBoxData();
  for (const WindowBuild* build : {&StintorwWindowBuild, &StintorbWindowBuild}) {
    SCOPED_TRACE(build->engine.programName);
    // Both sets are made anew for each build. Kept across the loop, they would report every
    // control of the second build as a duplicate.
    std::set<std::string> names{dialog.name};
    std::set<Role> roles;
    CheckControls(dialog.controls, *build, names, roles);
    EXPECT_TRUE(roles.empty()) << "the window model names none of them";
    // The names are collected and compared as whole lists after the loop, which checks in one step
    // that there is exactly one such control and that it is the right one.
    std::vector<std::string> versions;
    std::vector<std::string> defaults;
    for (const FormControl& listed : dialog.controls) {
      const FormControl control = AsBuilt(listed, *build);
      // Only the version label may differ between the builds, in its text and its width. For the
      // other controls the result of AsBuilt is compared with the table's own entry.
      if (control.buildVersion) {
        versions.push_back(control.name);
        EXPECT_STREQ(control.text, build->versionText);
        EXPECT_EQ(control.rect.width, build->aboutVersionWidth);
      } else {
        EXPECT_EQ(control.rect.width, listed.rect.width) << control.name;
        EXPECT_STREQ(control.text, listed.text) << control.name;
      }
      if (control.isDefault) {
        defaults.push_back(control.name);
        EXPECT_EQ(control.command, Command::CloseAbout);
      }
    }
    EXPECT_EQ(versions, std::vector<std::string>{"Version"});
    EXPECT_EQ(defaults, std::vector<std::string>{"OKButton"});
  }
  // Every control of the main window is as its table has it.
  for (const FormControl& control : MainFormData().controls) {
    EXPECT_FALSE(control.buildVersion) << control.name;
  }
}

// The table can be read as the path of one press. For qualifying, Refusal::None leads to
// RunSession, then SessionOutcome::Done to ShowResults, and ResultsShown{true} to the success box
// with ran set. The standings set ran one step earlier, at Done, so they count as made even if
// their results cannot be shown.
TEST(WindowModelDecisions, WhatASessionButtonDoesAfterEachStep) {
  using S = WeekendSession;
  using M = WindowMessage;
  // Fields that are not named keep their defaults, so this reaction shows no box and does not mark
  // the session as run. The rows below rely on the same rule and name just what differs.
  const PressReaction runs{.next = PressNext::RunSession};
  // A reaction with defaults throughout: the press is over, without a box from the window.
  const PressReaction ends{};
  struct Case {
    S session;
    // Holds one of three kinds of event: a refusal before the session, the session's outcome, or
    // whether its results could be shown. The trace below prints which kind it is by its index,
    // not the value inside.
    PressEvent event;
    PressReaction reaction;
  } cases[] = {
      // The weekend's refusals.
      {S::Qualifying, Refusal::None, runs},
      {S::Race, Refusal::None, runs},
      {S::Standings, Refusal::None, runs},
      {S::Qualifying, Refusal::AlreadyRan, {.box = M::QualifyingAlreadyRan}},
      {S::Race, Refusal::AlreadyRan, {.box = M::RaceAlreadyRan}},
      {S::Standings, Refusal::AlreadyRan, {.box = M::StandingsAlreadyMade}},
      {S::Race, Refusal::QualifyingFirst, {.box = M::QualifyingNotCompleted}},
      // The sessions' outcomes: the sim sessions show their results first,
      // the standings count as made before theirs show.
      {S::Qualifying, SessionOutcome::Done, {.next = PressNext::ShowResults}},
      {S::Race, SessionOutcome::Done, {.next = PressNext::ShowResults}},
      {S::Standings, SessionOutcome::Done, {.ran = true, .next = PressNext::ShowResults}},
      {S::Qualifying,
       SessionOutcome::CarsMissing,
       {.box = M::QualifyingCarsMissing, .value = BoxValue::MissingCars}},
      {S::Race,
       SessionOutcome::CarsMissing,
       {.box = M::RaceCarsMissing, .value = BoxValue::MissingCars}},
      {S::Standings, SessionOutcome::NoRaceResult, {.box = M::StandingsNeedRace}},
      // Said by the engine already.
      {S::Qualifying, SessionOutcome::RetryWanted, ends},
      {S::Race, SessionOutcome::Failed, ends},
      {S::Race, SessionOutcome::NoRaceResult, ends},
      {S::Standings, SessionOutcome::TableNotReplaced, ends},
      {S::Standings, SessionOutcome::Failed, ends},
      // The results view.
      {S::Qualifying, ResultsShown{true}, {.box = M::QualifyingSucceeded, .ran = true}},
      {S::Race, ResultsShown{true}, {.box = M::RaceSucceeded, .ran = true}},
      {S::Standings, ResultsShown{true}, {.box = M::StandingsMade, .value = BoxValue::ReportName}},
      {S::Qualifying, ResultsShown{false}, ends},
      {S::Standings, ResultsShown{false}, ends},
  };
  for (const Case& c : cases) {
    const PressReaction got = React(c.session, c.event);
    SCOPED_TRACE("session " + std::to_string(static_cast<int>(c.session)) + ", event " +
                 std::to_string(c.event.index()));
    EXPECT_EQ(got.box, c.reaction.box);
    EXPECT_EQ(got.value, c.reaction.value);
    EXPECT_EQ(got.ran, c.reaction.ran);
    EXPECT_EQ(got.next, c.reaction.next);
  }
}

TEST(WindowModelDecisions, TheResultsViewTakesTheExitButtonsPlace) {
  // The beginning and the end come from two separate calls, so ResultsViewControls has to hand out
  // the same lasting table each time; a fresh container per call would make this range invalid.
  // The copies give vectors that can be compared with ==.
  const std::vector<ControlState> open(ResultsViewControls(true).begin(),
                                       ResultsViewControls(true).end());
  const std::vector<ControlState> closed(ResultsViewControls(false).begin(),
                                         ResultsViewControls(false).end());
  // The order counts as well as the states: the exit button goes before the results controls
  // appear, and on closing it comes back last.
  EXPECT_EQ(open, (std::vector<ControlState>{{Role::ExitButton, false, false},
                                             {Role::ResultsOkButton, true, true},
                                             {Role::ResultsBox, true, true},
                                             {Role::ResultsList, true, true}}));
  // The list keeps its state and lines inside the hidden box.
  EXPECT_EQ(closed, (std::vector<ControlState>{{Role::ResultsOkButton, false, false},
                                               {Role::ResultsBox, false, false},
                                               {Role::ExitButton, true, true}}));
  // At the start the window is as after a close.
  for (const ControlState& state : closed) {
    EXPECT_EQ(ControlWith(state.control).shown, state.shown) << NameOf(state.control);
    EXPECT_EQ(ControlWith(state.control).enabled, state.enabled) << NameOf(state.control);
  }
}

TEST(WindowModelDecisions, EachSessionsReportView) {
  struct Case {
    WeekendSession session;
    SeasonFile report;
    const char* caption;
    // The view stores its font size in points, and the check is made after the conversion to
    // pixels, which is the size the form is given.
    int pixels;
    // True for the race alone: its view ends at the first empty line of the report, while the
    // other two show what follows.
    bool stopsAtEmptyLine;
    WindowMessage stored;
  } cases[] = {
      {WeekendSession::Qualifying, SeasonFile::QualifyingReport, "Qualifying results", 15, false,
       WindowMessage::QualifyingStored},
      {WeekendSession::Race, SeasonFile::StoredRaceResult, "Race results", 12, true,
       WindowMessage::RaceStored},
      {WeekendSession::Standings, SeasonFile::StandingsReport, "Race results", 10, false,
       WindowMessage::StandingsStored},
  };
  for (const Case& c : cases) {
    const ReportView& view = ReportViewOf(c.session);
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(view.report, c.report);
    EXPECT_STREQ(view.caption, c.caption);
    EXPECT_EQ(PixelsForPoints(view.fontPoints), c.pixels);
    EXPECT_EQ(view.stopsAtEmptyLine, c.stopsAtEmptyLine);
    EXPECT_EQ(view.stored, c.stored);
  }
}

// What the model asked of its view, one line a call.
class RecordingView : public FormView {
 public:
  // Records the text without caption, icon or buttons, which is enough to tell the boxes apart
  // here.
  void ShowBox(const BoxText& box) override { calls.push_back("box " + box.text); }
  void SetText(Role control, const std::string& text) override {
    calls.push_back("text " + NameOf(control) + " " + text);
  }
  void SetState(const ControlState& state) override {
    calls.push_back(std::string(state.shown ? "show " : "hide ") + NameOf(state.control) +
                    (state.enabled ? " enabled" : " disabled"));
  }
  // Puts the caption and font size into the call list and keeps the report's lines apart, so that
  // the expected lists stay short.
  void ShowResults(const ResultsText& results) override {
    calls.push_back("results " + results.caption + " " + std::to_string(results.fontPixels));
    lines = results.lines;
  }
  void Focus(Role control) override { calls.push_back("focus " + NameOf(control)); }
  void OpenPage(const std::string& hostPath) override { calls.push_back("open " + hostPath); }
  void ShowAbout() override { calls.push_back("about"); }
  void CloseWindow() override { calls.push_back("close"); }

  // The calls since the last look.
  Lines Calls() { return std::exchange(calls, {}); }

  // Calls() hands this list over and leaves it empty, so a test that looks once before its action
  // sees just what the action caused.
  Lines calls;
  // The lines of the latest results view. Calls() does not clear them; the next ShowResults
  // replaces them.
  Lines lines;
};

// Builds the entry that ShowBox would record for this message. The wording comes from
// WindowMessageBox itself, so these tests check which box is shown and with which value, not how
// it is phrased.
std::string Box(WindowMessage id, const std::string& value = {}) {
  return "box " + WindowMessageBox(id, value).text;
}

// Sets up a small season on disk and a started model for each test. A test has to check started
// first, as the constructor cannot stop it.
class WindowModelTest : public ::testing::Test {
 protected:
  WindowModelTest() : ws(dir.path()) {
    ws.WriteSim();
    ws.WriteTrack("daytona");
    ws.WriteRaceFolder(1, {});
    test::RaceLine second;
    second.eventName = "Rockingham 200";
    second.trackName = "rock";
    ws.WriteCalendar({{}, second});
    ws.WriteSettings(std::string(StintorwConfig.settingsFileName), 1, ws.StartFileDos());
    // The tests put their reports into this directory and the model finds them by bare name, so
    // the change has to come before Start. It applies to the whole process, not just to this
    // fixture.
    fs::current_path(ws.util);
    started = model.Start();
    // ASSERT cannot be used in a constructor, so a failed start is noted here with the engine's
    // events and kept in started for the test to act on.
    EXPECT_TRUE(started) << ::testing::PrintToString(ui.events);
  }

  test::TempDir dir;
  test::Workspace ws;
  test::RecordingUi ui;
  RecordingView view;
  // Declared after ui and view because it is built from them: members are made in this order and
  // destroyed in reverse.
  WindowModel model{StintorwConfig, ui, view};
  bool started = false;
};

TEST_F(WindowModelTest, TheStartShowsTheRaceInTheTitles) {
  ASSERT_TRUE(started);
  EXPECT_TRUE(model.StartedUp());
  EXPECT_EQ(view.Calls(),
            (Lines{"text Title1 Welcome to Race no 01", "text Title2 Event name: Daytona 300",
                   "text Title3 Track name: daytona"}));
}

TEST_F(WindowModelTest, EachResultsViewShowsItsReportThenClosesAgain) {
  ASSERT_TRUE(started);
  struct Case {
    WeekendSession session;
    const char* file;
    // The entry expected from ShowResults, caption and pixels together. The standings have the
    // caption of the race results and differ by their size of 10.
    const char* results;
    bool stopsAtEmptyLine;
    WindowMessage stored;
  } cases[] = {
      {WeekendSession::Qualifying, "01qual_r.stn", "results Qualifying results 15", false,
       WindowMessage::QualifyingStored},
      {WeekendSession::Race, "01race.stn", "results Race results 12", true,
       WindowMessage::RaceStored},
      {WeekendSession::Standings, "01stand.stn", "results Race results 10", false,
       WindowMessage::StandingsStored},
  };
  // 300 characters, with the change of letter at the point where the view has to break the line:
  // 249 go on the first line and the other 51 on the next.
  const std::string longLine = std::string(249, 'a') + std::string(51, 'b');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Drops the calls of the start, or those of the round before, ahead of the new report.
    view.Calls();
    test::WriteText(ws.util / c.file, "heading\r\n" + longLine + "\r\n\r\nafter\r\n");
    ASSERT_TRUE(model.ShowResults(c.session));
    // The controls change first, then the text is filled in and the Ok button gets the focus. The
    // box about the stored file comes last, when the results are already in the window.
    EXPECT_EQ(view.Calls(), (Lines{"hide ButtonOption4 disabled", "show Button2 enabled",
                                   "show GroupBox1 enabled", "show ListBox2 enabled", c.results,
                                   "focus Button2", Box(c.stored, c.file)}));
    Lines expected{"heading", std::string(249, 'a'), std::string(51, 'b')};
    // The empty line and "after" are expected where the view does not stop at an empty line. The
    // file's last line end adds no further line.
    if (!c.stopsAtEmptyLine) expected.insert(expected.end(), {"", "after"});
    EXPECT_EQ(view.lines, expected);

    model.Do(Command::CloseResults);
    EXPECT_EQ(view.Calls(), (Lines{"hide Button2 disabled", "hide GroupBox1 disabled",
                                   "show ButtonOption4 enabled"}));
  }
  EXPECT_FALSE(model.HasRun(WeekendSession::Qualifying)) << "a view alone runs no session";
}

TEST_F(WindowModelTest, TheRaceResultsViewShowsNoControlCharacter) {
  ASSERT_TRUE(started);
  // The stored heading's own line ends (a line feed, then a line feed and a
  // carriage return) before the sim's DOS lines.
  test::WriteText(ws.util / "01race.stn",
                  "          Race results:\n"
                  "               Race No 01 at 'Daytona 300' ('daytona' track)\n\r"
                  "Stand-in sim race results\r\n"
                  "1  2    51   Robin\tAshdale\r\n");
  ASSERT_TRUE(model.ShowResults(WeekendSession::Race));
  EXPECT_EQ(view.lines, (Lines{"          Race results:",
                               "               Race No 01 at 'Daytona 300' ('daytona' track)",
                               "Stand-in sim race results", "1  2    51   Robin      Ashdale"}));
}

TEST_F(WindowModelTest, AReportThatCannotBeOpenedLeavesTheViewAsItWas) {
  ASSERT_TRUE(started);
  view.Calls();
  // No report has been written in this test, so opening it fails. The one call expected is the
  // box: no control may be hidden or shown before the file is known to be readable.
  EXPECT_FALSE(model.ShowResults(WeekendSession::Race));
  EXPECT_EQ(view.Calls(), Lines{Box(WindowMessage::ReportUnreadable, "01race.stn")});
}

TEST_F(WindowModelTest, ARefusedSessionShowsOnlyItsBox) {
  ASSERT_TRUE(started);
  view.Calls();
  // Qualifying has not run, so the model refuses the race by itself. The empty notices show that
  // the refusal came before the engine.
  model.Do(Command::Race);
  EXPECT_EQ(view.Calls(), Lines{Box(WindowMessage::QualifyingNotCompleted)});
  EXPECT_TRUE(ui.notices.empty()) << "the engine was not asked";
  EXPECT_FALSE(model.HasRun(WeekendSession::Race));
}

TEST_F(WindowModelTest, StandingsWithoutARaceResultCanBeMadeLater) {
  ASSERT_TRUE(started);
  view.Calls();
  model.Do(Command::Standings);
  EXPECT_EQ(view.Calls(), Lines{Box(WindowMessage::StandingsNeedRace)});
  // If this attempt counted as run, the next press would be refused as already made, even after a
  // race.
  EXPECT_FALSE(model.HasRun(WeekendSession::Standings));
}

TEST_F(WindowModelTest, TheSeasonPageOpensByItsHostPath) {
  ASSERT_TRUE(started);
  view.Calls();
  model.Do(Command::SeasonReport);
  EXPECT_EQ(view.Calls(), Lines{Box(WindowMessage::SeasonPageMissing, "season.html")});
  test::WriteText(ws.util / "season.html", "<!DOCTYPE html>\n");
  // The same command now finds the page without a new start, so the file is looked for at each
  // press.
  model.Do(Command::SeasonReport);
  const std::string page = (ws.util / "season.html").string();
  EXPECT_EQ(view.Calls(), Lines{"open " + page});
  // The recording view accepts OpenPage without opening anything, so the test reports the failure
  // in its place, with the path the view was given.
  model.PageNotOpened(page);
  EXPECT_EQ(view.Calls(), Lines{Box(WindowMessage::SeasonPageNotOpened, page)});
}

TEST_F(WindowModelTest, ExitAndAboutAreTheViews) {
  ASSERT_TRUE(started);
  view.Calls();
  model.Do(Command::About);
  model.Do(Command::Exit);
  // Command::None must do nothing: three commands go in and two calls come out.
  model.Do(Command::None);
  EXPECT_EQ(view.Calls(), (Lines{"about", "close"}));
}

}  // namespace
}  // namespace stintor::win
