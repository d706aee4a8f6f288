/*
 * Draws the main window with Qt widgets and passes menu and control commands to the window model.
 * The constructor lays the window out and then starts the model, which answers through the
 * FormView overrides; these find their widget by the object name of its role. FormCreate must come
 * after construction, since its hint handler writes to the status line that BuildLayout looked up.
 */
#include "win/main_form.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include "platform/win/application.h"
#include "platform/win/browser.h"
#include "platform/win/message_box.h"
#include "platform/win/modal.h"
#include "win/about_box.h"
#include "win/form_widgets.h"
#include "win/look.h"

namespace stintor::win {
namespace {

// Passes the length along, because a string_view need not end in a zero byte.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// No maximise button is asked for, whether the form is sizeable or not.
Qt::WindowFlags WindowFlagsOf(const FormData& form) {
  Qt::WindowFlags flags =
      Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (form.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

}  // namespace

// The build is kept by reference, so it must outlive the window. The layout is done before Start,
// so that the widgets exist for whatever the model shows while starting.
TMainForm::TMainForm(const WindowBuild& build)
    : QMainWindow(nullptr, WindowFlagsOf(MainFormData())),
      build_(build),
      ui_(build, openDialog_),
      model_(build.engine, ui_, *this) {
  BuildLayout();
  model_.Start();
}

// The handler set in FormCreate captures this window, so it is cleared before the window goes.
TMainForm::~TMainForm() { SetHintHandler({}); }

void TMainForm::BuildLayout() {
  const FormData& form = MainFormData();
  setObjectName(form.name);
  setWindowTitle(Latin1(build_.windowCaption));
  move(form.left, form.top);

  openDialog_.title = form.openDialog.title;
  openDialog_.filter = form.openDialog.filter;

  auto* client = new QWidget(this);
  client->setObjectName(form.clientName);
  client->setFixedSize(form.clientWidth, form.clientHeight);
  // A plain child widget does not fill itself with its palette's Window colour unless this is on.
  client->setAutoFillBackground(true);
  SetColor(client, QPalette::Window, LayoutColor(form.color));
  client->setFont(LayoutFont(form.font));
  setCentralWidget(client);

  BuildMenu();
  // A fixed form: the window is its menu and client area, and a window
  // manager can neither resize nor maximise it.
  if (!form.sizeable) layout()->setSizeConstraint(QLayout::SetFixedSize);

  BuildControls(form.controls, build_, client, form.clientName,
                [this](Command command) { model_.Do(command); });
  // The casts are unchecked: the table must give these roles a group box, a list and a status bar,
  // and the lookup works only after BuildControls has made them.
  resultsBox_ = static_cast<QGroupBox*>(ControlOf(Role::ResultsBox));
  resultsList_ = static_cast<QListWidget*>(ControlOf(Role::ResultsList));
  statusLine_ = static_cast<QStatusBar*>(ControlOf(Role::StatusLine));
  ui_.UseStatusLine(
      [this](const std::string& text) { statusLine_->showMessage(QString::fromStdString(text)); },
      [] { return CurrentHint().toStdString(); });
}

void TMainForm::BuildMenu() {
  const FormData& form = MainFormData();
  auto* bar = new QMenuBar(this);
  bar->setObjectName(form.menuName);
  for (const FormMenu& menu : form.menus) {
    QMenu* shown = bar->addMenu(menu.text);
    shown->setObjectName(menu.name);
    if (menu.hint != nullptr) SetHint(shown->menuAction(), menu.hint);
    for (const FormMenuItem& item : menu.items) {
      QAction* action = shown->addAction(item.text);
      action->setObjectName(item.name);
      SetHint(action, item.hint);
      // The command is copied into the handler, which therefore does not depend on the loop's
      // item.
      connect(action, &QAction::triggered, this,
              [this, command = item.command] { model_.Do(command); });
    }
  }
  setMenuBar(bar);
}

// Searches all descendants of the window by object name and gives null when none matches. The
// callers use the result without a test, so each role they ask for needs a control in the table.
QWidget* TMainForm::ControlOf(Role role) const {
  return findChild<QWidget*>(ControlWith(role).name);
}

void TMainForm::FormCreate() {
  SetHintHandler([this] { statusLine_->showMessage(CurrentHint()); });
  model_.InstallRace();
}

void TMainForm::ShowBox(const BoxText& box) { ShowMessageBox(box); }

void TMainForm::SetText(Role control, const std::string& latin1Text) {
  static_cast<QLabel*>(ControlOf(control))->setText(Latin1(latin1Text));
}

void TMainForm::SetState(const ControlState& state) {
  QWidget* control = ControlOf(state.control);
  // Enabled before it shows, hidden before it is disabled.
  if (state.shown) {
    control->setEnabled(state.enabled);
    control->show();
  } else {
    control->hide();
    control->setEnabled(state.enabled);
  }
}

void TMainForm::ShowResults(const ResultsText& results) {
  resultsBox_->setTitle(Latin1(results.caption));
  // Brings the box in front of the sibling widgets it overlaps.
  resultsBox_->raise();
  // Only the size changes; the list's face and style are kept.
  QFont font = resultsList_->font();
  font.setPixelSize(results.fontPixels);
  resultsList_->setFont(font);
  // Without this the new report's lines would follow those of the last one.
  resultsList_->clear();
  for (const std::string& line : results.lines) resultsList_->addItem(Latin1(line));
}

void TMainForm::Focus(Role control) { ControlOf(control)->setFocus(); }

// The handler holds its own copy of the path, as the caller's string may be gone when the answer
// comes.
void TMainForm::OpenPage(const std::string& hostPath) {
  // The answer may come from the message loop, when the window has gone.
  OpenInBrowser(hostPath, [window = QPointer<TMainForm>(this), hostPath] {
    if (window) window->model_.PageNotOpened(hostPath);
  });
}

// Does nothing until UseAboutBox has been called, which StartProgram does only after a good
// start-up.
void TMainForm::ShowAbout() {
  if (aboutBox_ != nullptr) ShowModal(*aboutBox_);
}

void TMainForm::CloseWindow() { close(); }

}  // namespace stintor::win
