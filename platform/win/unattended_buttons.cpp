#include "platform/win/unattended_buttons.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "platform/win/message_box.h"

namespace stintor::win {
namespace {

using Names = std::deque<std::string>;

Names SplitNames(const std::string& value) {
  Names names;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    if (end > start) names.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// The text as the button shows it: "&&" is an ampersand, a lone '&' marks
// the underlined letter.
std::string ShownText(const QPushButton& button) {
  const std::string text = button.text().toStdString();
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

QPushButton* FindButton(QWidget& window, const std::string& name) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->isVisible() && button->isEnabled() && ShownText(*button) == name) return button;
  }
  return nullptr;
}

// One press at a time, from the message loop: a press runs a whole session,
// boxes and the sim included, before the next one is looked for.
void PressNext(const QPointer<QWidget>& window, const std::shared_ptr<Names>& names) {
  QTimer::singleShot(0, window, [window, names] {
    // Closed meanwhile, by a press or otherwise: nothing is left to press.
    if (window.isNull() || !window->isVisible()) return;
    if (names->empty()) {
      window->close();
      return;
    }
    const std::string name = names->front();
    names->pop_front();
    QPushButton* button = FindButton(*window, name);
    if (button == nullptr) {
      std::fprintf(stderr, "%s: no button '%s' to press; the window is closed\n",
                   UnattendedButtonsVariable, name.c_str());
      window->close();
      return;
    }
    if (!UnattendedLogFile().empty()) AppendToUnattendedLog("press|" + name);
    button->click();
    PressNext(window, names);
  });
}

}  // namespace

void PressUnattendedButtons(QWidget& window) {
  const char* value = std::getenv(UnattendedButtonsVariable);
  if (value == nullptr || *value == '\0') return;
  PressNext(&window, std::make_shared<Names>(SplitNames(value)));
}

}  // namespace stintor::win
