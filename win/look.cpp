#include "look.h"

#include <QPalette>
#include <QWidget>

namespace stintor::win {

QColor LayoutColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFFU), static_cast<int>((bgr >> 8) & 0xFFU),
                static_cast<int>((bgr >> 16) & 0xFFU));
}

int PixelsForPoints(int points) { return (points * 120 + 36) / 72; }

QFont SansFont(int pixels, bool bold) {
  QFont font;
  // Where it is missing, a condensed face comes nearest to its narrow letters.
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans Condensed", "DejaVu Sans",
                    "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QFont CourierFont(int pixels) {
  QFont font;
  font.setFamilies({"Courier", "Courier New", "DejaVu Sans Mono", "Monospace"});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setBold(true);
  font.setPixelSize(pixels);
  return font;
}

void SetColor(QWidget* control, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(role, color);
  control->setPalette(palette);
}

}  // namespace stintor::win
