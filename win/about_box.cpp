#include "about_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "bevel_panel.h"
#include "look.h"
#include "pictures.h"

namespace stintor::win {
namespace {

constexpr int ClientWidth = 367;
constexpr int ClientHeight = 262;

QLabel* Label(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

// White on grey, as the product name and version stand out in the panel.
// A stand-in font wider than the laid-out one is made smaller until the
// text fits the label's fixed width.
void MakeHeading(QLabel* label) {
  QFont font = SansFont(17);
  while (font.pixelSize() > 8 &&
         QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  label->setFont(font);
  label->setAutoFillBackground(true);
  SetColor(label, QPalette::Window, QColor(128, 128, 128));
  SetColor(label, QPalette::WindowText, Qt::white);
}

}  // namespace

TAboutBox::TAboutBox(const WindowBuild& build)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setFont(SansFont(14));
  setFixedSize(ClientWidth, ClientHeight);

  auto* panel = new BevelPanel(this, LayoutColor(11663605), Bevel::Lowered, Bevel::Raised);
  panel->setObjectName("Panel1");
  panel->setGeometry(10, 16, 346, 198);

  auto* icon = Label(panel, "ProgramIcon", {26, 26, 31, 23}, {});
  icon->setPixmap(FlagPicture());
  icon->setScaledContents(true);

  MakeHeading(Label(panel, "ProductName", {74, 20, 198, 20}, "Stintor"));
  MakeHeading(Label(panel, "Version", {36, 57, build.aboutVersionWidth, 20},
                    QString::fromLatin1(build.versionText.data(),
                                        static_cast<qsizetype>(build.versionText.size()))));
  Label(panel, "Comments", {52, 98, 248, 16}, "A season manager for Nascar 2/99");
  Label(panel, "Copyright", {100, 130, 152, 16}, "Free for every racer");
  Label(panel, "Credits", {27, 160, 292, 16}, "Qualify, race, score: one race at a time");

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setGeometry(137, 222, 92, 30);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
  }
}

}  // namespace stintor::win
