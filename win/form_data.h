// The main window's form as data: the window, its menu, its open-file
// dialog and its controls, each with its place, text, font, colours, hint
// and what it does when clicked; and the about box's the same way. Plain
// C++: the Qt views build their widgets from these tables, and another
// toolkit draws the same windows from them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "win/window_build.h"

namespace stintor::win {

// A colour as the layout stores it: 0x00BBGGRR.
using Bgr = std::uint32_t;

inline constexpr Bgr Black = 0x000000;
inline constexpr Bgr White = 0xFFFFFF;
inline constexpr Bgr Navy = 0x800000;
inline constexpr Bgr Red = 0x0000FF;
inline constexpr Bgr Green = 0x008000;
inline constexpr Bgr Blue = 0xFF0000;
// Bars and buttons.
inline constexpr Bgr ButtonFace = 0xC0C0C0;

// The layout is drawn at 120 pixels per inch; a font size in points becomes
// this many pixels (rounded as the layout rounds them).
constexpr int PixelsForPoints(int points) { return (points * 120 + 36) / 72; }

enum class FontFace {
  Sans,     // "MS Sans Serif"
  Courier,  // fixed-pitch "Courier"
};
struct FormFont {
  FontFace face = FontFace::Sans;
  int pixels = 0;
  bool bold = false;
};

struct FormRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

enum class ControlKind {
  Panel,        // a filled area with a bevel; holds other controls
  Label,        // one line of text, transparent unless it has a colour; or its picture,
                // stretched to the label's size
  Memo,         // lines of text, no frame, no scroll bars, never wrapped
  Button,       // a push button, with a picture beside its text when it has one
  SpeedButton,  // a flat button of the speed bar, a picture alone
  GroupBox,     // a captioned frame, filled: it hides what it covers
  ListBox,      // lines of text, each of the list's item height
  StatusBar,    // the status line, one sunken panel for the hints
};

// A panel's edge, one pixel wide: a raised bevel is light at the top and
// left, a lowered one dark.
enum class Bevel { None, Raised, Lowered };

enum class TextAlign { Left, Center };

// The program's own small pictures.
enum class Picture { None, Exit, Info, Tick, Flag };

// What a click on a control or a menu item does.
// CloseAbout is the about box's own: the box closes itself.
enum class Command {
  None,
  Exit,
  About,
  SeasonReport,
  Qualifying,
  Race,
  Standings,
  CloseResults,
  CloseAbout,
};

// The controls the window model names; all others are only drawn.
enum class Role {
  None,
  RaceTitle,
  EventTitle,
  TrackTitle,
  ExitButton,
  ResultsOkButton,
  ResultsBox,
  ResultsList,
  StatusLine,
};

struct FormControl {
  const char* name = "";  // the object name
  ControlKind kind = ControlKind::Label;
  const char* parent = "";               // the client area, or a panel or group box before it
  FormRect rect{};                       // in the parent
  const char* text = "";                 // a caption; a label's text
  std::span<const char* const> lines{};  // a memo's
  std::optional<FormFont> font{};        // none: the parent's
  std::optional<Bgr> color{};            // a panel's face, a memo's or list's ground
  std::optional<Bgr> textColor{};
  Bevel bevel = Bevel::None;       // a panel's
  Bevel innerBevel = Bevel::None;  // a panel's second edge, inside the first
  TextAlign align = TextAlign::Left;
  Picture picture = Picture::None;
  const char* hint = nullptr;  // shown in the status line while the mouse is over it
  bool readOnly = false;       // a memo's
  int itemHeight = 0;          // a list's
  // A label's: a stand-in font wider than the laid-out one is made smaller
  // until the text fits the label's width.
  bool fitText = false;
  // The about box's version label: its text and width are the build's.
  bool buildVersion = false;
  bool isDefault = false;  // a dialog's button that Enter presses
  // At the start; the window model changes them later.
  bool shown = true;
  bool enabled = true;
  Role role = Role::None;
  Command command = Command::None;
};

struct FormMenuItem {
  const char* name;
  const char* text;  // '&' marks the underlined letter
  const char* hint;
  Command command;
};

struct FormMenu {
  const char* name;
  const char* text;
  const char* hint;  // nullptr: none
  std::span<const FormMenuItem> items;
};

struct FormOpenDialog {
  const char* name;
  const char* title;
  const char* filter;  // description|patterns pairs, joined by '|'
};

struct FormData {
  const char* name;  // the window's object name; its caption is the build's
  int left;          // where the window opens
  int top;
  // A fixed single border with the system menu and the minimise box: the
  // window can be neither resized nor maximised.
  bool minimizeBox;
  bool sizeable;
  const char* clientName;  // the client area: the parent of the controls
  int clientWidth;
  int clientHeight;
  Bgr color;
  FormFont font;  // every control's that names none
  const char* menuName;
  std::span<const FormMenu> menus;
  FormOpenDialog openDialog;
  // In the order they are made: a later control lies above an earlier one.
  std::span<const FormControl> controls;
};

const FormData& MainFormData();

// A dialog: a fixed size, a title bar with the system menu and the close
// box; it opens in the middle of the screen.
struct DialogData {
  const char* name;  // the object name: the parent of the controls
  const char* title;
  int clientWidth;
  int clientHeight;
  FormFont font;  // every control's that names none
  // In the order they are made: a later control lies above an earlier one.
  std::span<const FormControl> controls;
};

const DialogData& AboutBoxData();

// The control as this build shows it: the about box's version label takes
// the build's text and width; every other control is as in its table.
FormControl AsBuilt(const FormControl& control, const WindowBuild& build);

// The control with that role; every role but None names exactly one.
const FormControl& ControlWith(Role role);

}  // namespace stintor::win
