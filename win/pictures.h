// The program's own small pictures, drawn in code.
#pragma once

#include <QPixmap>

namespace stintor::win {

// Speed bar: an open door with an arrow leaving it.
QPixmap ExitPicture();
// Speed bar: an "i" in a blue disc.
QPixmap InfoPicture();
// About box: a chequered flag.
QPixmap FlagPicture();
// The OK-style button's tick.
QPixmap TickPicture();

}  // namespace stintor::win
