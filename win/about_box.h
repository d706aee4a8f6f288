// The about box: product name, this build's version and the credits.
#pragma once

#include <QDialog>

#include "build_config.h"

namespace stintor::win {

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(const BuildConfig& config);
};

}  // namespace stintor::win
