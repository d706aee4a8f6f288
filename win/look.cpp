/*
 * Turns the layout's colour values and font records into Qt's own types, and changes a single role
 * in a widget's palette.
 */
#include "win/look.h"

#include <QPalette>
#include <QWidget>

namespace stintor::win {

// Red is the lowest byte and blue the third: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0,
// 255). Bits above the third byte are ignored.
QColor LayoutColor(Bgr color) {
  return QColor(static_cast<int>(color & 0xFFU), static_cast<int>((color >> 8) & 0xFFU),
                static_cast<int>((color >> 16) & 0xFFU));
}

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

QFont LayoutFont(const FormFont& font) {
  if (font.face == FontFace::Sans) return SansFont(font.pixels, font.bold);
  QFont courier;
  courier.setFamilies({"Courier", "Courier New", "DejaVu Sans Mono", "Monospace"});
  courier.setStyleHint(QFont::TypeWriter);
  courier.setFixedPitch(true);
  courier.setBold(font.bold);
  courier.setPixelSize(font.pixels);
  return courier;
}

// Works on a copy of the palette and sets it back, so the control's other roles keep their
// colours.
void SetColor(QWidget* control, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(role, color);
  control->setPalette(palette);
}

}  // namespace stintor::win
