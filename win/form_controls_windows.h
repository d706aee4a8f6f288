// The Windows API's controls of the form data (form_data.h), shared by the
// main window and the about box: one child window for each control record,
// in the table's order, with its rectangle, text or lines, font, colours,
// hint, picture and state at start.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "win/form_data.h"
#include "win/window_build.h"

namespace stintor::win {

// What a window of the form must know to draw its controls: the window
// procedure of the form's own window hands every message to Handle first.
class FormControls {
 public:
  FormControls(const FormControls&) = delete;
  FormControls& operator=(const FormControls&) = delete;
  ~FormControls();

  // Makes the controls under root, the window the table names rootName,
  // whose ground is rootColor and whose font rootFont, each as this build
  // shows it (AsBuilt). A click on a control with a command calls
  // onCommand with it.
  static std::unique_ptr<FormControls> Build(std::span<const FormControl> controls,
                                             const WindowBuild& build, HWND root,
                                             std::string_view rootName, Bgr rootColor,
                                             const FormFont& rootFont,
                                             std::function<void(Command)> onCommand);

  // The control's window; nullptr for a name the table does not have.
  HWND Window(std::string_view name) const;

  // The colours, the drawn buttons, the clicks and the root's ground; true
  // when the message was handled, with its result.
  bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // A new font of that size for the control, its face and weight as laid
  // out; a list keeps its item height.
  void SetFontPixels(HWND control, int pixels);

  // One record, with what was made for it.
  struct Made;

 private:
  FormControls() = default;
  Made* Find(HWND window) const;
  void Make(const FormControl& control, HWND parent);

  HWND root_ = nullptr;
  std::function<void(Command)> onCommand_;
  std::vector<std::unique_ptr<Made>> made_;
};

// The window ID of the control at that index of its table (child IDs are
// unique within their parent only; these are unique in the window).
constexpr int ControlId(std::size_t index) { return 100 + static_cast<int>(index); }

// How a layout font's pixels are taken: as the height of its cell (a memo of
// n lines holds n lines whole) or of its letters, as the Qt window's pixel
// size takes them (a list, whose items have a height of their own).
enum class FontHeight { Cell, Letters };

// Made once: a colour's brush, a layout font.
HBRUSH BrushOf(Bgr color);
HFONT FontOf(const FormFont& font, FontHeight height = FontHeight::Cell);

}  // namespace stintor::win
