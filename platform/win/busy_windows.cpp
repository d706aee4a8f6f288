/*
 * Keeps an event filter on the application object for as long as a BusyWindows lives, so events
 * for the program's widgets pass through it before their receivers. ProcessEvents runs what is
 * waiting under that filter: input is swallowed, paints and timers go on.
 */
#include "platform/win/busy_windows.h"

#include <QApplication>
#include <QEvent>

namespace stintor::win {

struct BusyWindows::InputFilter : QObject {
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::HoverEnter:
      case QEvent::HoverMove:
      case QEvent::HoverLeave:
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::StatusTip:
      case QEvent::ToolTip:
        return true;
      // Returning true is not enough here: a close event starts out accepted, and the window would
      // still close unless it is marked ignored.
      case QEvent::Close:
        // A window closed now would end the program under the engine.
        event->ignore();
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

BusyWindows::BusyWindows() : filter_(std::make_unique<InputFilter>()) {
  QApplication::instance()->installEventFilter(filter_.get());
}

BusyWindows::~BusyWindows() { QApplication::instance()->removeEventFilter(filter_.get()); }

// Does not wait when nothing is pending, so it can be called repeatedly from a waiting loop.
void BusyWindows::ProcessEvents() { QApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace stintor::win
