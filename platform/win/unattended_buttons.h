// The window's buttons pressed with nobody at the screen, for scripts and
// tests that run the real program: as STINTOR_BOXES answers its boxes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace stintor::win {

// Name of the environment variable that names the buttons to press, by the
// text they show (without the marker of the underlined letter), joined by
// ',': "Qualification session,OK,Race session".
inline constexpr const char* UnattendedButtonsVariable = "STINTOR_BUTTONS";

// What pressing needs of a window, in its toolkit (application.h,
// application_windows.h make one).
class PressedWindow {
 public:
  virtual ~PressedWindow() = default;
  // Not closed, and shown.
  virtual bool IsOpen() const = 0;
  // Whether a button shown and enabled has the name as its ShownText.
  virtual bool HasButton(const std::string& name) const = 0;
  // Clicks that button, and returns once the click has done all it does.
  virtual void Press(const std::string& name) = 0;
  virtual void Close() = 0;
  // Runs the step from the message loop, once what waits there is done;
  // never after the window has gone.
  virtual void Later(std::function<void()> step) = 0;
};

// Once the message loop runs, presses the buttons the variable names, each
// when the one before has done all it does, and then closes the window. A
// name that is no button shown and enabled in the window is said on
// standard error and closes the window too. In the unattended log each
// press is the entry "press|<name>". Nothing when the variable is unset or
// empty.
void PressUnattendedButtons(const std::shared_ptr<PressedWindow>& window);

// A button's text as it shows: "&&" is an ampersand, a lone '&' marks the
// underlined letter.
std::string ShownText(std::string_view text);

}  // namespace stintor::win
