// The program's own small pictures, drawn in code, and its icon.
#pragma once

#include <QIcon>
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
// The icon of the program's windows, in each size the icon theme has.
QIcon ProgramIcon();

}  // namespace stintor::win
