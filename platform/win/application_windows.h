// The application's share of the main-window program on Windows: the
// common controls, the message loop, the hint under the mouse and the
// steps run later from the loop. A control's hint becomes the current hint
// while the mouse is over it (the menus name theirs as they are selected)
// and the hint handler is told.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/win/unattended_buttons.h"

namespace stintor::win {

// Readies the common controls (the status bar) and the loop's own window;
// false when the system has none to give.
bool OpenApplication();

// Handles messages until the message loop's end (the main window's
// WM_DESTROY posts it) or until done says so, checked after each message.
// Keys in a window of dialog (the about box, the main window) move the
// focus and press its buttons as in a dialog box.
void RunMessages(HWND dialog, const std::function<bool()>& done = {});

// Gives a control its hint, which also shows as its tool tip; nullptr or ""
// takes it away.
void SetHint(HWND control, const char* hint);
// Makes the hint current, as the mouse over a control does.
void SetCurrentHint(const std::string& hint);
std::string CurrentHint();
// Called whenever the current hint changes. An empty handler stops it.
void SetHintHandler(std::function<void()> handler);

// Runs the step from the message loop, after what is waiting there.
void Later(std::function<void()> step);

// The window whose buttons PressUnattendedButtons presses.
std::shared_ptr<PressedWindow> PressableWindow(HWND window);

// A window class of the program's: the arrow cursor and the program's icon.
void RegisterWindowClass(const char* name, WNDPROC procedure = DefWindowProcA);

// The window's text (a caption, a button's text).
std::string WindowText(HWND window);

// From now on the window's messages go to view.Handle(message, wParam,
// lParam), which answers them.
template <class View>
LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<View*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return view->Handle(message, wParam, lParam);
}
template <class View>
void TakeWindow(HWND window, View& view) {
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ViewProcedure<View>));
}

}  // namespace stintor::win
