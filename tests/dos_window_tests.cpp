// The menu screen's window on Windows, run under wine on a virtual X server
// (tests/support/with-x-server): the presenter's window shows the picture
// at the largest whole scale with black around it, takes keys from the
// keyboard as the DOS keyboard read gives them and takes its close as
// ESCAPE; the real stinta_b.exe opens it and a key reaches its menu, the
// same window takes the keyboard back after a sim session, a folder in use
// is shown on it, and the farewell reaches the console the program was
// started from. Built with STINTOR_WITHOUT_DISPLAY, for a run with no
// display at all: the program says so and ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/framebuffer.h"
#include "platform/gfx/picture_fit.h"
#include "platform/gfx/presenter.h"
#include "platform/host/files.h"
#include "tests/dos_weekend.h"

namespace stintor::dos::test {
namespace {

using stintor::test::ProgramRun;
using stintor::test::ScopedEnv;
using Clock = std::chrono::steady_clock;

constexpr auto Patience = std::chrono::seconds(20);

// Skips a test that needs a display when none could be had.
#define STINTOR_NEEDS_DISPLAY()                                               \
  if (const char* why = std::getenv("STINTOR_NO_X_SERVER"); why != nullptr) { \
    GTEST_SKIP() << "no display: " << why;                                    \
  }                                                                           \
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: DISPLAY is not set"

// The windows of these tests on a desktop of their own. wine gives a desktop
// the display of the first process that uses it, and the wine server's
// default one may have been made by a process without one.
const char* TestDesktop() {
  // Named for this run alone: a desktop outlives the process that made it
  // while its explorer runs, and process numbers come round again.
  static const std::string name = "stintor-window-tests-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(GetTickCount64());
  static const bool made = [] {
    const HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desktop != nullptr && SetThreadDesktop(desktop);
  }();
  EXPECT_TRUE(made) << "no desktop of its own";
  return name.c_str();
}

// The window of the menu screen that a process shows, once it is shown.
HWND ScreenWindowOf(DWORD process) {
  struct Search {
    DWORD process;
    HWND found;
  } search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (std::string(name) != "stinta_b" || !IsWindowVisible(window)) return TRUE;
        if (owner != s->process) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The real program in the weekend's utility folder, on the tests' desktop
// and its display (or none), its output in files beside the weekend, or
// given no handles at all, as a command prompt starts a window program.
class StartedProgram {
 public:
  enum class Output { Files, NoHandles };
  explicit StartedProgram(const DosWeekend& w, Output output = Output::Files)
      : out_(w.dir.path() / "out.txt"), err_(w.dir.path() / "err.txt") {
    ScopedEnv screen{"STINTA_SCREEN", nullptr};
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto create = [&](const fs::path& file) {
      return CreateFileA(file.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                         CREATE_ALWAYS, 0, nullptr);
    };
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string desktop = TestDesktop();
    startup.lpDesktop = desktop.data();
    const bool files = output == Output::Files;
    if (files) {
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdOutput = create(out_);
      startup.hStdError = create(err_);
    }
    std::string line = "\"" STINTA_B_PROGRAM "\"";
    PROCESS_INFORMATION child{};
    if (CreateProcessA(STINTA_B_PROGRAM, line.data(), nullptr, nullptr, files, 0, nullptr,
                       w.ws.util.string().c_str(), &startup, &child)) {
      CloseHandle(child.hThread);
      process_ = child.hProcess;
      id_ = child.dwProcessId;
    }
    if (files) {
      CloseHandle(startup.hStdOutput);
      CloseHandle(startup.hStdError);
    }
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ~StartedProgram() {
    if (process_ != nullptr) CloseHandle(process_);
  }
  DWORD Id() const { return id_; }

  // Its window once it shows; nothing when it ends first or takes too long.
  HWND Window() const {
    for (const auto end = Clock::now() + Patience; process_ != nullptr && Clock::now() < end;) {
      if (const HWND window = ScreenWindowOf(id_)) {
        // Time for its first paint.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return window;
      }
      if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) break;
    }
    return nullptr;
  }

  // Its end: a program still running after the wait is ended, status 99.
  ProgramRun Ended() {
    ProgramRun run;
    if (process_ == nullptr) return run;
    const auto milliseconds =
        static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Patience).count());
    if (WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    run.status = static_cast<int>(status);
    // Its lines end in a line feed, as on the other systems.
    if (!fs::exists(out_)) return run;
    run.out = stintor::test::ReadText(out_);
    std::erase(run.out, '\r');
    run.err = stintor::test::ReadText(err_);
    return run;
  }

 private:
  fs::path out_;
  fs::path err_;
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

#ifndef STINTOR_WITHOUT_DISPLAY
// The window's inside as the screen shows it, one RGB value a pixel.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Capture CaptureClient(HWND window) {
  Capture capture;
  RECT client{};
  GetClientRect(window, &client);
  capture.width = client.right;
  capture.height = client.bottom;
  const HDC screen = GetDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ before = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, capture.width, capture.height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* words = static_cast<const std::uint32_t*>(bits);
  capture.pixels.assign(words, words + static_cast<std::size_t>(capture.width) * capture.height);
  for (std::uint32_t& pixel : capture.pixels) pixel &= 0xFFFFFF;
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return capture;
}

std::uint32_t PaletteRgb(int index) {
  const gfx::Rgb rgb = gfx::kPalette[static_cast<std::size_t>(index)];
  return static_cast<std::uint32_t>(rgb.r) << 16 | static_cast<std::uint32_t>(rgb.g) << 8 | rgb.b;
}

// Each 40 x 30 block a colour of its own, so a shift or a wrong scale shows.
gfx::Framebuffer Pattern() {
  gfx::Framebuffer frame;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) frame.Set(x, y, (x / 40 + y / 30) % 16);
  }
  return frame;
}

