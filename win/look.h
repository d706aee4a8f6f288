// Colours and fonts of the main-window program's layout.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

class QWidget;

namespace stintor::win {

// A colour as the layout stores it: 0x00BBGGRR.
QColor LayoutColor(std::uint32_t bgr);

inline const QColor Navy(0, 0, 128);
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 128, 0);
inline const QColor Blue(0, 0, 255);
// Bars and buttons.
inline const QColor ButtonFace(192, 192, 192);

// The layout is drawn at 120 pixels per inch; a font size in points becomes
// this many pixels (rounded as the layout rounds them).
int PixelsForPoints(int points);

// "MS Sans Serif", or the nearest sans font where it is missing.
QFont SansFont(int pixels, bool bold = false);
// Fixed-pitch bold "Courier", or the nearest fixed-pitch font.
QFont CourierFont(int pixels);

// Sets one colour role of a control's palette.
void SetColor(QWidget* control, QPalette::ColorRole role, const QColor& color);

}  // namespace stintor::win
