#include "win/application.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStatusTipEvent>
#include <QWidget>

namespace stintor::win {
namespace {

// Qt sends a status tip event up from the control under the mouse; taking
// it here makes one hint for the whole application.
class HintWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::StatusTip) return QObject::eventFilter(watched, event);
    hint = static_cast<QStatusTipEvent*>(event)->tip();
    if (handler) handler();
    return true;
  }
  QString hint;
  std::function<void()> handler;
};

// One watcher per application object, going with it.
HintWatcher& Watcher() {
  static QPointer<HintWatcher> watcher;
  if (watcher.isNull()) {
    watcher = new HintWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
  }
  return *watcher;
}

}  // namespace

void SetApplicationTitle(const QString& title) { QCoreApplication::setApplicationName(title); }

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

void SetHint(QWidget* control, const QString& hint) {
  control->setToolTip(hint);
  control->setStatusTip(hint);
}

void SetHint(QAction* item, const QString& hint) {
  item->setToolTip(hint);
  item->setStatusTip(hint);
}

void SetHintHandler(std::function<void()> handler) { Watcher().handler = std::move(handler); }

QString CurrentHint() { return Watcher().hint; }

}  // namespace stintor::win
