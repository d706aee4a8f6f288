// The main window's behaviour without a toolkit: what each command of the
// form does, which controls the results view shows and enables, what a
// session button leads to after the weekend's outcome, and which report each
// results view shows. The decisions are pure functions held by a table
// test; WindowModel follows them, and a FormView draws what they say with
// whatever toolkit builds the form (form_data.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/build_config.h"
#include "engine/engine_ui.h"
#include "engine/records.h"
#include "engine/season_files.h"
#include "engine/session.h"
#include "engine/weekend.h"
#include "platform/win/box_text.h"
#include "win/form_data.h"
#include "win/win_messages.h"

namespace stintor::win {

// The window keeps a flag for each session button: a session that ran in
// this start is refused; missing race files make a failed start.
inline constexpr WeekendRules WindowWeekendRules{.sessionsRunOnce = true,
                                                 .missingRaceFilesEndQuietly = false};

// A control shown or hidden, enabled or not.
struct ControlState {
  Role control;
  bool shown;
  bool enabled;
  bool operator==(const ControlState&) const = default;
};

// What opening (true) or closing the results view does to the controls, in
// this order: the view and its OK button take the place of the exit button.
std::span<const ControlState> ResultsViewControls(bool open);

// A results view: the report it shows and how.
struct ReportView {
  SeasonFile report;
  const char* caption;
  int fontPoints;
  bool stopsAtEmptyLine;  // the race result's heading ends at its first empty line
  WindowMessage stored;   // the box once the view shows, naming the report
};
const ReportView& ReportViewOf(WeekendSession session);

// What the results view shows.
struct ResultsText {
  std::string caption;
  int fontPixels = 0;
  std::vector<std::string> lines;  // Latin-1, without their line feeds
};

// A press of a session button, step by step: what the window has learnt
// last (the weekend's refusal, the session's outcome, whether the results
// view opened), and what it shows and does next.
struct ResultsShown {
  bool shown;
};
using PressEvent = std::variant<Refusal, SessionOutcome, ResultsShown>;
enum class PressNext { RunSession, ShowResults, Finished };
// The value a box names.
enum class BoxValue { None, MissingCars, ReportName };
struct PressReaction {
  std::optional<WindowMessage> box{};
  BoxValue value = BoxValue::None;
  bool ran = false;  // after the box, the weekend hears that the session ran
  PressNext next = PressNext::Finished;
  bool operator==(const PressReaction&) const = default;
};
PressReaction React(WeekendSession session, const PressEvent& event);

// A title of the race and its text: the layout's text and the race's value.
struct TitleText {
  Role control;
  std::string text;
  bool operator==(const TitleText&) const = default;
};
std::vector<TitleText> RaceTitles(const CurrentRace& race);

// What the model asks of the toolkit that draws the form.
class FormView {
 public:
  virtual void ShowBox(const BoxText& box) = 0;
  virtual void SetText(Role control, const std::string& latin1Text) = 0;
  virtual void SetState(const ControlState& state) = 0;
  // The results box's caption, its list's font size and lines, the box in
  // front of the controls it covers.
  virtual void ShowResults(const ResultsText& results) = 0;
  virtual void Focus(Role control) = 0;
  // Opens the page in the desktop's browser; a failure, which may come
  // later, goes back to WindowModel::PageNotOpened.
  virtual void OpenPage(const std::string& hostPath) = 0;
  virtual void ShowAbout() = 0;
  virtual void CloseWindow() = 0;

 protected:
  ~FormView() = default;
};

class WindowModel {
 public:
  WindowModel(const BuildConfig& config, EngineUi& ui, FormView& view)
      : engine_(config, ui), weekend_(engine_, WindowWeekendRules), view_(view) {}

  // The start-up of the workspace and the current race, whose titles then
  // show; false once a step has failed: the program ends with exit code 1.
  bool Start();
  // Once the window is built: the race folder install; a failure closes
  // the window and the program ends with exit code 1.
  void InstallRace();
  bool StartedUp() const { return startedUp_; }

  void Do(Command command);
  // False (after a box) when the report cannot be opened.
  bool ShowResults(WeekendSession session);
  void PageNotOpened(const std::string& hostPath);

  bool HasRun(WeekendSession session) const { return weekend_.HasRun(session); }
  LaunchOutcome sessionResult() const { return weekend_.sessionResult(); }

 private:
  void Press(WeekendSession session);
  void SeasonReport();
  void SetStates(bool resultsOpen);
  void Box(WindowMessage id, const std::string& value = {});

  Engine engine_;
  Weekend weekend_;
  FormView& view_;
  bool startedUp_ = true;
};

}  // namespace stintor::win
