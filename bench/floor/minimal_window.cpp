// The floor of a window program's start: one plain window, shown and
// painted, then its message loop.
#include <windows.h>

namespace {

LRESULT CALLBACK Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_QUIT makes GetMessageA return 0, which ends the loop in WinMain; without it the process
  // would outlive its window.
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA kind{};
  kind.lpfnWndProc = Handle;
  kind.hInstance = instance;
  kind.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour given in place of a brush must have 1 added to it.
  kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  kind.lpszClassName = "MinimalWindow";
  if (RegisterClassA(&kind) == 0) return 1;
  const HWND window =
      CreateWindowA("MinimalWindow", "Minimal window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                    CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, show);
  // Sends WM_PAINT straight to Handle instead of leaving it until the queue is empty.
  UpdateWindow(window);
  MSG message{};
  // GetMessageA returns -1 on an error, so the test is for above zero.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
