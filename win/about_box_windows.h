// The about box, as the Windows API draws it from its form data
// (AboutBoxData in form_data.h): product name, this build's version and the
// credits.
#pragma once

#include <windows.h>

#include <memory>

#include "win/form_controls_windows.h"
#include "win/window_build.h"

namespace stintor::win {

class TAboutBox {
 public:
  explicit TAboutBox(const WindowBuild& build);
  ~TAboutBox();
  TAboutBox(const TAboutBox&) = delete;
  TAboutBox& operator=(const TAboutBox&) = delete;

  // Shows the box in front of the owner, which takes no input meanwhile,
  // until its OK button, Enter, Escape or its close box ends it.
  void ShowModal(HWND owner);
  HWND Window() const { return window_; }
  // The window's messages.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND window_ = nullptr;
  std::unique_ptr<FormControls> controls_;
  bool closed_ = false;
};

}  // namespace stintor::win
