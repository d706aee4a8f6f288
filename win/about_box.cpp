/*
 * Builds the about box as a fixed-size Qt dialog from its form data and centres it on the primary
 * screen's available area.
 */
#include "win/about_box.h"

#include <QGuiApplication>
#include <QScreen>

#include "win/form_widgets.h"
#include "win/look.h"

namespace stintor::win {

TAboutBox::TAboutBox(const WindowBuild& build)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  const DialogData& dialog = AboutBoxData();
  setObjectName(dialog.name);
  setWindowTitle(dialog.title);
  setFont(LayoutFont(dialog.font));
  setFixedSize(dialog.clientWidth, dialog.clientHeight);
  BuildControls(dialog.controls, build, this, dialog.name, [this](Command command) {
    // Accepting ends the dialog's modal loop; other commands do nothing here.
    if (command == Command::CloseAbout) accept();
  });

  // Without a primary screen the window system places the box.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(dialog.clientWidth / 2, dialog.clientHeight / 2));
  }
}

}  // namespace stintor::win
