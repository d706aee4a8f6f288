/*
 * Holds the four hooks for the object's lifetime: what arrives is recorded first, then answered
 * from a queue, a flag or a callback. The hooks capture this, so the destructor has to empty them.
 */
#include "platform/win/scripted_user.h"

#include <QDialog>

#include "platform/win/browser.h"
#include "platform/win/modal.h"

namespace stintor::win {

ScriptedUser::ScriptedUser() {
  SetBoxHook([this](const BoxText& box) {
    boxes.push_back(box);
    // Runs before the queue is read, so onBox can still add the answer for this very box.
    if (onBox) onBox(box);
    if (boxAnswers.empty()) return DismissAnswer(box);
    const BoxAnswer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  });
  SetOpenDialogHook([this](const OpenDialogRequest& request) -> std::optional<std::string> {
    openDialogs.push_back(request);
    if (openDialogAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = openDialogAnswers.front();
    openDialogAnswers.pop_front();
    return answer;
  });
  SetBrowserHook([this](const std::string& hostPath) {
    openedPages.push_back(hostPath);
    return browserOpens;
  });
  SetModalHook([this](QDialog& dialog) {
    modalWindows.push_back(dialog.objectName().toStdString());
    // Set before onModal, so a handler that leaves the result alone gives Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (onModal) onModal(dialog);
    dialog.hide();
    return dialog.result();
  });
}

ScriptedUser::~ScriptedUser() {
  SetBoxHook({});
  SetOpenDialogHook({});
  SetBrowserHook({});
  SetModalHook({});
}

}  // namespace stintor::win