// The pixels of the capture that are not what the picture at its fit shows
// (sampled at every block's corners and centre), and the black around it.
int WrongPixels(const Capture& capture, const gfx::Framebuffer& frame) {
  const gfx::PictureFit fit = gfx::FitPicture(capture.width, capture.height);
  int wrong = 0;
  for (int y = 0; y < capture.height; y += 7) {
    for (int x = 0; x < capture.width; x += 7) {
      const int px = (x - fit.x) / fit.scale;
      const int py = (y - fit.y) / fit.scale;
      const bool inside = x >= fit.x && y >= fit.y && frame.Contains(px, py);
      if (capture.At(x, y) != (inside ? PaletteRgb(frame.At(px, py)) : 0)) ++wrong;
    }
  }
  return wrong;
}

// Shows the frame and lets the window paint it.
void ShowAndSettle(gfx::Presenter& presenter, const gfx::Framebuffer& frame) {
  presenter.Present(frame);
  MSG message;
  const auto end = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < end) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  presenter.Present(frame);
}

// A key as the keyboard hands it to the window: down, then up, with its
// scan code; the window's thread makes the character of it.
void Press(HWND window, WORD key, bool extended = false) {
  const auto scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  const LPARAM down = 1 | scan << 16 | (extended ? LPARAM{1} << 24 : 0);
  PostMessageA(window, WM_KEYDOWN, key, down);
  PostMessageA(window, WM_KEYUP, key, down | LPARAM{3} << 30);
}

TEST(StintaBWindow, ShowsThePictureAtAWholeScaleTakesKeysAndClosesAsEscape) {
  STINTOR_NEEDS_DISPLAY();
  TestDesktop();
  const auto presenter = gfx::MakeWindowPresenter();
  ASSERT_EQ(presenter->Open(), gfx::kGraphicsOk);
  const gfx::Framebuffer frame = Pattern();
  ShowAndSettle(*presenter, frame);
  const HWND window = ScreenWindowOf(GetCurrentProcessId());
  ASSERT_NE(window, nullptr);

  // It opens at a whole scale of the picture, the picture filling it.
  Capture shown = CaptureClient(window);
  EXPECT_EQ(shown.width % gfx::kScreenWidth, 0) << shown.width;
  EXPECT_EQ(shown.width / gfx::kScreenWidth * gfx::kScreenHeight, shown.height) << shown.height;
  EXPECT_EQ(WrongPixels(shown, frame), 0);

  // Resized to a shape of its own, the picture keeps its shape: the
  // largest whole scale, centred, black around. (wine's screen here is
  // 1024 x 768, which no larger scale fits.)
  for (const auto& [width, height] : {std::pair{1000, 700}, {700, 500}, {645, 600}}) {
    RECT frameRect{0, 0, width, height};
    AdjustWindowRect(&frameRect, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(window, nullptr, 0, 0, frameRect.right - frameRect.left,
                 frameRect.bottom - frameRect.top, SWP_NOMOVE | SWP_NOZORDER);
    ShowAndSettle(*presenter, frame);
    const Capture resized = CaptureClient(window);
    EXPECT_EQ(resized.width, width);
    EXPECT_EQ(resized.height, height);
    EXPECT_EQ(WrongPixels(resized, frame), 0) << width << " x " << height;
  }

  // Keys from the keyboard, one at a time as a player types them: a letter
  // as its character, an arrow and a function key as 0 and the scan code.
  const struct {
    WORD key;
    bool extended;
    std::vector<std::uint8_t> bytes;
  } keys[] = {{'Y', false, {'y'}},
              {VK_UP, true, {0, 72}},
              {VK_F1, false, {0, 59}},
              {VK_RETURN, false, {13}},
              {VK_ESCAPE, false, {27}}};
  for (const auto& k : keys) {
    Press(window, k.key, k.extended);
    const std::optional<gfx::KeyPress> key = presenter->WaitKey(frame);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(key->bytes.begin(), key->bytes.begin() + key->count),
              k.bytes)
        << k.key;
  }

  // The window's close ends the wait with nothing, as ESCAPE ends a step.
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(presenter->WaitKey(frame).has_value());
  EXPECT_FALSE(IsWindowVisible(window));
  presenter->Close();
}

