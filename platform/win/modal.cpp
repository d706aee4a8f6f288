/*
 * Runs the dialog's own nested event loop unless a hook is set, which then supplies the result.
 */
#include "platform/win/modal.h"

#include <QDialog>

namespace stintor::win {
namespace {

ModalHook& Hook() {
  static ModalHook hook;
  return hook;
}

}  // namespace

int ShowModal(QDialog& dialog) { return Hook() ? Hook()(dialog) : dialog.exec(); }

void SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

}  // namespace stintor::win
