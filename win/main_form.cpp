#include "main_form.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QToolButton>

#include "about_box.h"
#include "bevel_panel.h"
#include "calendar.h"
#include "host/dos_path.h"
#include "host/files.h"
#include "host/text_file.h"
#include "journal.h"
#include "look.h"
#include "pictures.h"
#include "race_folder.h"
#include "season_files.h"
#include "session.h"
#include "settings.h"
#include "win/application.h"
#include "win/browser.h"
#include "win/modal.h"

namespace stintor::win {

struct TMainForm::ReportView {
  SeasonFile report;
  const char* caption;
  int fontPoints;
  bool stopsAtEmptyLine;
  WindowMessage stored;
};

namespace {

constexpr int ClientWidth = 656;
constexpr int ClientHeight = 480;
// The report reader keeps this many characters of a line.
constexpr std::size_t ReportLineLimit = 249;

// The layout's memo font is 13 pixels high, and that is the height of one of
// its text lines. The stand-in font's own line spacing is taller: set at its
// own spacing, the memos' last lines would not fit their heights.
constexpr qreal MemoLineHeight = 13;
constexpr qreal MemoMargin = 3;  // between the memo's edges and its text

constexpr std::uint32_t FormColor = 15400957;
constexpr std::uint32_t MemoColor = 16777173;
constexpr std::uint32_t ListColor = 16777194;

const char* const Option1Lines[] = {
    "The util will run Nascar 2 and you will qualify at the selected track.",
    "Remember: ",
    "         a) use the track as mentioned above,",
    "         b) save the qualify results to the NNqual file (NN-race number),",
    "         c) exit the track and save your game\".",
    "Util will then compare your qualify results to the 'real' drivers times and new ",
    "starting grid will be generated.",
};
const char* const Option2Lines[] = {
    "The util run the sim and you must restore your game (after qual/during race).",
    "After end of race: ",
    "   a) save your results to the NNrace file (NN-race number).",
    "   b) if wrecked use 'Accelerate' feature and the save game.",
    "   c) exit the sim.",
};
const char* const Option3Lines[] = {
    "After each race standings will be generated, basing on the race results.",
    "Remember: do not use this option if your race is not over !",
};

// Every item of the list is the layout's item height, whatever the font.
class FixedHeightItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 17};
  }
};

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* TitleLabel(QWidget* panel, const char* name, const QRect& geometry, const char* text,
                   const QColor& color) {
  auto* label = Place(new QLabel(text, panel), name, geometry.x(), geometry.y(), geometry.width(),
                      geometry.height());
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(SansFont(17, true));
  SetColor(label, QPalette::WindowText, color);
  return label;
}

template <std::size_t N>
void Memo(QWidget* client, const char* name, const QRect& geometry, const char* const (&lines)[N],
          bool readOnly) {
  auto* memo = Place(new QTextEdit(client), name, geometry.x(), geometry.y(), geometry.width(),
                     geometry.height());
  memo->setAcceptRichText(false);
  memo->setFont(SansFont(13));
  memo->document()->setDocumentMargin(MemoMargin);
  QStringList text;
  for (const char* line : lines) text << line;
  memo->setPlainText(text.join('\n'));
  QTextBlockFormat lineHeight;
  lineHeight.setLineHeight(MemoLineHeight, QTextBlockFormat::FixedHeight);
  QTextCursor all(memo->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(lineHeight);  // lines the user adds take it over
  memo->setReadOnly(readOnly);
  memo->setFrameStyle(QFrame::NoFrame);
  // One text line per layout line; a wider stand-in font clips, never wraps.
  memo->setLineWrapMode(QTextEdit::NoWrap);
  memo->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetColor(memo, QPalette::Base, LayoutColor(MemoColor));
  SetColor(memo, QPalette::Text, Qt::black);
}

QPushButton* SessionButton(QWidget* client, const char* name, int top, const char* text,
                           const char* hint) {
  auto* button = Place(new QPushButton(text, client), name, 504, top, 137, 33);
  button->setFont(SansFont(13));
  SetColor(button, QPalette::ButtonText, Navy);
  SetHint(button, hint);
  return button;
}

QToolButton* SpeedButton(QWidget* bar, const char* name, int left, const QPixmap& picture,
                         const char* hint) {
  auto* button = Place(new QToolButton(bar), name, left, 8, 31, 31);
  button->setIcon(picture);
  button->setIconSize(picture.size());
  SetHint(button, hint);
  return button;
}

void HideAndDisable(QWidget* control) {
  control->hide();
  control->setEnabled(false);
}

void ShowAndEnable(QWidget* control) {
  control->setEnabled(true);
  control->show();
}

}  // namespace

