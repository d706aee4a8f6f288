/*
 * Makes the about box once, hidden, and lets ShowModal show it as often as needed. The close
 * button, the dialog keys and the close box all just set closed_, which ends the message loop in
 * ShowModal. The window itself lives until the destructor.
 */
#include "win/about_box_windows.h"

#include "platform/win/application_windows.h"

namespace stintor::win {
namespace {

constexpr const char* WindowClass = "StintorAboutBox";
// The box's ground behind its panel: the dialogs' face.
constexpr Bgr DialogFace = ButtonFace;

}  // namespace

TAboutBox::TAboutBox(const WindowBuild& build) {
  const DialogData& dialog = AboutBoxData();
  RegisterWindowClass(WindowClass);
  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD extendedStyle = WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, dialog.clientWidth, dialog.clientHeight};
  // Grows the client size by the caption and borders, so the controls get the full laid-out area.
  AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // In the middle of the screen's work area.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // If this call fails, area keeps the whole screen set above.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  window_ = CreateWindowExA(extendedStyle, WindowClass, dialog.title, style,
                            area.left + (area.right - area.left - width) / 2,
                            area.top + (area.bottom - area.top - height) / 2, width, height,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  TakeWindow(window_, *this);
  controls_ = FormControls::Build(dialog.controls, build, window_, dialog.name, DialogFace,
                                  dialog.font, [this](Command command) {
                                    if (command == Command::CloseAbout) closed_ = true;
                                  });
}

TAboutBox::~TAboutBox() {
  // Windows destroys an owned window along with its owner, so the box may already be gone.
  if (IsWindow(window_)) DestroyWindow(window_);
}

void TAboutBox::ShowModal(HWND owner) {
  // Cleared for each showing, or a second one would end at once.
  closed_ = false;
  SetWindowLongPtrA(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  EnableWindow(owner, FALSE);
  ShowWindow(window_, SW_SHOWNORMAL);
  for (const FormControl& control : AboutBoxData().controls) {
    if (control.isDefault) SetFocus(controls_->Window(control.name));
  }
  RunMessages(window_, [this] { return closed_; });
  // The owner is enabled before the box hides; otherwise Windows could activate some other window.
  EnableWindow(owner, TRUE);
  ShowWindow(window_, SW_HIDE);
  SetActiveWindow(owner);
}

LRESULT TAboutBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // controls_ is null until Build returns, and messages can arrive before that.
  if (controls_ && controls_->Handle(window_, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_COMMAND:
      // Enter and Escape, as the dialog keys give them.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) closed_ = true;
      return 0;
    case WM_CLOSE:
      // Not passed on, since the default handling would destroy the window and it could not be
      // shown again.
      closed_ = true;
      return 0;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

}  // namespace stintor::win
