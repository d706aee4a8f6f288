/*
 * Paints four small pictures on transparent pixmaps and loads the program's icon from its
 * resources. Each picture is drawn from back to front, so a later shape covers an earlier one. The
 * Qt application object must exist before any of these functions is called, as pixmaps need it.
 */
#include "win/pictures.h"

#include <QPainter>
#include <QPainterPath>

// The icon's resources lie in the program's library; a static library's
// resources are linked in only when named.
static void InitProgramIconResource() { Q_INIT_RESOURCE(program_icon); }

namespace stintor::win {
namespace {

// A new pixmap holds undefined pixels, so it is cleared before anything is painted on it.
QPixmap Blank(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QPixmap ExitPicture() {
  QPixmap pixmap = Blank(24, 24);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(64, 32, 0), 1));
  p.setBrush(QColor(150, 90, 40));
  p.drawRect(3, 2, 10, 20);  // the door frame
  p.setBrush(QColor(200, 140, 70));
  p.drawPolygon(QPolygon({{3, 2}, {10, 5}, {10, 24}, {3, 22}}));  // the open leaf
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 140, 0));
  // The arrow: a shaft from y 10 to 14, then a head from y 6 to 18 with its point at x 23.
  p.drawPolygon(QPolygon({{12, 10}, {18, 10}, {18, 6}, {23, 12}, {18, 18}, {18, 14}, {12, 14}}));
  return pixmap;
}

QPixmap InfoPicture() {
  QPixmap pixmap = Blank(24, 24);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 128), 1));
  p.setBrush(QColor(40, 90, 220));
  p.drawEllipse(1, 1, 22, 22);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(10, 5, 4, 4);
  p.drawRect(10, 10, 4, 9);
  return pixmap;
}

QPixmap FlagPicture() {
  QPixmap pixmap = Blank(31, 23);
  QPainter p(&pixmap);
  p.fillRect(1, 0, 2, 23, QColor(96, 64, 32));  // the pole
  constexpr int square = 4;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 6; ++column) {
      // An even sum is black: the top left square (0 + 0) is black, and its neighbours across and
      // down (sum 1) are white.
      const QColor colour = (row + column) % 2 == 0 ? Qt::black : Qt::white;
      p.fillRect(4 + column * square, 1 + row * square, square, square, colour);
    }
  }
  p.setPen(Qt::black);
  // A one-pixel outline covers one pixel more than the size given, so 23 by 15 frames exactly the
  // 24 by 16 pixels of the squares.
  p.drawRect(4, 1, 6 * square - 1, 4 * square - 1);
  return pixmap;
}

QPixmap TickPicture() {
  QPixmap pixmap = Blank(18, 18);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tick;
  tick.moveTo(2, 9);
  tick.lineTo(7, 14);
  tick.lineTo(16, 3);
  p.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  return pixmap;
}

QIcon ProgramIcon() {
  // Has to run before the paths below are looked up, or the resources may not be registered.
  InitProgramIconResource();
  QIcon icon;
  for (const char* size : {"16x16", "32x32", "48x48", "256x256"}) {
    icon.addFile(QString(":/icons/%1/apps/stintor.png").arg(size));
  }
  return icon;
}

}  // namespace stintor::win
