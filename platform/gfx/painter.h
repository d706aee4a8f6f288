// Drawing on the menu screen's framebuffer with the state the menu program
// keeps between calls: drawing colour, fill settings and text settings.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/framebuffer.h"

namespace stintor::gfx {

enum class FillStyle { Empty, Solid };

struct FillSettings {
  FillStyle style = FillStyle::Solid;
  int color = 15;
  bool operator==(const FillSettings&) const = default;
};

inline constexpr int kDefaultFont = 0;  // 8 x 8 bitmap font
inline constexpr int kSmallFont = 2;    // small stroked font
inline constexpr int kHorizontalDirection = 0;

enum class HorizontalJustify { Left, Center, Right };
enum class VerticalJustify { Top, Center, Bottom };

struct TextSettings {
  int font = kDefaultFont;
  int direction = kHorizontalDirection;
  int charSize = 1;
  HorizontalJustify horizontal = HorizontalJustify::Left;
  VerticalJustify vertical = VerticalJustify::Top;
  bool operator==(const TextSettings&) const = default;
};

struct Point {
  int x, y;
};

// A saved rectangle of the screen. Parts of it that lay outside the screen
// hold black and are never written back.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class Painter {
 public:
  explicit Painter(Framebuffer& frame) : frame_(frame) {}

  // Back to the state a freshly opened graphics mode has.
  void ResetState();

  void SetColor(int color) { color_ = color; }
  int GetColor() const { return color_; }
  void SetFillStyle(FillStyle style, int color) { fill_ = {style, color}; }
  FillSettings GetFillSettings() const { return fill_; }
  void SetFillSettings(const FillSettings& fill) { fill_ = fill; }

  void SetTextStyle(int font, int direction, int charSize);
  void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
  TextSettings GetTextSettings() const { return text_; }
  void SetTextSettings(const TextSettings& text) { text_ = text; }

  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  // Fills the inside in the fill settings, then outlines in the drawing colour.
  void FillPoly(std::span<const Point> corners);
  void OutTextXY(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  // Copies (x1, y1)-(x2, y2) inclusive; reads only pixels on the screen.
  Image GetImage(int x1, int y1, int x2, int y2) const;
  // Puts an image back with its top left at (x, y), copy mode; writes only
  // pixels on the screen.
  void PutImage(int x, int y, const Image& image);

  void ClearDevice();
  int GetMaxX() const { return frame_.width() - 1; }
  int GetMaxY() const { return frame_.height() - 1; }

  Framebuffer& frame() { return frame_; }

 private:
  void Plot(int x, int y, int color) { frame_.Set(x, y, color); }
  void DrawLine(int x1, int y1, int x2, int y2, int color);
  void FillInside(std::span<const Point> corners, int color);
  void DrawBitmapText(int x, int y, std::string_view text);
  void DrawStrokeText(int x, int y, std::string_view text);
  double StrokeScale() const;

  Framebuffer& frame_;
  int color_ = 15;
  FillSettings fill_;
  TextSettings text_;
};

}  // namespace stintor::gfx
