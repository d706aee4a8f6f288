// The main window: the current race, the three sessions of a race weekend,
// the results view and the way to the about box. The weekend's order, its
// guards and retries are the engine's (engine/weekend.h); here are the
// boxes that word them and the view.
#pragma once

#include <QMainWindow>
#include <string>

#include "build_config.h"
#include "records.h"
#include "season_files.h"
#include "session.h"
#include "weekend.h"
#include "win/message_box.h"
#include "win/open_dialog.h"
#include "win_messages.h"
#include "window_ui.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QLabel;
class QStatusBar;

namespace stintor::win {

// The window keeps a flag for each session button: a session that ran in
// this start is refused; missing race files make a failed start.
inline constexpr WeekendRules WindowWeekendRules{.sessionsRunOnce = true,
                                                 .missingRaceFilesEndQuietly = false};

class TAboutBox;

class TMainForm : public QMainWindow {
 public:
  // Lays the window out and runs the start-up of the workspace and the
  // current race; see StartedUp.
  explicit TMainForm(const BuildConfig& config);
  ~TMainForm() override;

  // False once a start-up step has failed: the program ends with exit code 1.
  bool StartedUp() const { return startedUp_; }

  // Runs once the window is built: hints, then the race folder install.
  void FormCreate();
  void UseAboutBox(TAboutBox& aboutBox) { aboutBox_ = &aboutBox; }

  void ShowHint();
  void HelpAbout();
  void FileExitItemClick();
  // Opens the season page in the desktop's browser.
  void FileSeasonReportClick();
  void ButtonOption1Click();
  void ButtonOption2Click();
  void ButtonOption3Click();
  void Button2Click();

  // False (after a message) when the report cannot be opened.
  bool ShowQualifyingResults();
  bool ShowRaceResults();
  bool ShowStandings();

  bool qualifyingDone() const { return weekend_.HasRun(WeekendSession::Qualifying); }
  bool raceDone() const { return weekend_.HasRun(WeekendSession::Race); }
  bool standingsDone() const { return weekend_.HasRun(WeekendSession::Standings); }
  int sessionResult() const { return engine_.sessionResult; }

 private:
  struct ReportView;
  void BuildLayout();
  bool ShowReport(const ReportView& view);
  BoxAnswer Box(WindowMessage id, const std::string& value = {});
  // True (after its box) when the weekend refuses the session now.
  bool Refused(WeekendSession session);
  // Runs a session until it succeeds or the user stops retrying its launch;
  // true on success. Failures and missing cars have had their boxes.
  bool SessionSucceeded(WeekendSession session, WindowMessage carsMissing);

  const BuildConfig& config_;
  OpenFileDialog openDialog_;
  WindowUi ui_;
  Engine engine_;
  Weekend weekend_;
  TAboutBox* aboutBox_ = nullptr;

  bool startedUp_ = true;

  QLabel* title1_ = nullptr;
  QLabel* title2_ = nullptr;
  QLabel* title3_ = nullptr;
  QPushButton* buttonOption4_ = nullptr;
  QPushButton* button2_ = nullptr;
  QGroupBox* groupBox1_ = nullptr;
  QListWidget* listBox2_ = nullptr;
  QStatusBar* statusLine_ = nullptr;
};

}  // namespace stintor::win
