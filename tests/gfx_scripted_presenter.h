// A presenter for the screen suites: keys come from a script, and the frame
// the user would see at each key wait is kept for the test to look at.
#pragma once

#include <deque>
#include <vector>

#include "platform/gfx/presenter.h"

namespace stintor::gfx::testing {

class ScriptedPresenter : public Presenter {
 public:
  explicit ScriptedPresenter(std::vector<KeyPress> keys, int openResult = kGraphicsOk)
      : keys_(keys.begin(), keys.end()), openResult_(openResult) {}

  int Open() override {
    ++opens;
    return openResult_;
  }
  void Close() override { ++closes; }
  void Present(const Framebuffer&) override {}
  std::optional<KeyPress> WaitKey(const Framebuffer& frame) override {
    shown.push_back(frame);
    if (keys_.empty()) return KeyPress{{13, 0}, 1};  // Enter closes anything left open
    KeyPress next = keys_.front();
    keys_.pop_front();
    if (next.count == 0) return std::nullopt;
    return next;
  }

  std::vector<Framebuffer> shown;
  int opens = 0;
  int closes = 0;

 private:
  std::deque<KeyPress> keys_;
  int openResult_;
};

// In a script: the user closes the window at this key wait.
inline constexpr KeyPress WindowClose{{0, 0}, 0};
inline KeyPress Byte(int b) { return KeyPress{{static_cast<std::uint8_t>(b), 0}, 1}; }
inline KeyPress Extended(int second) { return KeyPress{{0, static_cast<std::uint8_t>(second)}, 2}; }
// One key press per character of a text.
inline std::vector<KeyPress> Typed(std::string_view text) {
  std::vector<KeyPress> keys;
  for (char c : text) keys.push_back(Byte(static_cast<unsigned char>(c)));
  return keys;
}

}  // namespace stintor::gfx::testing
