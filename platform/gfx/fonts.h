// Our two text faces: an 8 x 8 bitmap font (font 0) and a small stroked font
// (font 2) drawn as line segments scaled by the character size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace stintor::gfx {

// Eight rows of one bitmap glyph; bit 7 is the left-most column. Characters
// outside 32..126 draw as blanks.
using BitmapGlyph = std::array<std::uint8_t, 8>;
const BitmapGlyph& BitmapGlyphFor(char c);

// A stroked glyph on a small grid: x from 0, y 0 at the top of the capitals,
// 6 on the base line, 8 at the bottom of descenders. `strokes` holds
// polylines separated by blanks, each a run of digit pairs "xy".
struct StrokeGlyph {
  int advance;  // grid units to the next glyph
  std::string_view strokes;
};
const StrokeGlyph& StrokeGlyphFor(char c);

inline constexpr int kStrokeCapHeight = 6;  // grid units

}  // namespace stintor::gfx
