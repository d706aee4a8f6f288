/*
 * Paints one-pixel bevels in white and grey for panels and the status bar. Both widgets draw their
 * ground first and then call DrawBevel over it.
 */
#include "win/bevel_panel.h"

#include <QPainter>

#include "win/look.h"

namespace stintor::win {

void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel) {
  if (bevel == Bevel::None) return;
  const QColor light(255, 255, 255);
  const QColor dark(128, 128, 128);
  const QColor& topLeft = bevel == Bevel::Raised ? light : dark;
  const QColor& bottomRight = bevel == Bevel::Raised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  // Drawn second, so this colour takes the two corners the edges share, top right and bottom left.
  painter.setPen(bottomRight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

BevelPanel::BevelPanel(QWidget* parent, const QColor& color, Bevel outer, Bevel inner)
    : QWidget(parent), color_(color), outer_(outer), inner_(inner) {}

void BevelPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  DrawBevel(painter, rect(), outer_);
  // The inner bevel moves in by one pixel only when an outer one takes up the edge.
  const int outerWidth = outer_ == Bevel::None ? 0 : 1;
  DrawBevel(painter, rect().adjusted(outerWidth, outerWidth, -outerWidth, -outerWidth), inner_);
}

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);  // the window has a fixed size
  setAutoFillBackground(true);
  SetColor(this, QPalette::Window, LayoutColor(ButtonFace));
  SetColor(this, QPalette::WindowText, Qt::black);
}

// A bar of 300 by 20 has its panel at 1, 2 with a size of 298 by 17.
QRect PanelStatusBar::PanelRect() const { return rect().adjusted(1, 2, -1, -1); }

void PanelStatusBar::paintEvent(QPaintEvent* event) {
  // Comes first, as the base class would otherwise paint over the bevel.
  QStatusBar::paintEvent(event);  // the message
  QPainter painter(this);
  DrawBevel(painter, PanelRect(), Bevel::Lowered);
}

}  // namespace stintor::win
