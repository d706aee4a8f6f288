// The application object's share of the main-window program: its title and
// its hint. A control's hint shows as its tool tip; while the mouse is over
// it (or over a menu item) the hint becomes the application's current hint
// and the hint handler is told.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/unattended_buttons.h"

class QAction;
class QApplication;
class QWidget;

namespace stintor::win {

// Makes the application object. Where it could open no window Qt would
// abort; instead a line goes to standard error and the program ends with
// status 1: noDisplayText when no display is named and no platform chosen
// (nothing is returned, the caller ends), unreachableText when the
// platform could not start on the display named.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const std::string& noDisplayText,
                                              std::string unreachableText);

void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Gives a control or a menu item its hint.
void SetHint(QWidget* control, const QString& hint);
void SetHint(QAction* item, const QString& hint);

// Called whenever the current hint changes. An empty handler stops it.
void SetHintHandler(std::function<void()> handler);
QString CurrentHint();

// The window whose buttons PressUnattendedButtons presses.
std::shared_ptr<PressedWindow> PressableWindow(QWidget& window);

}  // namespace stintor::win
