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
#include "look.h"
#include "pictures.h"
#include "win/application.h"
#include "win/browser.h"
#include "win/message_box.h"
#include "win/modal.h"

namespace stintor::win {
namespace {

constexpr qreal MemoMargin = 3;  // between the memo's edges and its text

// Every item of the list is the layout's item height, whatever the font.
class FixedHeightItems : public QStyledItemDelegate {
 public:
  FixedHeightItems(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QPixmap PictureOf(Picture picture) {
  switch (picture) {
    case Picture::None:
      break;
    case Picture::Exit:
      return ExitPicture();
    case Picture::Info:
      return InfoPicture();
    case Picture::Tick:
      return TickPicture();
  }
  return {};
}

Qt::WindowFlags WindowFlagsOf(const FormData& form) {
  Qt::WindowFlags flags =
      Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (form.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

void Memo(QTextEdit* memo, const FormControl& control) {
  memo->setAcceptRichText(false);
  memo->document()->setDocumentMargin(MemoMargin);
  QStringList text;
  for (const char* line : control.lines) text << line;
  memo->setPlainText(text.join('\n'));
  // The layout's memo font is as high as one of its text lines. The
  // stand-in font's own line spacing is taller: set at its own spacing, the
  // memos' last lines would not fit their heights.
  QTextBlockFormat lineHeight;
  lineHeight.setLineHeight(memo->font().pixelSize(), QTextBlockFormat::FixedHeight);
  QTextCursor all(memo->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(lineHeight);  // lines the user adds take it over
  memo->setReadOnly(control.readOnly);
  memo->setFrameStyle(QFrame::NoFrame);
  // One text line per layout line; a wider stand-in font clips, never wraps.
  memo->setLineWrapMode(QTextEdit::NoWrap);
  memo->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The widget of one control, with what only its kind has; the colour role
// its text colour and its ground colour take.
struct Made {
  QWidget* widget;
  QPalette::ColorRole textRole = QPalette::WindowText;
  QPalette::ColorRole groundRole = QPalette::Window;
};

Made MakeWidget(const FormControl& control, QWidget* parent) {
  const QPixmap picture = PictureOf(control.picture);
  switch (control.kind) {
    case ControlKind::Panel:
      return {
          new BevelPanel(parent, LayoutColor(control.color.value_or(ButtonFace)), control.bevel)};
    case ControlKind::Label: {
      auto* label = new QLabel(control.text, parent);
      if (control.align == TextAlign::Center) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      return {label};
    }
    case ControlKind::Memo:
      return {new QTextEdit(parent), QPalette::Text, QPalette::Base};
    case ControlKind::Button: {
      auto* button = picture.isNull() ? new QPushButton(control.text, parent)
                                      : new QPushButton(picture, control.text, parent);
      if (!picture.isNull()) button->setIconSize(picture.size());
      return {button, QPalette::ButtonText, QPalette::Button};
    }
    case ControlKind::SpeedButton: {
      auto* button = new QToolButton(parent);
      button->setIcon(picture);
      button->setIconSize(picture.size());
      return {button, QPalette::ButtonText, QPalette::Button};
    }
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(control.text, parent);
      box->setAutoFillBackground(true);  // hides what it covers
      return {box};
    }
    case ControlKind::ListBox:
      return {new QListWidget(parent), QPalette::Text, QPalette::Base};
    case ControlKind::StatusBar:
      return {new PanelStatusBar(parent)};
  }
  return {new QWidget(parent)};
}

QWidget* MakeControl(const FormControl& control, QWidget* parent) {
  const Made made = MakeWidget(control, parent);
  QWidget* widget = made.widget;
  widget->setObjectName(control.name);
  widget->setGeometry(control.rect.left, control.rect.top, control.rect.width, control.rect.height);
  if (control.font) widget->setFont(LayoutFont(*control.font));
  if (auto* memo = qobject_cast<QTextEdit*>(widget)) Memo(memo, control);
  if (auto* list = qobject_cast<QListWidget*>(widget)) {
    list->setItemDelegate(new FixedHeightItems(list, control.itemHeight));
  }
  if (control.textColor) SetColor(widget, made.textRole, LayoutColor(*control.textColor));
  // A panel paints its own face.
  if (control.color && control.kind != ControlKind::Panel) {
    SetColor(widget, made.groundRole, LayoutColor(*control.color));
  }
  if (control.hint != nullptr) SetHint(widget, control.hint);
  if (!control.shown) widget->hide();
  if (!control.enabled) widget->setEnabled(false);
  return widget;
}

}  // namespace

TMainForm::TMainForm(const WindowBuild& build)
    : QMainWindow(nullptr, WindowFlagsOf(MainFormData())),
      build_(build),
      openDialog_(this),
      ui_(build, openDialog_),
      model_(build.engine, ui_, *this) {
  BuildLayout();
  model_.Start();
}

TMainForm::~TMainForm() { SetHintHandler({}); }

void TMainForm::BuildLayout() {
  const FormData& form = MainFormData();
  setObjectName(form.name);
  setWindowTitle(Latin1(build_.windowCaption));
  move(form.left, form.top);

  openDialog_.setObjectName(form.openDialog.name);
  openDialog_.title = form.openDialog.title;
  openDialog_.filter = form.openDialog.filter;

  auto* client = new QWidget(this);
  client->setObjectName(form.clientName);
  client->setFixedSize(form.clientWidth, form.clientHeight);
  client->setAutoFillBackground(true);
  SetColor(client, QPalette::Window, LayoutColor(form.color));
  client->setFont(LayoutFont(form.font));
  setCentralWidget(client);

  BuildMenu();
  // A fixed form: the window is its menu and client area, and a window
  // manager can neither resize nor maximise it.
  if (!form.sizeable) layout()->setSizeConstraint(QLayout::SetFixedSize);

  for (const FormControl& control : form.controls) {
    auto* parent = control.parent == std::string_view(form.clientName)
                       ? client
                       : client->findChild<QWidget*>(control.parent);
    QWidget* widget = MakeControl(control, parent);
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button != nullptr && control.command != Command::None) {
      connect(button, &QAbstractButton::clicked, this,
              [this, command = control.command] { model_.Do(command); });
    }
  }
  resultsBox_ = static_cast<QGroupBox*>(ControlOf(Role::ResultsBox));
  resultsList_ = static_cast<QListWidget*>(ControlOf(Role::ResultsList));
  statusLine_ = static_cast<QStatusBar*>(ControlOf(Role::StatusLine));
  ui_.UseStatusBar(statusLine_);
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
      connect(action, &QAction::triggered, this,
              [this, command = item.command] { model_.Do(command); });
    }
  }
  setMenuBar(bar);
}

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
  resultsBox_->raise();
  QFont font = resultsList_->font();
  font.setPixelSize(results.fontPixels);
  resultsList_->setFont(font);
  resultsList_->clear();
  for (const std::string& line : results.lines) resultsList_->addItem(Latin1(line));
}

void TMainForm::Focus(Role control) { ControlOf(control)->setFocus(); }

void TMainForm::OpenPage(const std::string& hostPath) {
  // The answer may come from the message loop, when the window has gone.
  OpenInBrowser(hostPath, [window = QPointer<TMainForm>(this), hostPath] {
    if (window) window->model_.PageNotOpened(hostPath);
  });
}

void TMainForm::ShowAbout() {
  if (aboutBox_ != nullptr) ShowModal(*aboutBox_);
}

void TMainForm::CloseWindow() { close(); }

}  // namespace stintor::win
