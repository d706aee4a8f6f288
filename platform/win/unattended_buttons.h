// The window's buttons pressed with nobody at the screen, for scripts and
// tests that run the real program: as STINTOR_BOXES answers its boxes.
#pragma once

class QWidget;

namespace stintor::win {

// Name of the environment variable that names the buttons to press, by the
// text they show (without the marker of the underlined letter), joined by
// ',': "Qualification session,OK,Race session".
inline constexpr const char* UnattendedButtonsVariable = "STINTOR_BUTTONS";

// Once the message loop runs, presses the buttons the variable names, each
// when the one before has done all it does, and then closes the window. A
// name that is no button shown and enabled in the window is said on
// standard error and closes the window too. In the unattended log each
// press is the entry "press|<name>". Nothing when the variable is unset or
// empty.
void PressUnattendedButtons(QWidget& window);

}  // namespace stintor::win
