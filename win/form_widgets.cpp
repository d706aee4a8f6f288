/*
 * Turns a table of control records into Qt widgets under a root widget. BuildControls finds each
 * record's parent by object name; MakeControl then has MakeWidget pick the widget class and sets
 * the name, place, font, colours, hint and starting state. The widgets belong to their Qt parents,
 * and no list of them is kept here, so the object name is what finds one again. Clicks on buttons
 * with a command go to the caller's onCommand.
 */
#include "win/form_widgets.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QToolButton>

#include "platform/win/application.h"
#include "win/bevel_panel.h"
#include "win/look.h"
#include "win/pictures.h"

namespace stintor::win {
namespace {

// It counts twice in a memo's height: Option1's seven lines of 13 pixels need 7 * 13 + 2 * 3 = 97,
// exactly its laid-out height, so a larger margin would cut off the last line.
constexpr qreal MemoMargin = 3;  // between the memo's edges and its text

// Every item of the list is the layout's item height, whatever the font.
class FixedHeightItems : public QStyledItemDelegate {
 public:
  // The parent owns the delegate; this matters because a view does not take ownership of the
  // delegate set on it.
  FixedHeightItems(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

// Picture::None gives a null pixmap, which MakeWidget tests for to choose between text and
// picture.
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
    case Picture::Flag:
      return FlagPicture();
  }
  return {};
}

// Needs the widget's final font, since the line height is read from it.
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
  // pixelSize is -1 for a font set in points, so the memo's font must be one set in pixels.
  lineHeight.setLineHeight(memo->font().pixelSize(), QTextBlockFormat::FixedHeight);
  // The selection has to follow setPlainText, so that it covers the blocks just made.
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

// Goes down one pixel at a time and stops at 8 even if the text is still too wide. It compares
// with the label's current width, so the geometry must already be set.
void FitText(QLabel& label) {
  QFont font = label.font();
  while (font.pixelSize() > 8 &&
         QFontMetrics(font).horizontalAdvance(label.text()) > label.width()) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  label.setFont(font);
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
      return {new BevelPanel(parent, LayoutColor(control.color.value_or(ButtonFace)), control.bevel,
                             control.innerBevel)};
    case ControlKind::Label: {
      auto* label = new QLabel(control.text, parent);
      if (control.align == TextAlign::Center) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      if (!picture.isNull()) {
        // The pixmap takes the place of the label's text.
        label->setPixmap(picture);
        label->setScaledContents(true);
      }
      // Without this a ground colour set in the palette would not be painted.
      label->setAutoFillBackground(control.color.has_value());
      return {label};
    }
    case ControlKind::Memo:
      return {new QTextEdit(parent), QPalette::Text, QPalette::Base};
    case ControlKind::Button: {
      auto* button = picture.isNull() ? new QPushButton(control.text, parent)
                                      : new QPushButton(picture, control.text, parent);
      if (!picture.isNull()) button->setIconSize(picture.size());
      if (control.isDefault) button->setDefault(true);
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

// The order matters: FitText needs the geometry and font, and Memo needs the font.
QWidget* MakeControl(const FormControl& control, QWidget* parent) {
  const Made made = MakeWidget(control, parent);
  QWidget* widget = made.widget;
  widget->setObjectName(control.name);
  widget->setGeometry(control.rect.left, control.rect.top, control.rect.width, control.rect.height);
  if (control.font) widget->setFont(LayoutFont(*control.font));
  // The cast is unchecked, so fitText may be set only on a Label record.
  if (control.fitText) FitText(*static_cast<QLabel*>(widget));
  if (auto* memo = qobject_cast<QTextEdit*>(widget)) Memo(memo, control);
  if (auto* list = qobject_cast<QListWidget*>(widget)) {
    // A list's record must give an itemHeight: the default 0 would leave its rows without height.
    list->setItemDelegate(new FixedHeightItems(list, control.itemHeight));
  }
  if (control.textColor) SetColor(widget, made.textRole, LayoutColor(*control.textColor));
  // A panel paints its own face.
  if (control.color && control.kind != ControlKind::Panel) {
    SetColor(widget, made.groundRole, LayoutColor(*control.color));
  }
  if (control.hint != nullptr) SetHint(widget, control.hint);
  // Hiding and disabling are set on the widget itself, so showing or enabling GroupBox1 later does
  // not do the same for ListBox2.
  if (!control.shown) widget->hide();
  if (!control.enabled) widget->setEnabled(false);
  return widget;
}

}  // namespace

void BuildControls(std::span<const FormControl> controls, const WindowBuild& build, QWidget* root,
                   std::string_view rootName, const std::function<void(Command)>& onCommand) {
  for (const FormControl& listed : controls) {
    const FormControl control = AsBuilt(listed, build);
    // The search goes through nested children too. A name not made yet gives nullptr, and the
    // control would become a separate window that nothing owns.
    auto* parent = control.parent == rootName ? root : root->findChild<QWidget*>(control.parent);
    QWidget* widget = MakeControl(control, parent);
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button != nullptr && control.command != Command::None) {
      // The lambda copies the callback and the command, because control is gone after this pass of
      // the loop. With root as context, the connection ends when root is destroyed.
      QObject::connect(button, &QAbstractButton::clicked, root,
                       [onCommand, command = control.command] { onCommand(command); });
    }
  }
}

}  // namespace stintor::win
