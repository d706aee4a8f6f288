/*
 * Creates a form's child windows from its layout records and answers the messages they send to
 * their parents. Build records the root first and then calls Make for each control in list order,
 * so a parent must be listed before its children, which take over its font and ground. Handle
 * finds the sending window's record and then colours it, draws it or runs its command. Panels pass
 * their children's messages to the same Handle, so nesting makes no difference. Fonts and brushes
 * come from shared caches, while pictures belong to the records.
 */
#include "win/form_controls_windows.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "platform/win/application_windows.h"

namespace stintor::win {

// One record per window, the root's included. Panels keep a bare pointer to theirs, so each record
// is allocated on its own and stays put when the list grows.
struct FormControls::Made {
  FormControls* owner;
  FormControl control;
  HWND window;
  FormFont font;  // its own, or its parent's
  Bgr ground;     // behind its text: its own colour, or its parent's
  // Null without a picture; the FormControls destructor deletes it.
  HBITMAP picture;
};

namespace {

constexpr const char* PanelClass = "StintorPanel";
constexpr int MemoMargin = 3;  // between the memo's edges and its text
constexpr int PictureGap = 4;  // between a button's picture and its text
constexpr COLORREF Light = RGB(255, 255, 255);
constexpr COLORREF Dark = RGB(128, 128, 128);

// The layout's colours are the system's: 0x00BBGGRR.
COLORREF System(Bgr color) { return static_cast<COLORREF>(color); }

// Names of the bitmap resources in the program's own module.
const char* PictureName(Picture picture) {
  switch (picture) {
    case Picture::None:
      break;
    case Picture::Exit:
      return "EXIT";
    case Picture::Info:
      return "INFO";
    case Picture::Tick:
      return "TICK";
    case Picture::Flag:
      return "FLAG";
  }
  return nullptr;
}

// The caller owns the bitmap. Null stands both for no picture and for a failed load.
HBITMAP LoadPicture(Picture picture) {
  const char* name = PictureName(picture);
  if (name == nullptr) return nullptr;
  return static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info{};
  // Zero by zero for no bitmap, so layout sums need no special case.
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

void DrawPicture(HDC dc, HBITMAP picture, int left, int top) {
  const SIZE size = SizeOf(picture);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture);
  BitBlt(dc, left, top, size.cx, size.cy, source, 0, 0, SRCCOPY);
  // The old bitmap goes back before the context is deleted, which leaves the picture free to be
  // selected again at the next paint.
  SelectObject(source, old);
  DeleteDC(source);
}

// One pixel: light at the top and left when raised, dark when lowered.
void DrawBevel(HDC dc, RECT rect, Bevel bevel) {
  if (bevel == Bevel::None) return;
  const COLORREF topLeft = bevel == Bevel::Raised ? Light : Dark;
  const COLORREF bottomRight = bevel == Bevel::Raised ? Dark : Light;
  // Opaque text output with no text fills the rectangle in the background colour, so no pen or
  // brush has to be made.
  const auto line = [dc](COLORREF color, int left, int top, int width, int height) {
    const RECT r{left, top, left + width, top + height};
    SetBkColor(dc, color);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  };
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  line(topLeft, rect.left, rect.top, width, 1);
  line(topLeft, rect.left, rect.top, 1, height);
  // The right and bottom of a RECT lie just outside it, hence the - 1. These two lines come last
  // and take the corners shared with the light or dark top and left.
  line(bottomRight, rect.left, rect.bottom - 1, width, 1);
  line(bottomRight, rect.right - 1, rect.top, 1, height);
}

void PaintPanel(HWND window, const FormControls::Made& made) {
  // BeginPaint marks the area as painted; without it Windows would keep sending WM_PAINT.
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  FillRect(dc, &area, BrushOf(made.ground));
  if (made.control.kind == ControlKind::GroupBox) {
    // A frame, etched, around the box below the middle of its caption.
    HGDIOBJ old = SelectObject(dc, FontOf(made.font));
    const std::string caption = WindowText(window);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    RECT frame = area;
    // With letters 16 pixels high the frame starts at 8, level with the middle of the caption.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
      // The caption is written over the finished frame. Its opaque background, widened by a space
      // on either side, makes the gap in the line.
      SetBkColor(dc, System(made.ground));
      SetTextColor(dc, System(made.control.textColor.value_or(Black)));
      const std::string shown = " " + caption + " ";
      TextOutA(dc, 6, 0, shown.c_str(), static_cast<int>(shown.size()));
    }
    SelectObject(dc, old);
  } else {
    DrawBevel(dc, area, made.control.bevel);
    // Moves the inner bevel inside the outer one.
    if (made.control.bevel != Bevel::None) InflateRect(&area, -1, -1);
    DrawBevel(dc, area, made.control.innerBevel);
  }
  EndPaint(window, &paint);
}

// Panels and group boxes are ours; what their controls tell their parent
// goes to the form's controls.
LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* made = reinterpret_cast<FormControls::Made*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // The record is attached only after CreateWindowExA returns, so messages sent during creation
  // take this way.
  if (made == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills it all
    case WM_PAINT:
      PaintPanel(window, *made);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      // The default handling stores the caption but does not repaint what PaintPanel drew from it.
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    default: {
      LRESULT result = 0;
      // Controls on a panel notify the panel, not the root, so their colours, drawing and clicks
      // are answered from here.
      if (made->owner->Handle(window, message, wParam, lParam, result)) return result;
      return DefWindowProcA(window, message, wParam, lParam);
    }
  }
}

