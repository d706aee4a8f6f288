// The main window, as Qt draws it: the widgets are built from the form's
// data (form_data.h), and what the window does is the window model's
// (window_model.h); the weekend's order, its guards and retries are the
// engine's (engine/weekend.h). Here are only the widgets.
#pragma once

#include <QMainWindow>
#include <string>

#include "platform/win/open_dialog.h"
#include "win/window_build.h"
#include "win/window_model.h"
#include "win/window_ui.h"

class QGroupBox;
class QListWidget;
class QStatusBar;

namespace stintor::win {

class TAboutBox;

class TMainForm : public QMainWindow, private FormView {
 public:
  // Lays the window out and runs the start-up of the workspace and the
  // current race; see StartedUp.
  explicit TMainForm(const WindowBuild& build);
  ~TMainForm() override;

  // False once a start-up step has failed: the program ends with exit code 1.
  bool StartedUp() const { return model_.StartedUp(); }

  // Runs once the window is built: hints, then the race folder install.
  void FormCreate();
  void UseAboutBox(TAboutBox& aboutBox) { aboutBox_ = &aboutBox; }

  // False (after a message) when the report cannot be opened.
  bool ShowQualifyingResults() { return model_.ShowResults(WeekendSession::Qualifying); }
  bool ShowRaceResults() { return model_.ShowResults(WeekendSession::Race); }
  bool ShowStandings() { return model_.ShowResults(WeekendSession::Standings); }

  bool qualifyingDone() const { return model_.HasRun(WeekendSession::Qualifying); }
  bool raceDone() const { return model_.HasRun(WeekendSession::Race); }
  bool standingsDone() const { return model_.HasRun(WeekendSession::Standings); }
  LaunchOutcome sessionResult() const { return model_.sessionResult(); }

 private:
  void BuildLayout();
  void BuildMenu();
  QWidget* ControlOf(Role role) const;

  // FormView
  void ShowBox(const BoxText& box) override;
  void SetText(Role control, const std::string& latin1Text) override;
  void SetState(const ControlState& state) override;
  void ShowResults(const ResultsText& results) override;
  void Focus(Role control) override;
  void OpenPage(const std::string& hostPath) override;
  void ShowAbout() override;
  void CloseWindow() override;

  const WindowBuild& build_;
  OpenFileDialog openDialog_;
  WindowUi ui_;
  WindowModel model_;
  TAboutBox* aboutBox_ = nullptr;

  QGroupBox* resultsBox_ = nullptr;
  QListWidget* resultsList_ = nullptr;
  QStatusBar* statusLine_ = nullptr;
};

}  // namespace stintor::win
