/*
 * Runs the message loop and hangs two services on it: steps to be run later and the hint under the
 * mouse. Later posts a step to a hidden window, whose procedure runs it when a loop dispatches the
 * message, so OpenApplication has to come first. RunMessages shows each message to FollowMouse
 * before dispatching it, and that looks up the hints SetHint recorded and passes changes to the
 * handler. All of this state is shared by the whole process and has no lock.
 */
#include "platform/win/application_windows.h"

#include <commctrl.h>

#include <map>

namespace stintor::win {
namespace {

// Posted to the loop window with a heap-allocated step in lParam.
constexpr UINT RunLater = WM_APP;
constexpr const char* LoopWindowClass = "StintorLoop";

struct Hints {
  std::map<HWND, std::string> ofControl;
  std::map<HWND, HWND> tipOfWindow;  // each top-level window's tool tip
  std::string current;
  std::function<void()> handler;
};
Hints& TheHints() {
  static Hints hints;
  return hints;
}

HWND& LoopWindow() {
  static HWND window = nullptr;
  return window;
}

LRESULT CALLBACK LoopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != RunLater) return DefWindowProcA(window, message, wParam, lParam);
  // Takes over the step that Later allocated, so it is freed after the call even if the step
  // throws.
  const std::unique_ptr<std::function<void()>> step(
      reinterpret_cast<std::function<void()>*>(lParam));
  (*step)();
  return 0;
}

// The mouse over a control: its hint, or the hint of the control it lies
// in; none over the bare window.
void FollowMouse(const MSG& message) {
  if (message.message != WM_MOUSEMOVE && message.message != WM_NCMOUSEMOVE) return;
  const Hints& hints = TheHints();
  for (HWND window = message.hwnd; window != nullptr; window = GetParent(window)) {
    if (const auto hint = hints.ofControl.find(window); hint != hints.ofControl.end()) {
      SetCurrentHint(hint->second);
      return;
    }
    // Stop at the top-level window: for a window without WS_CHILD, GetParent gives its owner, and
    // the search would run on into another window's controls.
    if ((GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  SetCurrentHint("");
}

// Fifteen characters are enough here: a longer class name is cut off but still differs from
// "Button". The comparison ignores case, as Windows does with class names.
bool IsButton(HWND window) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  return lstrcmpiA(name, "Button") == 0;
}

// Presses buttons by sending the messages a user's click would cause. Press and Close return only
// after the window has handled them. Press expects HasButton to have been true for the name.
class SystemPressedWindow : public PressedWindow {
 public:
  explicit SystemPressedWindow(HWND window) : window_(window) {}
  bool IsOpen() const override { return IsWindow(window_) && IsWindowVisible(window_); }
  bool HasButton(const std::string& name) const override { return Find(name) != nullptr; }
  void Press(const std::string& name) override {
    // As a click tells the button's parent.
    HWND button = Find(name);
    // Sent to the button's own parent, which need not be window_, because Find also looks inside
    // nested child windows.
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  }
  void Close() override { SendMessageA(window_, WM_CLOSE, 0, 0); }
  // Qualified, since the member hides the free function. The step belongs to the loop window, so
  // it still runs if window_ has been closed by then.
  void Later(std::function<void()> step) override { win::Later(std::move(step)); }

 private:
  HWND Find(const std::string& name) const {
    struct Search {
      const std::string& name;
      HWND found;
    } search{name, nullptr};
    EnumChildWindows(
        window_,
        [](HWND child, LPARAM lParam) {
          // The callback can capture nothing, so the name and the result travel through lParam;
          // returning FALSE ends the search at the first match.
          auto& s = *reinterpret_cast<Search*>(lParam);
          if (IsButton(child) && IsWindowVisible(child) && IsWindowEnabled(child) &&
              ShownText(WindowText(child)) == s.name) {
            s.found = child;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  HWND window_;
};

}  // namespace

bool OpenApplication() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&controls)) return false;
  WNDCLASSA loop{};
  loop.lpfnWndProc = LoopProcedure;
  loop.hInstance = GetModuleHandleA(nullptr);
  loop.lpszClassName = LoopWindowClass;
  RegisterClassA(&loop);
  // A message-only window: it is never shown, and any loop on this thread dispatches to it,
  // including the one inside a system message box.
  LoopWindow() = CreateWindowExA(0, LoopWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 loop.hInstance, nullptr);
  return LoopWindow() != nullptr;
}

// Runs until done says so, or until WM_QUIT when done is empty. As done is asked only between
// messages, whatever makes it true has to happen while a message is handled, or the loop sleeps
// until the next one.
void RunMessages(HWND dialog, const std::function<bool()>& done) {
  MSG message;
  while (!(done && done())) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
      // The end of the loop reaches the outer loops too.
      if (done) PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // Before the dispatch, because handling the message may destroy its window.
    FollowMouse(message);
    // IsDialogMessageA dispatches what it accepts, so such a message must not be dispatched again
    // below. The dialog may be destroyed while the loop runs, hence the IsWindow test.
    if (dialog != nullptr && IsWindow(dialog) && IsDialogMessageA(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The control must already sit in its final top-level window, as the tip is chosen by that window.
// A null or empty hint removes the one it had.
void SetHint(HWND control, const char* hint) {
  Hints& hints = TheHints();
  HWND window = GetAncestor(control, GA_ROOT);
  // A reference into the map: a missing entry appears as null, and the tip made below is stored
  // through it.
  HWND& tip = hints.tipOfWindow[window];
  if (tip == nullptr) {
    tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleA(nullptr),
                          nullptr);
  }
  // The tip follows the mouse over the control itself.
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // The control is named by its handle, and the tip watches the control's mouse messages itself,
  // so the loop need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // Removing first lets a second call replace the hint; for a control not yet known it does
  // nothing.
  SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  if (hint == nullptr || *hint == '\0') {
    hints.ofControl.erase(control);
    return;
  }
  hints.ofControl[control] = hint;
  tool.lpszText = const_cast<char*>(hint);  // copied by the tip
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void SetCurrentHint(const std::string& hint) {
  Hints& hints = TheHints();
  // Mouse moves arrive in streams, so the handler hears only of a change. The new hint is stored
  // before the call, for the handler to read.
  if (hint == hints.current) return;
  hints.current = hint;
  if (hints.handler) hints.handler();
}

std::string CurrentHint() { return TheHints().current; }

void SetHintHandler(std::function<void()> handler) { TheHints().handler = std::move(handler); }

void Later(std::function<void()> step) {
  auto* posted = new std::function<void()>(std::move(step));
  // A step that could not be posted is deleted here and does not run; otherwise LoopProcedure owns
  // it.
  if (!PostMessageA(LoopWindow(), RunLater, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

std::shared_ptr<PressedWindow> PressableWindow(HWND window) {
  return std::make_shared<SystemPressedWindow>(window);
}

void RegisterWindowClass(const char* name, WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The resource the programs carry (win/resources/stintor.rc).
  windowClass.hIcon = LoadIconA(windowClass.hInstance, "STINTOR");
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageA(windowClass.hInstance, "STINTOR", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);  // fails harmlessly when it is there already
}

std::string WindowText(HWND window) {
  // One more than the length, for the terminating null that GetWindowTextA writes. The reported
  // length may exceed the real one, so the text is then cut to the count actually copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace stintor::win
