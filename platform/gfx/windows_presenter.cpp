// The window of the menu screen on Windows: the picture in a
// device-independent bitmap of palette indexes, drawn at the largest whole
// scale that fits the window with black around it; keys turned into the
// bytes of a DOS keyboard read.
#include <windows.h>

#include <cstdio>
#include <deque>
#include <memory>

#include "platform/gfx/picture_fit.h"
#include "platform/gfx/presenter.h"

namespace stintor::gfx {
namespace {

constexpr const char* WindowClass = "stinta_b";

// Second bytes of the extended keys, as the DOS keyboard read gives them.
// With NumLock off the system gives the keypad's cursor keys here; with it
// on, its digits arrive as characters.
std::uint8_t ExtendedCode(WPARAM key) {
  switch (key) {
    case VK_HOME:
      return 71;
    case VK_UP:
      return 72;
    case VK_PRIOR:
      return 73;
    case VK_LEFT:
      return 75;
    case VK_RIGHT:
      return 77;
    case VK_END:
      return 79;
    case VK_DOWN:
      return 80;
    case VK_NEXT:
      return 81;
    case VK_DELETE:
      return 83;
    default:
      if (key >= VK_F1 && key <= VK_F10) return static_cast<std::uint8_t>(59 + (key - VK_F1));
      return 0;
  }
}

// A bitmap header with the 16 colours of the palette, rows from the top.
struct PaletteBitmap {
  BITMAPINFOHEADER header;
  RGBQUAD colors[16];
};

class WindowsPresenter final : public Presenter {
 public:
  WindowsPresenter() = default;
  WindowsPresenter(const WindowsPresenter&) = delete;
  WindowsPresenter& operator=(const WindowsPresenter&) = delete;
  ~WindowsPresenter() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }

  // One window for the program's life: graphics mode closing around the
  // sim hides it, opening again shows it and gives it the keyboard back. A
  // window made anew after the sim would come up behind whatever had the
  // keyboard while the sim ran (its console, the desktop), and keys would
  // not reach it.
  int Open() override {
    if (window_ != nullptr) {
      Show();
      return kGraphicsOk;
    }
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &WindowsPresenter::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly when it is there already
    RECT frame = StartFrame();
    window_ = CreateWindowExA(0, WindowClass, "stinta_b", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
      std::fprintf(stderr, "stinta_b: no window could be made (system error %lu)\n",
                   GetLastError());
      return kGraphicsNotDetected;
    }
    Show();
    return kGraphicsOk;
  }

  void Close() override {
    if (window_ == nullptr) return;
    ShowWindow(window_, SW_HIDE);
    keys_.clear();
  }

  void Present(const Framebuffer& frame) override {
    if (window_ == nullptr) return;
    frame_ = frame;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
  }

  std::optional<KeyPress> WaitKey(const Framebuffer& frame) override {
    Present(frame);
    MSG message;
    while (keys_.empty() && !closed_) {
      if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
        closed_ = true;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (closed_) {
      std::fputs("stinta_b: the window was closed\n", stderr);
      return std::nullopt;
    }
    const KeyPress press = keys_.front();
    keys_.pop_front();
    return press;
  }

 private:
  void Show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    SetFocus(window_);
  }

  // The window's frame round the largest whole scale that fits the work
  // area (the desktop without its task bar).
  static RECT StartFrame() {
    RECT work{0, 0, kScreenWidth, kScreenHeight};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{0, 0, kScreenWidth, kScreenHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const int borderWidth = (frame.right - frame.left) - kScreenWidth;
    const int borderHeight = (frame.bottom - frame.top) - kScreenHeight;
    const int scale = LargestWholeScale(work.right - work.left - borderWidth,
                                        work.bottom - work.top - borderHeight);
    frame = {0, 0, kScreenWidth * scale, kScreenHeight * scale};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return frame;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WindowsPresenter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && self->Handle(window, message, w)) return 0;
    return DefWindowProcA(window, message, w, l);
  }

  // True when the message is taken here.
  bool Handle(HWND window, UINT message, WPARAM w) {
    switch (message) {
      case WM_PAINT:
        Paint(window);
        return true;
      case WM_ERASEBKGND:
        return true;  // the paint covers the whole window
      case WM_CLOSE:
        // Gone for the user at once, while the program ends its step.
        ShowWindow(window, SW_HIDE);
        closed_ = true;
        return true;
      case WM_CHAR:
        // Printables come as characters so the keyboard layout and shift
        // are honoured; Enter, Escape and Backspace come this way too.
        if (w == 8 || w == 13 || w == 27 || (w >= 32 && w <= 126)) {
          KeyPress press;
          press.bytes[0] = static_cast<std::uint8_t>(w);
          keys_.push_back(press);
        }
        return true;
      case WM_KEYDOWN:
        if (const std::uint8_t code = ExtendedCode(w); code != 0) {
          KeyPress press;
          press.bytes = {0, code};
          press.count = 2;
          keys_.push_back(press);
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  void Paint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const PictureFit fit = FitPicture(client.right, client.bottom);
    // Black round the picture, then the picture at its scale.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PaletteBitmap bitmap{};
    bitmap.header.biSize = sizeof bitmap.header;
    bitmap.header.biWidth = frame_.width();
    bitmap.header.biHeight = -frame_.height();
    bitmap.header.biPlanes = 1;
    bitmap.header.biBitCount = 8;
    bitmap.header.biCompression = BI_RGB;
    bitmap.header.biClrUsed = 16;
    for (std::size_t i = 0; i < 16; ++i) {
      bitmap.colors[i] = RGBQUAD{kPalette[i].b, kPalette[i].g, kPalette[i].r, 0};
    }
    // Rows of a bitmap are whole 32-bit words; 640 palette bytes are.
    StretchDIBits(dc, fit.x, fit.y, frame_.width() * fit.scale, frame_.height() * fit.scale, 0, 0,
                  frame_.width(), frame_.height(), frame_.pixels().data(),
                  reinterpret_cast<const BITMAPINFO*>(&bitmap), DIB_RGB_COLORS, SRCCOPY);
    EndPaint(window, &paint);
  }

  HWND window_ = nullptr;
  Framebuffer frame_;
  std::deque<KeyPress> keys_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Presenter> MakeWindowPresenter() { return std::make_unique<WindowsPresenter>(); }

}  // namespace stintor::gfx