// Keys typed into the window reach the program: one answers the box of
// the race's install, ESCAPE at the menu ends the program with its farewell. Closing the window at
// the menu ends the menu as ESCAPE does, then the program, with status 3 and no farewell.
TEST(StintaBWindow, TheRealProgramShowsItsMenuAndTakesKeysAndTheClose) {
  STINTOR_NEEDS_DISPLAY();
  {
    DosWeekend w;
    w.WriteSettings();
    StartedProgram program(w);
    if (const HWND window = program.Window()) {
      // The menu is drawn once the program has painted it.
      Capture shown = CaptureClient(window);
      const auto lit = [&] {
        return std::count_if(shown.pixels.begin(), shown.pixels.end(),
                             [](std::uint32_t pixel) { return pixel != 0; });
      };
      for (const auto end = Clock::now() + Patience; lit() <= 1000 && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = CaptureClient(window);
      }
      EXPECT_EQ(shown.width % gfx::kScreenWidth, 0) << shown.width;
      EXPECT_EQ(shown.width / gfx::kScreenWidth * gfx::kScreenHeight, shown.height);
      EXPECT_GT(lit(), 1000) << "the menu is drawn";
      // A key for the box of the race's install, then ESCAPE at the menu.
      Press(window, VK_SPACE);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Press(window, VK_ESCAPE);
    } else {
      ADD_FAILURE() << "no window showed";
    }
    const ProgramRun run = program.Ended();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("Bye for now ! See you soon !\n")) << run.out;
  }
  {
    DosWeekend w;
    w.WriteSettings();
    StartedProgram program(w);
    const HWND window = program.Window();
    EXPECT_NE(window, nullptr) << "no window showed";
    if (window != nullptr) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    const ProgramRun run = program.Ended();
    EXPECT_EQ(run.status, gfx::kWindowClosedStatus) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the window was closed"), std::string::npos) << run.err;
  }
}

