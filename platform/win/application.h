// The application object's share of the main-window program: its title and
// its hint. A control's hint shows as its tool tip; while the mouse is over
// it (or over a menu item) the hint becomes the application's current hint
// and the hint handler is told.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace stintor::win {

void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Gives a control or a menu item its hint.
void SetHint(QWidget* control, const QString& hint);
void SetHint(QAction* item, const QString& hint);

// Called whenever the current hint changes. An empty handler stops it.
void SetHintHandler(std::function<void()> handler);
QString CurrentHint();

}  // namespace stintor::win
