// Controls drawn with one-pixel bevels: a panel with an outer and an inner
// bevel, filled with its colour, and the status bar with its sunken panel.
#pragma once

#include <QColor>
#include <QStatusBar>
#include <QWidget>

#include "win/form_data.h"

class QPainter;

namespace stintor::win {

// Draws one bevel along the rectangle's edges.
void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel);

class BevelPanel : public QWidget {
 public:
  BevelPanel(QWidget* parent, const QColor& color, Bevel outer, Bevel inner = Bevel::None);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  Bevel outer_;
  Bevel inner_;
};

// A status bar of the button face colour with one simple panel sunk into it,
// which shows the message.
class PanelStatusBar : public QStatusBar {
 public:
  explicit PanelStatusBar(QWidget* parent);

  // Where the panel lies in the bar.
  QRect PanelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace stintor::win
