// The about box, as Qt draws it from its form data (AboutBoxData in
// form_data.h): product name, this build's version and the credits.
#pragma once

#include <QDialog>

#include "win/window_build.h"

namespace stintor::win {

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(const WindowBuild& build);
};

}  // namespace stintor::win
