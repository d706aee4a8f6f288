/*
 * Both dialogs work alike: a panel is sized round the middle of the screen from measured text, the
 * pixels under it are saved, and after the keys are read they are pasted back. The message panel
 * ends on the first byte read, while the input loop gathers characters in a string and copies them
 * out at the end. The string-returning InputLine runs the span version on a buffer of its own.
 */
#include "dos/dialogs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace stintor::dos {

using gfx::FillStyle;

namespace {

constexpr int TextMargin = 5;
constexpr std::string_view Cursor = "_";

// The longest end of the text that fits in the room with the cursor after it.
std::string_view TailThatFits(const gfx::Painter& p, std::string_view text, int room) {
  // Characters go from the front, so the end being typed stays in view. If the cursor alone is
  // wider than the room, the result is empty.
  std::string_view tail = text;
  while (!tail.empty() && p.TextWidth(tail) + p.TextWidth(Cursor) > room) tail.remove_prefix(1);
  return tail;
}

}  // namespace

std::uint8_t ShowMessagePanel(DosScreen& screen, std::string_view title, std::int16_t emphasis,
                              std::string_view line1, std::string_view line2,
                              std::string_view line3, std::string_view line4) {
  gfx::Painter& p = screen.painter();
  const int h = p.TextHeight("H");
  const int e = screen.rightEdge;
  const int w =
      std::max({p.TextWidth(line1), p.TextWidth(line2), p.TextWidth(line3), p.TextWidth(line4)});
  // With e = 639 and w = 300 the box runs from 319 - 150 - 5 = 164 to 319 + 150 + 5 = 474.
  const int x1 = e / 2 - w / 2 - 5;
  const int y1 = 200;
  const int x2 = e / 2 + w / 2 + 5;
  const int y2 = 220 + 5 * h;
  const gfx::Image background = p.GetImage(x1, y1, x2, y2);

  p.SetColor(15);
  p.Rectangle(x1, y1, x2, y2);
  p.SetFillStyle(FillStyle::Solid, 7);
  DrawPanel(screen, x1, y1, x2, y2, 7, 1, title);
  p.SetColor(0);
  auto centred = [&](std::string_view line) { return (x1 + x2) / 2 - p.TextWidth(line) / 2; };
  p.OutTextXY(centred(line1), y1 + h + 4, line1);
  if (emphasis != 0) p.SetColor(emphasis);
  p.OutTextXY(centred(line2), y1 + 2 * h + 8, line2);
  if (emphasis != 0) p.SetColor(0);
  p.OutTextXY(centred(line3), y1 + 3 * h + 12, line3);
  if (!line4.empty()) p.OutTextXY(centred(line4), y1 + 4 * h + 16, line4);

  const std::uint8_t key = screen.display.ReadKey();
  p.PutImage(x1, y1, background);
  return key;
}

void InputLine(DosScreen& screen, int top, std::string_view prompt, std::span<char> buffer) {
  gfx::Painter& p = screen.painter();
  const int h = p.TextHeight("H");
  const int e = screen.rightEdge;
  const int w = p.TextWidth(prompt);
  const int x1 = e / 2 - w / 2 - 20;
  const int y1 = top;
  const int x2 = e / 2 + w / 2 + 20;
  const int y2 = top + 3 * h;
  const gfx::Image background = p.GetImage(x1, y1, x2, y2);

  p.SetColor(15);
  p.Rectangle(x1, y1, x2, y2);
  p.SetFillStyle(FillStyle::Solid, 8);
  DrawPanel(screen, x1, y1, x2, y2, 8, 14, prompt);

  // One byte stays free for the terminator; an empty span holds nothing.
  const std::size_t limit = buffer.empty() ? 0 : buffer.size() - 1;
  std::string text;
  for (;;) {
    const std::uint8_t key = screen.display.ReadKey();
    // A closed window gives up the input: nothing typed counts.
    if (screen.display.Closed()) {
      text.clear();
      break;
    }
    if (key == 13) break;
    if (key == 8) {
      if (!text.empty()) text.pop_back();
    } else if (key >= 32 && key <= 126) {
      if (text.size() >= limit) continue;
      text.push_back(static_cast<char>(key));
    } else {
      continue;
    }
    // The cursor moves with each change, so the panel is drawn afresh before the text.
    DrawPanel(screen, x1, y1, x2, y2, 8, 14, prompt);
    p.SetColor(15);
    // A text longer than the box shows its end, so nothing is drawn outside.
    const std::string_view shown = TailThatFits(p, text, x2 - x1 - 2 * TextMargin);
    p.OutTextXY(x1 + TextMargin, y2 - h - 3, shown);
    p.OutTextXY(x1 + p.TextWidth(shown) + TextMargin, y2 - h - 3, Cursor);
  }

  p.PutImage(x1, y1, background);
  if (!buffer.empty()) {
    // The loop adds nothing past limit, so the terminator has room: of 80 bytes at most 79 hold
    // characters and the NUL lands at index 79 or before.
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[text.size()] = '\0';
  }
}

std::string InputLine(DosScreen& screen, int top, std::string_view prompt, std::size_t capacity) {
  std::vector<char> buffer(capacity, '\0');
  InputLine(screen, top, prompt, std::span<char>(buffer));
  // With capacity 0 the vector has no element, so there is no terminator to read up to.
  return capacity == 0 ? std::string() : std::string(buffer.data());
}

}  // namespace stintor::dos
