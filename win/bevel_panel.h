// A panel with an outer and an inner bevel of one pixel each, filled with
// its colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace stintor::win {

enum class Bevel { None, Raised, Lowered };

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

}  // namespace stintor::win
