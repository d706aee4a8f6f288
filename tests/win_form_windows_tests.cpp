// The real stintorw.exe and stintorb.exe under wine: their windows, read
// back from the system while they run on the demo season, are the form
// data's, control by control; the memos hold their lines whole. (The menu
// is another process's and cannot be read from here.)
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "support/test_support.h"
#include "win/form_controls_windows.h"
#include "win/form_data.h"
#include "win/window_build.h"
#include "win/window_model.h"

namespace stintor::win {
namespace {

namespace fs = std::filesystem;

// The program, started in the demo's utility folder, ended with the test.
class RunningProgram {
 public:
  // The path is quoted so that one with spaces stays a single argument. The folder becomes the
  // program's current directory, and the environment is the test's own, passed on by the null
  // argument.
  RunningProgram(const char* program, const fs::path& folder) {
    std::string command = std::string("\"") + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    const std::string where = folder.string();
    // The call wants a writable command line, hence data() on a local string. On failure started_
    // stays false and process_ holds no handles to close.
    started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              where.c_str(), &startup, &process_) != 0;
  }
  // Asks the window to close, waits up to ten seconds, then ends the process by force with exit
  // code 2. The handles are closed last because the wait and the forced end both need them. A
  // program that never started leaves nothing to do.
  ~RunningProgram() {
    if (!started_) return;
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 2);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return started_; }
  // Closed as a user closes it, once the test has looked.
  void CloseAtEnd(HWND window) { window_ = window; }
  DWORD id() const { return process_.dwProcessId; }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
  // Stays null until CloseAtEnd. Without it no close message is sent, so a program that keeps
  // running uses up the whole wait and is then ended by force.
  HWND window_ = nullptr;
};