TMainForm::TMainForm(const BuildConfig& config)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      config_(config),
      openDialog_(this),
      ui_(config, openDialog_),
      engine_(config, ui_),
      weekend_(engine_, WindowWeekendRules) {
  BuildLayout();
  startedUp_ = weekend_.Start() == StartOutcome::Ready;
  if (!startedUp_) return;
  title1_->setText(title1_->text() + Latin1(engine_.race.raceNumberText));
  title2_->setText(title2_->text() + Latin1(engine_.race.eventName));
  title3_->setText(title3_->text() + Latin1(engine_.race.trackName));
}

TMainForm::~TMainForm() { SetHintHandler({}); }

void TMainForm::BuildLayout() {
  setObjectName("MainForm");
  setWindowTitle(Latin1(config_.windowCaption));
  move(72, 42);

  openDialog_.setObjectName("OpenDialog1");
  openDialog_.title = "Please select your nascar99 starting file (exe) ";
  openDialog_.filter = "Executables (EXE)|*.exe|Batch files (BAT)|*.bat";

  auto* client = new QWidget(this);
  client->setObjectName("Client");
  client->setFixedSize(ClientWidth, ClientHeight);
  client->setAutoFillBackground(true);
  SetColor(client, QPalette::Window, LayoutColor(FormColor));
  client->setFont(SansFont(14));
  setCentralWidget(client);

  auto* menu = new QMenuBar(this);
  menu->setObjectName("MainMenu");
  QMenu* file = menu->addMenu("File");
  file->setObjectName("FileMenu");
  QAction* seasonReport = file->addAction("Season report");
  seasonReport->setObjectName("FileSeasonReportItem");
  SetHint(seasonReport, "Open the season's page in your web browser");
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("FileExitItem");
  SetHint(exit, "Application exit");
  QMenu* help = menu->addMenu("&Help");
  help->setObjectName("HelpMenu");
  SetHint(help->menuAction(), "Help");
  QAction* about = help->addAction("&About...");
  about->setObjectName("HelpAboutItem");
  SetHint(about, "Show program information");
  setMenuBar(menu);
  // A fixed form: the window is its menu and client area, and a window
  // manager can neither resize nor maximise it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(seasonReport, &QAction::triggered, this, &TMainForm::FileSeasonReportClick);
  connect(exit, &QAction::triggered, this, &TMainForm::FileExitItemClick);
  connect(about, &QAction::triggered, this, &TMainForm::HelpAbout);

  auto* speedBar =
      Place(new BevelPanel(client, ButtonFace, Bevel::Raised), "SpeedBar", 0, 0, 656, 41);
  auto* bye = SpeedButton(speedBar, "SpeedButton2", 8, ExitPicture(), "Bye, bye");
  auto* info = SpeedButton(speedBar, "SpeedButton1", 624, InfoPicture(), "Info about the proggy");
  connect(bye, &QToolButton::clicked, this, &TMainForm::FileExitItemClick);
  connect(info, &QToolButton::clicked, this, &TMainForm::HelpAbout);

  Place(new QLabel("Stintor - your Nascar 2/99 season, one race weekend at a time", client),
        "Label1", 111, 48, 425, 16)
      ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  auto* panel = Place(new BevelPanel(client, Qt::white, Bevel::None), "Panel1", 24, 72, 617, 81);
  title1_ = TitleLabel(panel, "Title1", {0, 5, 617, 20}, "Welcome to Race no ", Red);
  title2_ = TitleLabel(panel, "Title2", {2, 34, 615, 23}, "Event name: ", Blue);
  title3_ = TitleLabel(panel, "Title3", {0, 61, 617, 20}, "Track name: ", Green);

  Memo(client, "Option1", {24, 160, 473, 97}, Option1Lines, false);
  auto* qualifying = SessionButton(client, "ButtonOption1", 192, "&Qualification session",
                                   "Run qualification session");
  Memo(client, "Option2", {24, 264, 473, 81}, Option2Lines, true);
  auto* race = SessionButton(client, "ButtonOption2", 288, "&Race session", "Run race session");
  Memo(client, "Option3", {24, 352, 473, 33}, Option3Lines, true);
  auto* standings = SessionButton(client, "ButtonOption3", 352, "&Standings",
                                  "Generate statistics and standings");
  connect(qualifying, &QPushButton::clicked, this, &TMainForm::ButtonOption1Click);
  connect(race, &QPushButton::clicked, this, &TMainForm::ButtonOption2Click);
  connect(standings, &QPushButton::clicked, this, &TMainForm::ButtonOption3Click);

  buttonOption4_ =
      Place(new QPushButton("Exit Stintor", client), "ButtonOption4", 251, 408, 153, 41);
  buttonOption4_->setFont(SansFont(14, true));
  SetColor(buttonOption4_, QPalette::ButtonText, Red);
  SetHint(buttonOption4_, "Bye, bye !");
  connect(buttonOption4_, &QPushButton::clicked, this, &TMainForm::FileExitItemClick);

  button2_ = Place(new QPushButton(TickPicture(), "OK", client), "Button2", 248, 400, 161, 49);
  button2_->setIconSize(TickPicture().size());
  SetHint(button2_, "Close the results view");
  HideAndDisable(button2_);
  connect(button2_, &QPushButton::clicked, this, &TMainForm::Button2Click);

  // Made after the memos and session buttons, so it lies above them.
  groupBox1_ = Place(new QGroupBox(client), "GroupBox1", 8, 160, 641, 233);
  groupBox1_->setAutoFillBackground(true);  // hides what it covers
  HideAndDisable(groupBox1_);
  listBox2_ = Place(new QListWidget(groupBox1_), "ListBox2", 8, 16, 625, 208);
  listBox2_->setFont(CourierFont(15));
  listBox2_->setItemDelegate(new FixedHeightItems(listBox2_));
  SetColor(listBox2_, QPalette::Text, Navy);
  SetColor(listBox2_, QPalette::Base, LayoutColor(ListColor));
  HideAndDisable(listBox2_);

  Place(new QLabel(client), "Label2", 88, 416, 3, 16);

  statusLine_ = Place(new PanelStatusBar(client), "StatusLine", 0, 454, 656, 26);
  ui_.UseStatusBar(statusLine_);
}