struct Kind {
  const char* windowClass;
  DWORD style;
  DWORD extendedStyle;
};

// Gives just what differs between kinds; Make adds the child, sibling clipping and visible styles.
Kind KindOf(const FormControl& control) {
  switch (control.kind) {
    case ControlKind::Panel:
    case ControlKind::GroupBox:
      return {PanelClass, WS_CLIPCHILDREN, 0};
    case ControlKind::Label:
      // Keeps the control at its laid-out size and fits the bitmap to it.
      if (control.picture != Picture::None) return {"STATIC", SS_BITMAP | SS_REALSIZECONTROL, 0};
      return {"STATIC",
              static_cast<DWORD>(SS_NOPREFIX |
                                 (control.align == TextAlign::Center ? SS_CENTER : SS_LEFT)),
              0};
    case ControlKind::Memo:
      // Lines as laid out: never wrapped, no scroll bars, no frame, no tab
      // stop.
      return {"EDIT",
              ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                  (control.readOnly ? static_cast<DWORD>(ES_READONLY) : 0),
              0};
    case ControlKind::Button:
      // Owner drawing makes the button send WM_DRAWITEM to its parent, which ends in DrawButton.
      return {"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0};
    case ControlKind::SpeedButton:
      return {"BUTTON", BS_OWNERDRAW, 0};
    case ControlKind::ListBox:
      // Without LBS_NOINTEGRALHEIGHT the list would shrink to a whole number of rows and miss its
      // laid-out height.
      return {"LISTBOX", WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
              WS_EX_CLIENTEDGE};
    case ControlKind::StatusBar:
      // At its place in the layout, not where the bar would put itself.
      return {STATUSCLASSNAMEA, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0};
  }
  return {"STATIC", 0, 0};
}

std::string MemoText(const FormControl& control) {
  std::string text;
  for (const char* line : control.lines) {
    // A multiline edit control breaks lines only at CR LF.
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

// A label's stand-in font shrinks until the text fits its width.
FormFont FittedFont(HWND label, FormFont font, const char* text) {
  RECT area;
  GetClientRect(label, &area);
  HDC dc = GetDC(label);
  // A font of 12 whose text is too wide at 12 and 11 but fits at 10 comes back as 10. At 8 the
  // loop stops without measuring, and smaller fonts are left as they are.
  for (; font.pixels > 8; --font.pixels) {
    HGDIOBJ old = SelectObject(dc, FontOf(font));
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    if (size.cx <= area.right) break;
  }
  ReleaseDC(label, dc);
  return font;
}

void DrawButton(const DRAWITEMSTRUCT& item, const FormControls::Made& made) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  if (made.control.kind == ControlKind::SpeedButton) {
    // Flat: only a press shows an edge.
    FillRect(dc, &area, BrushOf(ButtonFace));
    if (pushed) DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
    const SIZE size = SizeOf(made.picture);
    // A picture 16 wide in a button 40 wide starts at 12, or at 13 while pressed.
    DrawPicture(dc, made.picture, (area.right - size.cx) / 2 + (pushed ? 1 : 0),
                (area.bottom - size.cy) / 2 + (pushed ? 1 : 0));
    return;
  }
  // The default button gives its outer pixel to a black frame, and everything after this is laid
  // out inside it.
  if (made.control.isDefault) {
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&area, -1, -1);
  }
  DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  HGDIOBJ old = SelectObject(dc, FontOf(made.font));
  const std::string text = WindowText(item.hwndItem);
  RECT measured{0, 0, 0, 0};
  // Only measures. Both DrawTextA calls treat an ampersand as a prefix, so the measured and drawn
  // widths agree.
  DrawTextA(dc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
  const SIZE picture = SizeOf(made.picture);
  const int gap = made.picture != nullptr && !text.empty() ? PictureGap : 0;
  // Picture and text are centred as one block: 16 + 4 + 30 = 50 pixels, which start at 20 in an
  // area 90 wide.
  const int width = picture.cx + gap + measured.right;
  const int shift = pushed ? 1 : 0;
  const int left = area.left + (area.right - area.left - width) / 2 + shift;
  if (made.picture != nullptr) {
    DrawPicture(dc, made.picture, left,
                area.top + (area.bottom - area.top - picture.cy) / 2 + shift);
  }
  RECT textArea{left + picture.cx + gap, area.top + shift, area.right, area.bottom + shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(
      dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : System(made.control.textColor.value_or(Black)));
  DrawTextA(dc, text.c_str(), -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  SelectObject(dc, old);
  if ((item.itemState & ODS_FOCUS) != 0) {
    // The focus mark stays four pixels inside the edge, clear of the button's border.
    InflateRect(&area, -4, -4);
    DrawFocusRect(dc, &area);
  }
}

// The font a control shows its text in.
HFONT ControlFont(const FormControls::Made& made) {
  // List text is sized by its letters, other text by the whole cell, so the same pixel count gives
  // larger letters in a list.
  return FontOf(made.font,
                made.control.kind == ControlKind::ListBox ? FontHeight::Letters : FontHeight::Cell);
}

}  // namespace

// Brushes are shared and kept while the program runs, so callers must not delete them. A brush
// that could not be made stays null and is tried again at the next call.
HBRUSH BrushOf(Bgr color) {
  static std::map<Bgr, HBRUSH> brushes;
  HBRUSH& brush = brushes[color];
  if (brush == nullptr) brush = CreateSolidBrush(System(color));
  return brush;
}

HFONT FontOf(const FormFont& font, FontHeight height) {
  // The height mode is part of the key, since one font can be wanted both by letters and by cell.
  // As with the brushes, callers must not delete the result.
  static std::map<std::tuple<FontFace, int, bool, FontHeight>, HFONT> fonts;
  HFONT& made = fonts[{font.face, font.pixels, font.bold, height}];
  if (made != nullptr) return made;
  // A negative height is the letters' (the em), a positive one the cell's.
  const bool courier = font.face == FontFace::Courier;
  made =
      CreateFontA(height == FontHeight::Letters ? -font.pixels : font.pixels, 0, 0, 0,
                  font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  static_cast<BYTE>(courier ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS),
                  courier ? "Courier New" : "MS Sans Serif");
  return made;
}

// Frees only the pictures and leaves the windows alone. Panels point at these records, so the
// windows must be destroyed first, as the about box does in its own destructor.
FormControls::~FormControls() {
  for (const auto& made : made_) {
    if (made->picture != nullptr) DeleteObject(made->picture);
  }
}

// The root must already exist. rootName is passed on through data(), so a null character has to
// follow it.
std::unique_ptr<FormControls> FormControls::Build(std::span<const FormControl> controls,
                                                  const WindowBuild& build, HWND root,
                                                  std::string_view rootName, Bgr rootColor,
                                                  const FormFont& rootFont,
                                                  std::function<void(Command)> onCommand) {
  RegisterWindowClass(PanelClass, PanelProcedure);
  std::unique_ptr<FormControls> form(new FormControls);
  form->root_ = root;
  form->onCommand_ = std::move(onCommand);
  // The root as the first record: the parent of the controls that name it.
  form->made_.push_back(std::make_unique<Made>(
      Made{form.get(), FormControl{.name = rootName.data()}, root, rootFont, rootColor, nullptr}));
  for (const FormControl& listed : controls) {
    const FormControl control = AsBuilt(listed, build);
    // Finds the parent by name among the windows made so far.
    form->Make(control, form->Window(control.parent));
  }
  return form;
}

void FormControls::Make(const FormControl& control, HWND parent) {
  // The result is used without a check, so the parent must have a record.
  const Made& parentMade = *Find(parent);
  auto made =
      std::make_unique<Made>(Made{this, control, nullptr, control.font.value_or(parentMade.font),
                                  parentMade.ground, LoadPicture(control.picture)});
  // A control's own colour comes before its parent's. Panels without one turn to the button face,
  // and both button kinds always have it, whatever colour is set.
  if (control.color) made->ground = *control.color;
  if (control.kind == ControlKind::Panel) made->ground = control.color.value_or(ButtonFace);
  if (control.kind == ControlKind::Button || control.kind == ControlKind::SpeedButton) {
    made->ground = ButtonFace;
  }
  const Kind kind = KindOf(control);
  // The root takes up one place, so the first control gets ControlId(0). This holds only while the
  // record is added at the end of Make.
  const int id = ControlId(made_.size() - 1);  // after the root's record
  const std::string text = control.kind == ControlKind::Memo ? MemoText(control) : control.text;
  // For a child window the menu argument carries the control's id.
  HWND window = CreateWindowExA(
      kind.extendedStyle, kind.windowClass, text.c_str(),
      WS_CHILD | WS_CLIPSIBLINGS | kind.style | (control.shown ? WS_VISIBLE : 0), control.rect.left,
      control.rect.top, control.rect.width, control.rect.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  made->window = window;
  if (control.kind == ControlKind::Panel || control.kind == ControlKind::GroupBox) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made.get()));
  }
  // Fitting needs the window for its client width and must come before the font is sent.
  if (control.fitText) made->font = FittedFont(window, made->font, control.text);
  // Sent before the steps for each kind, because a list would otherwise lose the item height set
  // below.
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(*made)), FALSE);
  switch (control.kind) {
    case ControlKind::Label:
      if (made->picture != nullptr) {
        SendMessageA(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(made->picture));
        // Stretched to the label, which the picture must not resize.
        MoveWindow(window, control.rect.left, control.rect.top, control.rect.width,
                   control.rect.height, FALSE);
      }
      break;
    case ControlKind::Memo: {
      RECT lines{MemoMargin, MemoMargin, control.rect.width - MemoMargin,
                 control.rect.height - MemoMargin};
      // Sets the text area without a repaint.
      SendMessageA(window, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&lines));
      break;
    }
    case ControlKind::ListBox:
      SendMessageA(window, LB_SETITEMHEIGHT, 0, control.itemHeight);
      break;
    case ControlKind::StatusBar:
      // Simple mode shows one text across the whole bar in place of separate parts.
      SendMessageA(window, SB_SIMPLE, TRUE, 0);
      SendMessageA(window, SB_SETBKCOLOR, 0, static_cast<LPARAM>(System(ButtonFace)));
      // Puts the bar back at its laid-out place after the messages above.
      MoveWindow(window, control.rect.left, control.rect.top, control.rect.width,
                 control.rect.height, FALSE);
      break;
    default:
      break;
  }
  SetHint(window, control.hint);
  if (!control.enabled) EnableWindow(window, FALSE);
  // Until this line Find does not know the window, so Handle leaves its early messages to the
  // default handling.
  made_.push_back(std::move(made));
}