// A key as the player types it: to whichever window has the keyboard.
void Type(WORD key) {
  INPUT input[2] = {};
  for (INPUT& i : input) {
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = key;
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  }
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// The menu screen's window once it shows and has the keyboard; nothing
// when it does not get it in time.
HWND KeyboardWindowOf(DWORD process) {
  for (const auto end = Clock::now() + Patience; Clock::now() < end;) {
    const HWND window = ScreenWindowOf(process);
    if (window != nullptr && GetForegroundWindow() == window) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

// While the sim runs another window has the keyboard (the sim's own); when
// the sim returns, the menu screen's window is the one the player had, shown
// again with the keyboard: keys typed, not posted to it, reach the done box,
// the grid screen and the menu.
TEST(StintaBWindow, AfterASimSessionTheSameWindowTakesTheKeyboardAgain) {
  STINTOR_NEEDS_DISPLAY();
  DosWeekend w;
  w.WriteSettings();
  // Time for the test's window to take the keyboard while the sim runs.
  w.QualifyingScript(
      "sleep 2000\nsave-game daytona racesave.bin 50000\nwrite-qual-result 01 speed 180.750\n");
  ScopedEnv noPause{"STINTA_NO_PAUSE", "1"};
  StartedProgram program(w);
  if (const HWND first = program.Window()) {
    // The install box, qualifying, the start box, no parameters: the sim runs.
    for (const WORD key : {WORD{VK_SPACE}, WORD{'1'}, WORD{VK_SPACE}, WORD{VK_RETURN}}) {
      Press(first, key);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (const auto end = Clock::now() + Patience;
         ScreenWindowOf(program.Id()) != nullptr && Clock::now() < end;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ScreenWindowOf(program.Id()), nullptr) << "the window stays while the sim runs";
    const HWND sim = CreateWindowExA(0, "STATIC", "the sim", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     320, 200, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(sim);
    EXPECT_EQ(KeyboardWindowOf(program.Id()), first) << "the window has not the keyboard back";
    DestroyWindow(sim);
    // The done box, the grid screen, no race, ESCAPE at the menu.
    for (const WORD key : {WORD{VK_SPACE}, WORD{VK_SPACE}, WORD{'N'}, WORD{VK_ESCAPE}}) {
      Type(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  } else {
    ADD_FAILURE() << "no window showed";
  }
  const ProgramRun run = program.Ended();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("Bye for now ! See you soon !\n")) << run.out;
  EXPECT_TRUE(fs::exists(w.ws.util / "01qual_r.stn"));
}

// Another program holds the folder: the window shows why on the message
// panel, and a key ends the program with status 1.
TEST(StintaBWindow, AFolderInUseIsShownOnTheWindowUntilAKey) {
  STINTOR_NEEDS_DISPLAY();
  DosWeekend w;
  w.WriteSettings();
  const host::FolderLock held = host::FolderLock::Take(w.ws.util.string());
  ASSERT_TRUE(held.IsHeld());
  StartedProgram program(w);
  if (const HWND window = program.Window()) {
    // The panel, grey, across the middle of the screen.
    const Capture shown = CaptureClient(window);
    const gfx::PictureFit fit = gfx::FitPicture(shown.width, shown.height);
    EXPECT_EQ(shown.At(fit.x + 320 * fit.scale, fit.y + 205 * fit.scale), PaletteRgb(7));
    Press(window, VK_SPACE);
  } else {
    ADD_FAILURE() << "no window showed";
  }
  const ProgramRun run = program.Ended();
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "");
}

// The text of the console's screen, its lines joined by line feeds.
std::string ConsoleText() {
  const HANDLE screen =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::string text;
  if (GetConsoleScreenBufferInfo(screen, &info)) {
    std::string row(static_cast<std::size_t>(info.dwSize.X), ' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD read = 0;
      ReadConsoleOutputCharacterA(screen, row.data(), info.dwSize.X, COORD{0, y}, &read);
      text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
  }
  CloseHandle(screen);
  return text;
}

// Started with no output handles from a program with a console, as from a
// command prompt, it writes its farewell to that console.
TEST(StintaBWindow, ItSaysFarewellOnTheConsoleItWasStartedFrom) {
  STINTOR_NEEDS_DISPLAY();
  // A console of the test's own; the test's output keeps its handles.
  const HANDLE handles[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                            GetStdHandle(STD_ERROR_HANDLE)};
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  std::string said;
  {
    DosWeekend w;
    w.WriteSettings();
    StartedProgram program(w, StartedProgram::Output::NoHandles);
    if (const HWND window = program.Window()) {
      Press(window, VK_SPACE);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Press(window, VK_ESCAPE);
    } else {
      ADD_FAILURE() << "no window showed";
    }
    EXPECT_EQ(program.Ended().status, 0);
    said = ConsoleText();
  }
  FreeConsole();
  SetStdHandle(STD_INPUT_HANDLE, handles[0]);
  SetStdHandle(STD_OUTPUT_HANDLE, handles[1]);
  SetStdHandle(STD_ERROR_HANDLE, handles[2]);
  EXPECT_NE(said.find("Bye for now ! See you soon !"), std::string::npos) << said;
}

#else
// Without a display (the whole suite runs without one: wine's processes
// take theirs from the system's environment, not from ours) no window can
// be made: the program says so and ends with status 1, having written
// nothing.
TEST(StintaBWithoutDisplay, ItSaysSoAndEnds) {
  DosWeekend w;
  StartedProgram program(w);
  const ProgramRun run = program.Ended();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\n");
  EXPECT_NE(run.err.find("no window could be made"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(w.ws.util / "stinta.ini"));
}

#endif

}  // namespace
}  // namespace stintor::dos::test