void TMainForm::FormCreate() {
  SetHintHandler([this] { ShowHint(); });
  if (!weekend_.InstallRace()) {
    startedUp_ = false;
    close();
  }
}

void TMainForm::ShowHint() { statusLine_->showMessage(CurrentHint()); }

void TMainForm::HelpAbout() {
  if (aboutBox_ != nullptr) ShowModal(*aboutBox_);
}

void TMainForm::FileExitItemClick() { close(); }

void TMainForm::FileSeasonReportClick() {
  const std::string page = SeasonFilePath(engine_, SeasonFile::SeasonPage);
  if (!host::Exists(page)) {
    Box(WindowMessage::SeasonPageMissing, SeasonFileName(engine_, SeasonFile::SeasonPage));
    return;
  }
  const std::string hostPath = host::ToHostPath(page);
  // The answer may come from the message loop, when the window has gone.
  OpenInBrowser(hostPath, [window = QPointer<TMainForm>(this), hostPath] {
    if (window) window->Box(WindowMessage::SeasonPageNotOpened, hostPath);
  });
}

BoxAnswer TMainForm::Box(WindowMessage id, const std::string& value) {
  return ShowMessageBox(WindowMessageBox(id, value));
}

void TMainForm::ButtonOption1Click() {
  if (Refused(WeekendSession::Qualifying) ||
      !SessionSucceeded(WeekendSession::Qualifying, WindowMessage::QualifyingCarsMissing) ||
      !ShowQualifyingResults()) {
    return;
  }
  Box(WindowMessage::QualifyingSucceeded);
  weekend_.Ran(WeekendSession::Qualifying);
}

