#include "platform/win/unattended_buttons.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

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

// One press at a time, from the message loop: a press runs a whole session,
// boxes and the sim included, before the next one is looked for.
void PressNext(const std::shared_ptr<PressedWindow>& window, const std::shared_ptr<Names>& names) {
  window->Later([window, names] {
    // Closed meanwhile, by a press or otherwise: nothing is left to press.
    if (!window->IsOpen()) return;
    if (names->empty()) {
      window->Close();
      return;
    }
    const std::string name = names->front();
    names->pop_front();
    if (!window->HasButton(name)) {
      std::fprintf(stderr, "%s: no button '%s' to press; the window is closed\n",
                   UnattendedButtonsVariable, name.c_str());
      window->Close();
      return;
    }
    if (!UnattendedLogFile().empty()) AppendToUnattendedLog("press|" + name);
    window->Press(name);
    PressNext(window, names);
  });
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

void PressUnattendedButtons(const std::shared_ptr<PressedWindow>& window) {
  const char* value = std::getenv(UnattendedButtonsVariable);
  if (value == nullptr || *value == '\0') return;
  PressNext(window, std::make_shared<Names>(SplitNames(value)));
}

}  // namespace stintor::win
