/*
 * Draws lines, polygons, text and saved images into a framebuffer it refers to but does not own.
 * Colour, fill and text settings persist between calls until changed or reset. Shapes and stroked
 * text go through DrawLine, and the pixels all end in Plot, where the framebuffer drops those off
 * the screen; callers may therefore pass coordinates outside it.
 */
#include "platform/gfx/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/fonts.h"

namespace stintor::gfx {

void Painter::ResetState() {
  color_ = 15;
  fill_ = FillSettings{};
  text_ = TextSettings{};
}

// A font other than kSmallFont falls back to the bitmap font, and a size below 1 becomes 1, so
// these calls cannot set a zero or negative scale.
void Painter::SetTextStyle(int font, int direction, int charSize) {
  text_.font = font == kSmallFont ? kSmallFont : kDefaultFont;
  text_.direction = direction;
  text_.charSize = std::max(1, charSize);
}

void Painter::SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
  text_.horizontal = horizontal;
  text_.vertical = vertical;
}

// Bresenham's line for every direction, with both ends plotted; equal ends give one pixel. dy is
// kept negative so that err balances both axes. From (0,0) to (3,1), err starts at 2 and the
// pixels are (0,0), (1,0), (2,1), (3,1).
void Painter::DrawLine(int x1, int y1, int x2, int y2, int color) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, color);
    if (x1 == x2 && y1 == y2) break;
    // Taken once for both tests, so a diagonal step judges x and y by the same error.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Painter::Line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, color_); }

void Painter::Rectangle(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y1, color_);
  DrawLine(x2, y1, x2, y2, color_);
  DrawLine(x2, y2, x1, y2, color_);
  DrawLine(x1, y2, x1, y1, color_);
}

// Even-odd scan lines through pixel centres, covering the edges too, so that
// the outline drawn afterwards sits on filled pixels with no seam.
void Painter::FillInside(std::span<const Point> corners, int color) {
  if (corners.size() < 3) return;
  int top = corners[0].y, bottom = corners[0].y;
  for (const Point& p : corners) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Clamping spares the loop rows that Plot would drop anyway.
  top = std::max(top, 0);
  bottom = std::min(bottom, frame_.height() - 1);
  std::vector<double> crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    // Corners have whole y values, so a scan line at a half never passes through one, and a closed
    // outline gives an even number of crossings.
    const double scanY = y + 0.5;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point a = corners[i];
      const Point b = corners[(i + 1) % corners.size()];
      // Skips edges with both ends on one side, which includes horizontal ones, so the division
      // below never meets a zero height.
      if ((a.y <= scanY) == (b.y <= scanY)) continue;
      crossings.push_back(a.x + (scanY - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as enter and leave. A square from (0,0) to (10,10) gives 0 and 10
    // on row 0, filling x 0 to 10; row 10 has no crossings and is left to the outline.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int from = std::max(0, static_cast<int>(std::floor(crossings[i])));
      const int to = std::min(frame_.width() - 1, static_cast<int>(std::ceil(crossings[i + 1])));
      for (int x = from; x <= to; ++x) Plot(x, y, color);
    }
  }
}

void Painter::FillPoly(std::span<const Point> corners) {
  if (corners.empty()) return;
  // An empty fill paints the inside in the background colour.
  FillInside(corners, fill_.style == FillStyle::Solid ? fill_.color : 0);
  // The modulo joins the last corner to the first, so callers need not repeat it.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point a = corners[i];
    const Point b = corners[(i + 1) % corners.size()];
    DrawLine(a.x, a.y, b.x, b.y, color_);
  }
}

// Pixels per grid unit: size 5 gives 2, making capitals 12 pixels high.
double Painter::StrokeScale() const { return text_.charSize * 0.4; }

