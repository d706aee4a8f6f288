// The about box: product name, this build's version and the credits.
#pragma once

#include <QDialog>

#include "window_build.h"

namespace stintor::win {

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(const WindowBuild& build);
};

}  // namespace stintor::win
