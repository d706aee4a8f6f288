// Modal windows of the main-window program go through here, so a test can
// look at them and close them without a nested event loop of its own.
#pragma once

#include <functional>

class QDialog;

namespace stintor::win {

// Shows the dialog modally and returns its result.
int ShowModal(QDialog& dialog);

// When set, the hook gets the dialog instead and returns its result.
using ModalHook = std::function<int(QDialog&)>;
void SetModalHook(ModalHook hook);

}  // namespace stintor::win