// The program's top-level window of that title, once it shows.
HWND WaitForWindow(DWORD process, const char* title) {
  // 400 tries with 50 ms between them give the program about 20 seconds to show the window; after
  // that the caller gets null.
  for (int tries = 0; tries < 400; ++tries) {
    struct Search {
      DWORD process;
      const char* title;
      HWND found;
    } search{process, title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) {
          auto& s = *reinterpret_cast<Search*>(lParam);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          char text[128] = "";
          GetWindowTextA(window, text, sizeof text);
          // Both must match, since another process may own a window of the same title. The text is
          // cut to 127 characters, so a longer title would not be found. Returning FALSE stops the
          // enumeration at the first match.
          if (owner == s.process && std::string(text) == s.title) {
            s.found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

// EnumChildWindows also visits children of children, so a control inside a panel is found from the
// form itself. The search stops at the first match, so an id has to be unique in the whole window.
// Null means no such control.
HWND ChildWithId(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lParam) {
        auto& s = *reinterpret_cast<Search*>(lParam);
        if (GetDlgCtrlID(child) != s.id) return TRUE;
        s.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Panels and group boxes share one class, as do buttons and speed buttons, so the class alone does
// not tell those kinds apart. The empty string after the switch matches no window class.
const char* ClassFor(ControlKind kind) {
  switch (kind) {
    case ControlKind::Panel:
    case ControlKind::GroupBox:
      return "StintorPanel";
    case ControlKind::Label:
      return "Static";
    case ControlKind::Memo:
      return "Edit";
    case ControlKind::Button:
    case ControlKind::SpeedButton:
      return "Button";
    case ControlKind::ListBox:
      return "ListBox";
    case ControlKind::StatusBar:
      return STATUSCLASSNAMEA;
  }
  return "";
}

// Each control of the table is a child window at its rectangle in its
// parent, of its kind, shown and enabled as at the start; a memo's lines
// are all there, each as laid out and each whole in the memo.
void ExpectControls(HWND root, std::string_view rootName, std::span<const FormControl> controls,
                    const WindowBuild& build) {
  // The id comes from the control's place in the table, so the window must have been built from
  // the same table in the same order.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // The expected values come from the entry as adapted to this build, not from the raw table.
    const FormControl control = AsBuilt(controls[i], build);
    SCOPED_TRACE(control.name);
    HWND window = ChildWithId(root, ControlId(i));
    ASSERT_NE(window, nullptr);
    HWND parent = GetParent(window);
    // Gives the place of the parent's entry in the table. If no entry has that name the result is
    // controls.size(), one past the last place.
    const auto parentIndex = [&] {
      const auto found = std::find_if(controls.begin(), controls.end(), [&](const FormControl& c) {
        return std::string_view(c.name) == control.parent;
      });
      return static_cast<std::size_t>(found - controls.begin());
    };
    if (control.parent == rootName) {
      EXPECT_EQ(parent, root);
    } else {
      EXPECT_EQ(GetDlgCtrlID(parent), ControlId(parentIndex()));
    }
    RECT rect;
    GetWindowRect(window, &rect);
    // GetWindowRect answers in screen coordinates, while the table's are relative to the parent.
    // The rectangle is passed as its two corner points, hence the count of 2.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, control.rect.left);
    EXPECT_EQ(rect.top, control.rect.top);
    EXPECT_EQ(rect.right - rect.left, control.rect.width);
    EXPECT_EQ(rect.bottom - rect.top, control.rect.height);
    // Compared without regard to case, because window class names are not case-sensitive.
    EXPECT_EQ(lstrcmpiA(ClassOf(window).c_str(), ClassFor(control.kind)), 0) << ClassOf(window);
    // The control's own style bit is read because IsWindowVisible would also be false when a
    // parent is hidden.
    EXPECT_EQ((GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0, control.shown);
    EXPECT_EQ(IsWindowEnabled(window) != 0, control.enabled);
    if (control.kind == ControlKind::Button) {
      char text[128] = "";
      GetWindowTextA(window, text, sizeof text);
      EXPECT_STREQ(text, control.text);
    }
    if (control.kind == ControlKind::Memo) {
      EXPECT_EQ((GetWindowLongPtrA(window, GWL_STYLE) & ES_READONLY) != 0, control.readOnly);
      // The edit control counts lines as displayed, so a line that wrapped would raise the count
      // above the table's. The assertion also guards the line positions read below.
      ASSERT_EQ(SendMessageA(window, EM_GETLINECOUNT, 0, 0),
                static_cast<LRESULT>(control.lines.size()));
      // The lines' spacing is the distance from the first line to the second.
      const auto top = [window](std::size_t line) {
        // A line is located by the index of its first character. The answer packs x and y into two
        // words, and the cast to short keeps a y above the visible area negative.
        const auto first = static_cast<WPARAM>(SendMessageA(window, EM_LINEINDEX, line, 0));
        return static_cast<short>(HIWORD(SendMessageA(window, EM_POSFROMCHAR, first, 0)));
      };
      RECT client;
      GetClientRect(window, &client);
      const int spacing = top(1) - top(0);
      EXPECT_GT(spacing, 0);
      EXPECT_LE(top(control.lines.size() - 1) + spacing, client.bottom) << "the last line is cut";
    }
    if (control.kind == ControlKind::ListBox) {
      EXPECT_EQ(SendMessageA(window, LB_GETITEMHEIGHT, 0, 0), control.itemHeight);
    }
  }
}

void ExpectClientSize(HWND window, int width, int height) {
  RECT client;
  GetClientRect(window, &client);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  EXPECT_EQ(client.right, width);
  EXPECT_EQ(client.bottom, height);
}

TEST(WindowsForm, EachControlIsTheFormDatas) {
  struct Case {
    const char* program;
    const WindowBuild& build;
  } cases[] = {{STINTORW_PROGRAM, StintorwWindowBuild}, {STINTORB_PROGRAM, StintorbWindowBuild}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // Declared before the program, so it is destroyed after it: the process has ended by the time
    // its folder is removed.
    test::TempDir dir;
    const test::ProgramRun demo =
        test::RunProgram(STINTOR_DEMO_PROGRAM, {(dir.path() / "demo").string()}, dir.path());
    ASSERT_EQ(demo.status, 0) << demo.err;
    // The environment is arranged before the program starts, because a process gets its copy when
    // it is created.
    const test::ScopedEnv boxes("STINTOR_BOXES", (dir.path() / "boxes.log").string().c_str());
    const test::ScopedEnv buttons("STINTOR_BUTTONS", nullptr);
    RunningProgram program(c.program, dir.path() / "demo" / "util");
    ASSERT_TRUE(program.started());

    const std::string caption(c.build.windowCaption);
    HWND form = WaitForWindow(program.id(), caption.c_str());
    ASSERT_NE(form, nullptr) << "no main window";
    // Registered before any further check, so a failed assertion below still closes the program
    // through its window.
    program.CloseAtEnd(form);
    // The about box is a second top-level window of the same process, open beside the form, so the
    // same search finds it by title.
    HWND about = WaitForWindow(program.id(), AboutBoxData().title);
    ASSERT_NE(about, nullptr) << "no about box";

    const FormData& data = MainFormData();
    ExpectClientSize(form, data.clientWidth, data.clientHeight);
    const LONG_PTR style = GetWindowLongPtrA(form, GWL_STYLE);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0) << "neither maximised nor resized";
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    ExpectControls(form, data.clientName, data.controls, c.build);

    const DialogData& box = AboutBoxData();
    ExpectClientSize(about, box.clientWidth, box.clientHeight);
    ExpectControls(about, box.name, box.controls, c.build);
  }
}

// Each results view's letters are its pixels high, as the Qt window's pixel
// size makes them; a cell that high would leave them a fifth smaller.
TEST(WindowsForm, TheResultsViewsLettersAreAsHighAsTheQtWindows) {
  const FormData& data = MainFormData();
  // An unshown parent in the test's own process, so the controls can be built and called directly.
  // A popup without caption or border has a client area of exactly the size asked for.
  HWND root = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, data.clientWidth, data.clientHeight,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(root, nullptr);
  const auto controls = FormControls::Build(data.controls, StintorwWindowBuild, root,
                                            data.clientName, data.color, data.font, [](Command) {});
  const auto list = std::find_if(data.controls.begin(), data.controls.end(),
                                 [](const FormControl& c) { return c.role == Role::ResultsList; });
  ASSERT_NE(list, data.controls.end());
  HWND window = controls->Window(list->name);
  for (WeekendSession session :
       {WeekendSession::Qualifying, WeekendSession::Race, WeekendSession::Standings}) {
    const int pixels = PixelsForPoints(ReportViewOf(session).fontPoints);
    controls->SetFontPixels(window, pixels);
    HDC dc = GetDC(window);
    // The font is read back from the control rather than assumed, then selected so that the
    // metrics are those of the face the system really chose.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    // The earlier font goes back before the device context is released, so the control's font is
    // not left selected in it.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // A face that stands in for the layout's rounds its scale by a pixel.
    EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, pixels, 1) << pixels;
    // The row height stays the table's for each session, whatever the font size.
    EXPECT_EQ(SendMessageA(window, LB_GETITEMHEIGHT, 0, 0), list->itemHeight);
  }
  // Destroying the parent destroys the controls built inside it as well.
  DestroyWindow(root);
}

}  // namespace
}  // namespace stintor::win
