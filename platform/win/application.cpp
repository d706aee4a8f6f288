/*
 * Creates the Qt application with a message handler in place that turns a fatal platform error
 * into one line and status 1, and afterwards serves its title, hints and button presses. SetHint
 * stores a hint as a status tip; Qt sends that as an event, which the one HintWatcher on the
 * application object catches, keeps and reports to the handler. The watcher is made on first use
 * and needs the application object to exist by then.
 */
#include "platform/win/application.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace stintor::win {
namespace {

// Said when the platform's start fails: Qt's fatal message there ends in
// abort(), and it blames the installation.
std::string& UnreachableText() {
  static std::string text;
  return text;
}
QtMessageHandler qtHandler = nullptr;

void EndWhenThePlatformFails(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
  if (type != QtFatalMsg) {
    if (qtHandler != nullptr) qtHandler(type, context, message);
    return;
  }
  std::fprintf(stderr, "%s\n", UnreachableText().c_str());
  // Ends here without running destructors or exit handlers, since the application object is only
  // half built; returning would let Qt go on to abort().
  std::_Exit(1);
}

// A variable set to nothing counts as not set.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Qt sends a status tip event up from the control under the mouse; taking
// it here makes one hint for the whole application.
class HintWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::StatusTip) return QObject::eventFilter(watched, event);
    // Stored before the handler runs, so that the handler can read it through CurrentHint.
    hint = static_cast<QStatusTipEvent*>(event)->tip();
    if (handler) handler();
    return true;
  }
  QString hint;
  std::function<void()> handler;
};

// One watcher per application object, going with it.
HintWatcher& Watcher() {
  // The pointer turns null when the application object deletes its child, so a later application
  // gets a new watcher, with no hint and no handler.
  static QPointer<HintWatcher> watcher;
  if (watcher.isNull()) {
    watcher = new HintWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
  }
  return *watcher;
}

// Holds the window weakly, because a press may close and delete it. Ask IsOpen before the other
// calls, and HasButton before Press, which uses what Find returns without a test.
class QtPressedWindow : public PressedWindow {
 public:
  explicit QtPressedWindow(QWidget& window) : window_(&window) {}
  bool IsOpen() const override { return !window_.isNull() && window_->isVisible(); }
  bool HasButton(const std::string& name) const override { return Find(name) != nullptr; }
  void Press(const std::string& name) override { Find(name)->click(); }
  void Close() override { window_->close(); }
  void Later(std::function<void()> step) override {
    // The window is the timer's context: the step runs from the event loop, and is dropped if the
    // window is deleted first.
    if (!window_.isNull()) QTimer::singleShot(0, window_, std::move(step));
  }

 private:
  QPushButton* Find(const std::string& name) const {
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
      if (button->isVisible() && button->isEnabled() &&
          ShownText(button->text().toStdString()) == name) {
        return button;
      }
    }
    return nullptr;
  }

  QPointer<QWidget> window_;
};

}  // namespace

// The caller's argc and argv must outlive the returned object, as QApplication keeps referring to
// them.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const std::string& noDisplayText,
                                              std::string unreachableText) {
  if (!Named("QT_QPA_PLATFORM") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s\n", noDisplayText.c_str());
    return nullptr;
  }
  // Set before the constructor runs, since the handler may need the text during it.
  UnreachableText() = std::move(unreachableText);
  qtHandler = qInstallMessageHandler(EndWhenThePlatformFails);
  auto application = std::make_unique<QApplication>(argc, argv);
  // From here on messages go to the earlier handler again; only the start of the platform is
  // covered.
  qInstallMessageHandler(qtHandler);
  return application;
}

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

std::shared_ptr<PressedWindow> PressableWindow(QWidget& window) {
  return std::make_shared<QtPressedWindow>(window);
}

}  // namespace stintor::win
