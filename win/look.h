// Colours and fonts of the main-window program's layout, as Qt draws them.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "win/form_data.h"

class QWidget;

namespace stintor::win {

QColor LayoutColor(Bgr color);

// "MS Sans Serif", or the nearest sans font where it is missing.
QFont SansFont(int pixels, bool bold = false);
// The layout's font: the sans font above, or "Courier", or the nearest
// fixed-pitch font where it is missing.
QFont LayoutFont(const FormFont& font);

// Sets one colour role of a control's palette.
void SetColor(QWidget* control, QPalette::ColorRole role, const QColor& color);

}  // namespace stintor::win