void TMainForm::ButtonOption2Click() {
  if (Refused(WeekendSession::Race) ||
      !SessionSucceeded(WeekendSession::Race, WindowMessage::RaceCarsMissing) ||
      !ShowRaceResults()) {
    return;
  }
  Box(WindowMessage::RaceSucceeded);
  weekend_.Ran(WeekendSession::Race);
}

void TMainForm::ButtonOption3Click() {
  if (Refused(WeekendSession::Standings)) return;
  const SessionOutcome made = weekend_.Run(WeekendSession::Standings);
  // After a table that could not be replaced the engine's message says it
  // all; the race did run, and the standings can be made again.
  if (made == SessionOutcome::NoRaceResult) Box(WindowMessage::StandingsNeedRace);
  if (made != SessionOutcome::Done) return;
  // The season has moved on even when the report cannot be shown.
  weekend_.Ran(WeekendSession::Standings);
  if (ShowStandings()) {
    Box(WindowMessage::StandingsMade, SeasonFileName(engine_, SeasonFile::StandingsReport));
  }
}

bool TMainForm::Refused(WeekendSession session) {
  static constexpr WindowMessage AlreadyRan[] = {WindowMessage::QualifyingAlreadyRan,
                                                 WindowMessage::RaceAlreadyRan,
                                                 WindowMessage::StandingsAlreadyMade};
  switch (weekend_.CanRun(session)) {
    case Refusal::None:
      return false;
    case Refusal::AlreadyRan:
      Box(AlreadyRan[static_cast<std::size_t>(session)]);
      return true;
    case Refusal::QualifyingFirst:
      Box(WindowMessage::QualifyingNotCompleted);
      return true;
  }
  return true;
}

bool TMainForm::SessionSucceeded(WeekendSession session, WindowMessage carsMissing) {
  const SessionOutcome outcome = weekend_.Run(session);
  if (outcome == SessionOutcome::CarsMissing) Box(carsMissing, engine_.entries.missingCars);
  return outcome == SessionOutcome::Done;
}

bool TMainForm::ShowQualifyingResults() {
  return ShowReport({SeasonFile::QualifyingReport, "Qualifying results", 9, false,
                     WindowMessage::QualifyingStored});
}

bool TMainForm::ShowRaceResults() {
  return ShowReport(
      {SeasonFile::StoredRaceResult, "Race results", 7, true, WindowMessage::RaceStored});
}

bool TMainForm::ShowStandings() {
  return ShowReport(
      {SeasonFile::StandingsReport, "Race results", 6, false, WindowMessage::StandingsStored});
}

bool TMainForm::ShowReport(const ReportView& view) {
  const std::string name = SeasonFileName(engine_, view.report);
  host::TextReader report(SeasonFilePath(engine_, view.report));
  if (!report.IsOpen()) {
    Box(WindowMessage::ReportUnreadable, name);
    return false;
  }
  HideAndDisable(buttonOption4_);
  button2_->hide();
  ShowAndEnable(button2_);
  listBox2_->clear();
  groupBox1_->setTitle(view.caption);
  ShowAndEnable(groupBox1_);
  groupBox1_->raise();
  QFont font = listBox2_->font();
  font.setPixelSize(PixelsForPoints(view.fontPoints));
  listBox2_->setFont(font);
  ShowAndEnable(listBox2_);
  while (const std::optional<std::string> line = report.ReadLine(ReportLineLimit)) {
    if (view.stopsAtEmptyLine && host::IsEmptyLine(*line)) break;
    listBox2_->addItem(Latin1(host::WithoutLineFeed(*line)));
  }
  button2_->setFocus();
  Box(view.stored, name);
  return true;
}

void TMainForm::Button2Click() {
  HideAndDisable(button2_);
  HideAndDisable(groupBox1_);
  ShowAndEnable(buttonOption4_);
}

}  // namespace stintor::win