// The first match wins, the root's name included; an unknown name gives null.
HWND FormControls::Window(std::string_view name) const {
  const auto found = std::find_if(made_.begin(), made_.end(),
                                  [name](const auto& made) { return made->control.name == name; });
  return found == made_.end() ? nullptr : (*found)->window;
}

FormControls::Made* FormControls::Find(HWND window) const {
  const auto found = std::find_if(made_.begin(), made_.end(),
                                  [window](const auto& made) { return made->window == window; });
  return found == made_.end() ? nullptr : found->get();
}

// Changes this control only: children copied the font when they were made. A window without a
// record is ignored.
void FormControls::SetFontPixels(HWND control, int pixels) {
  Made* made = Find(control);
  if (made == nullptr) return;
  made->font.pixels = pixels;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(*made)), TRUE);
  // A new font gives a list the font's own item height.
  if (made->control.kind == ControlKind::ListBox) {
    SendMessageA(control, LB_SETITEMHEIGHT, 0, made->control.itemHeight);
  }
}

// True means that result holds the answer to return; false leaves the message to the caller, with
// result untouched.
bool FormControls::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND: {
      // Only the root is filled here, since panels fill themselves when they paint.
      if (window != root_) return false;
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, BrushOf(made_.front()->ground));
      result = 1;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: {
      // lParam is the control about to be drawn, wherever it sits in the form.
      const Made* made = Find(reinterpret_cast<HWND>(lParam));
      if (made == nullptr) return false;
      auto* dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, System(made->control.textColor.value_or(Black)));
      SetBkColor(dc, System(made->ground));
      // A label without a colour of its own lets its parent show through.
      if (made->control.kind == ControlKind::Label && !made->control.color) {
        SetBkMode(dc, TRANSPARENT);
      }
      // Windows fills the control's ground with this brush but does not delete it, which suits the
      // shared cache.
      result = reinterpret_cast<LRESULT>(BrushOf(made->ground));
      return true;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const Made* made = Find(item.hwndItem);
      if (made == nullptr) return false;
      DrawButton(item, *made);
      result = TRUE;
      return true;
    }
    case WM_COMMAND: {
      // The high word is the notification code, so list and edit notices go no further.
      if (HIWORD(wParam) != BN_CLICKED) return false;
      const Made* made = Find(reinterpret_cast<HWND>(lParam));
      // Enter and Escape arrive as commands without a control's window, find no record and so
      // reach the form's own WM_COMMAND case.
      if (made == nullptr || made->control.command == Command::None) return false;
      onCommand_(made->control.command);
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace stintor::win
