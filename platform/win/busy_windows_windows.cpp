#include <windows.h>

#include <vector>

#include "platform/win/busy_windows.h"

namespace stintor::win {
namespace {

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

// The program's windows are disabled meanwhile: the system sends them no
// clicks and no close of the window manager, which would end the program
// under the engine. Input that is already queued is dropped.
struct BusyWindows::InputFilter {
  std::vector<HWND> disabled;
};

BusyWindows::BusyWindows() : filter_(std::make_unique<InputFilter>()) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM filter) {
        if (IsWindowVisible(window) && IsWindowEnabled(window)) {
          reinterpret_cast<InputFilter*>(filter)->disabled.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(filter_.get()));
  for (HWND window : filter_->disabled) EnableWindow(window, FALSE);
}

BusyWindows::~BusyWindows() {
  ProcessEvents();  // the input of the busy time is dropped, not handled later
  for (HWND window : filter_->disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

void BusyWindows::ProcessEvents() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the message loop
      return;
    }
    if (IsInput(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace stintor::win
