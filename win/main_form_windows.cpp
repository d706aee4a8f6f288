/*
 * Draws the main window with plain Windows API calls and feeds its messages to the window model.
 * The constructor makes the window, the menu and the controls in that order, then starts the
 * model, which answers through the FormView overrides. Handle offers a message to the controls
 * first, then deals with menu and closing messages, and leaves the rest to DefWindowProcA.
 * BuildMenu fills the tables from which Handle takes a menu item's command and MenuSelected its
 * hint. Destroying the window posts the quit message that ends the message loop.
 */
#include "win/main_form_windows.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win/application_windows.h"
#include "platform/win/browser.h"
#include "platform/win/message_box.h"
#include "win/about_box_windows.h"

namespace stintor::win {
namespace {

constexpr const char* WindowClass = "StintorMainForm";
constexpr int FirstMenuId = 1000;
// The status bar's one simple panel.
constexpr WPARAM SimplePanel = 255;

// A fixed single border with the system menu and, as laid out, the
// minimise box: neither resized nor maximised.
DWORD StyleOf(const FormData& form) {
  // WS_CLIPCHILDREN keeps the window from painting its background over the controls.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (form.minimizeBox) style |= WS_MINIMIZEBOX;
  if (form.sizeable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  return style;
}

}  // namespace

TMainForm::TMainForm(const WindowBuild& build)
    : build_(build), ui_(build, openDialog_), model_(build.engine, ui_, *this) {
  const FormData& form = MainFormData();
  openDialog_.title = form.openDialog.title;
  openDialog_.filter = form.openDialog.filter;

  RegisterWindowClass(WindowClass);
  const DWORD style = StyleOf(form);
  RECT frame{0, 0, form.clientWidth, form.clientHeight};
  // Grows the client rectangle to the whole frame. TRUE allows for a menu of one line only, hence
  // the second sizing below. Left and top become negative, so width and height are taken as
  // differences.
  AdjustWindowRectEx(&frame, style, TRUE, 0);
  // The caption need not end in a zero byte, which the API call requires, so a string is made of
  // it.
  const std::string caption(build.windowCaption);
  window_ = CreateWindowExA(0, WindowClass, caption.c_str(), style, form.left, form.top,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  TakeWindow(window_, *this);
  BuildMenu();
  // A menu that wraps takes client area: the client keeps its laid-out size.
  RECT client;
  GetClientRect(window_, &client);
  // Adds the height that extra menu lines took. If 400 was laid out and the client measures 380,
  // the window grows by 20; with a menu of one line the difference is 0.
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
               frame.bottom - frame.top + form.clientHeight - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  controls_ = FormControls::Build(form.controls, build, window_, form.clientName, form.color,
                                  form.font, [this](Command command) { model_.Do(command); });
  ui_.UseStatusLine([this](const std::string& text) { ShowStatus(text); },
                    [] { return CurrentHint(); });
  // Comes last, so that the controls and the status line are there for whatever the model shows
  // while starting.
  model_.Start();
}

// The window may be gone already, as after WM_CLOSE, so its handle is tested first. It is
// destroyed here in the body, while the members that Handle uses still live.
TMainForm::~TMainForm() {
  SetHintHandler({});
  if (IsWindow(window_)) DestroyWindow(window_);
}

void TMainForm::BuildMenu() {
  const FormData& form = MainFormData();
  HMENU bar = CreateMenu();
  for (const FormMenu& menu : form.menus) {
    HMENU shown = CreatePopupMenu();
    for (const FormMenuItem& item : menu.items) {
      // The count runs on over all menus, so ids stay unique: if the first menu has three items,
      // 1000 to 1002, the second begins at 1003.
      const int id = FirstMenuId + static_cast<int>(menuItems_.size());
      AppendMenuA(shown, MF_STRING, static_cast<UINT_PTR>(id), item.text);
      menuItems_.push_back({id, item.command, item.hint});
    }
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(shown), menu.text);
    // Null hints are stored too, so that the index stays equal to the menu's position in the bar.
    menuHints_.push_back(menu.hint);
  }
  // From here the bar and its popups belong to the window and are destroyed with it, so their
  // handles are not kept.
  SetMenu(window_, bar);
}

void TMainForm::FormCreate() {
  SetHintHandler([this] { ShowStatus(CurrentHint()); });
  model_.InstallRace();
}

void TMainForm::Show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // controls_ is still empty while the window and its menu are being made; messages of that time
  // go straight to the switch.
  if (controls_ && controls_->Handle(window_, message, wParam, lParam, result)) return result;
  switch (message) {
    // A menu item sends no window handle and a zero high word. A control puts its handle in lParam
    // and an accelerator puts 1 in the high word, so both of these go on to DefWindowProcA.
    case WM_COMMAND:
      // A menu item's.
      if (lParam == 0 && HIWORD(wParam) == 0) {
        const int id = LOWORD(wParam);
        const auto item = std::find_if(menuItems_.begin(), menuItems_.end(),
                                       [id](const MenuItem& m) { return m.id == id; });
        // An id that is not in the table does nothing, but the message still counts as handled.
        if (item != menuItems_.end()) model_.Do(item->command);
        return 0;
      }
      break;
    case WM_MENUSELECT:
      MenuSelected(wParam, lParam);
      return 0;
    case WM_CLOSE:
      // This sends WM_DESTROY, whose case below ends the message loop.
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

// The hint of the menu or item under the mouse, as the controls' hints.
void TMainForm::MenuSelected(WPARAM wParam, LPARAM lParam) {
  const UINT flags = HIWORD(wParam);
  if (flags == 0xFFFF && lParam == 0) {  // the menu closed
    SetCurrentHint("");
    return;
  }
  const char* hint = nullptr;
  if ((flags & MF_POPUP) != 0) {
    // For a popup the low word is a position, not an id. The handle must be the bar's: the second
    // popup of another menu would otherwise show the hint of the bar's second menu.
    const std::size_t position = LOWORD(wParam);
    if (reinterpret_cast<HMENU>(lParam) == GetMenu(window_) && position < menuHints_.size()) {
      hint = menuHints_[position];
    }
  } else {
    const int id = LOWORD(wParam);
    const auto item = std::find_if(menuItems_.begin(), menuItems_.end(),
                                   [id](const MenuItem& m) { return m.id == id; });
    if (item != menuItems_.end()) hint = item->hint;
  }
  // An entry without a hint clears the text, so that the hint of the last one does not stay.
  SetCurrentHint(hint == nullptr ? "" : hint);
}

// Needs controls_, so it must not be called before the constructor has built them.
HWND TMainForm::ControlOf(Role role) const { return controls_->Window(ControlWith(role).name); }

void TMainForm::ShowStatus(const std::string& text) {
  HWND status = ControlOf(Role::StatusLine);
  SendMessageA(status, SB_SETTEXTA, SimplePanel, reinterpret_cast<LPARAM>(text.c_str()));
  // Paints at once, so the text is seen even if the program does not get back to its message loop
  // for a while.
  UpdateWindow(status);
}

void TMainForm::ShowBox(const BoxText& box) { ShowMessageBox(box); }

void TMainForm::SetText(Role control, const std::string& latin1Text) {
  SetWindowTextA(ControlOf(control), latin1Text.c_str());
}

void TMainForm::SetState(const ControlState& state) {
  HWND control = ControlOf(state.control);
  // Enabled before it shows, hidden before it is disabled.
  if (state.shown) {
    EnableWindow(control, state.enabled ? TRUE : FALSE);
    ShowWindow(control, SW_SHOW);
  } else {
    ShowWindow(control, SW_HIDE);
    EnableWindow(control, state.enabled ? TRUE : FALSE);
  }
}

void TMainForm::ShowResults(const ResultsText& results) {
  HWND box = ControlOf(Role::ResultsBox);
  HWND list = ControlOf(Role::ResultsList);
  SetWindowTextA(box, results.caption.c_str());
  // In front of the memos and session buttons it covers.
  SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  controls_->SetFontPixels(list, results.fontPixels);
  // Redrawing is off while the list is emptied and refilled, so it is not painted again for each
  // line. It must be switched on again before the box is invalidated, or the list would stay
  // unpainted.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : results.lines) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(box, nullptr, TRUE);
}

void TMainForm::Focus(Role control) { SetFocus(ControlOf(control)); }

void TMainForm::OpenPage(const std::string& hostPath) {
  // The shell answers at once, while the window is there.
  OpenInBrowser(hostPath, [this, hostPath] { model_.PageNotOpened(hostPath); });
}

// Does nothing until UseAboutBox has given the box.
void TMainForm::ShowAbout() {
  if (aboutBox_ != nullptr) aboutBox_->ShowModal(window_);
}

// Destroys the window directly, without a WM_CLOSE. When it is already gone, the call does
// nothing.
void TMainForm::CloseWindow() {
  if (IsWindow(window_)) DestroyWindow(window_);
}

}  // namespace stintor::win