int Painter::TextWidth(std::string_view text) const {
  if (text_.font == kDefaultFont) return static_cast<int>(text.size()) * 8 * text_.charSize;
  int units = 0;
  for (char c : text) units += StrokeGlyphFor(c).advance;
  // Rounds the sum, not each letter, to match the pen in DrawStrokeText: "AA" at size 4 is 12 *
  // 1.6 = 19.2, so 19, where rounding per letter would give 20.
  return static_cast<int>(std::lround(units * StrokeScale()));
}

int Painter::TextHeight(std::string_view) const {
  if (text_.font == kDefaultFont) return 8 * text_.charSize;
  return static_cast<int>(std::lround(kStrokeCapHeight * StrokeScale()));
}

void Painter::OutTextXY(int x, int y, std::string_view text) {
  // Justification moves the anchor to the text's top left: 16 pixels of text centred on 320 start
  // at 312.
  if (text_.horizontal == HorizontalJustify::Center) x -= TextWidth(text) / 2;
  if (text_.horizontal == HorizontalJustify::Right) x -= TextWidth(text);
  if (text_.vertical == VerticalJustify::Center) y -= TextHeight(text) / 2;
  if (text_.vertical == VerticalJustify::Bottom) y -= TextHeight(text);
  if (text_.font == kDefaultFont) {
    DrawBitmapText(x, y, text);
  } else {
    DrawStrokeText(x, y, text);
  }
}

void Painter::DrawBitmapText(int x, int y, std::string_view text) {
  const int size = text_.charSize;
  for (char c : text) {
    const BitmapGlyph& glyph = BitmapGlyphFor(c);
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Clear bits are skipped, so the background shows through between the strokes.
        if ((glyph[row] & (0x80 >> col)) == 0) continue;
        for (int dy = 0; dy < size; ++dy) {
          for (int dx = 0; dx < size; ++dx) Plot(x + col * size + dx, y + row * size + dy, color_);
        }
      }
    }
    x += 8 * size;
  }
}

void Painter::DrawStrokeText(int x, int y, std::string_view text) {
  const double scale = StrokeScale();
  int penUnits = 0;
  auto toPixel = [&](int origin, double units) {
    return origin + static_cast<int>(std::lround(units * scale));
  };
  for (char c : text) {
    const StrokeGlyph& glyph = StrokeGlyphFor(c);
    bool havePrevious = false;
    Point previous{0, 0};
    for (std::size_t i = 0; i < glyph.strokes.size(); ++i) {
      if (glyph.strokes[i] == ' ') {
        havePrevious = false;
        continue;
      }
      const Point p{toPixel(x, penUnits + (glyph.strokes[i] - '0')),
                    toPixel(y, glyph.strokes[i + 1] - '0')};
      // Steps past the y digit; the loop's own increment then reaches the next x or a blank.
      ++i;
      if (havePrevious) {
        DrawLine(previous.x, previous.y, p.x, p.y, color_);
      } else {
        Plot(p.x, p.y, color_);
      }
      previous = p;
      havePrevious = true;
    }
    penUnits += glyph.advance;
  }
}

Image Painter::GetImage(int x1, int y1, int x2, int y2) const {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  Image image;
  image.width = x2 - x1 + 1;
  image.height = y2 - y1 + 1;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  for (int y = std::max(y1, 0); y <= std::min(y2, frame_.height() - 1); ++y) {
    for (int x = std::max(x1, 0); x <= std::min(x2, frame_.width() - 1); ++x) {
      // Offsets count from the unclipped corner: with x1 = -2, screen column 0 lands in image
      // column 2 and the two before it stay black.
      image.pixels[static_cast<std::size_t>(y - y1) * image.width + (x - x1)] = frame_.At(x, y);
    }
  }
  return image;
}

void Painter::PutImage(int x, int y, const Image& image) {
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      Plot(x + col, y + row, image.pixels[static_cast<std::size_t>(row) * image.width + col]);
    }
  }
}

void Painter::ClearDevice() { frame_.Clear(0); }

}  // namespace stintor::gfx
