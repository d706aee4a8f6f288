// The menu screen's pixels: one palette index per pixel, 640 x 480, with the
// sixteen colours of an EGA/VGA display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace stintor::gfx {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

struct Rgb {
  std::uint8_t r, g, b;
};

// The standard 16 colours as a VGA card shows them after a mode set.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

// The display keeps only the low four bits of a colour value (128 shows black).
constexpr std::uint8_t DisplayColor(int color) { return static_cast<std::uint8_t>(color & 0x0F); }

class Framebuffer {
 public:
  explicit Framebuffer(int width = kScreenWidth, int height = kScreenHeight)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Reads outside the screen give black, so callers need no bounds checks.
  std::uint8_t At(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : 0; }
  // Writes outside the screen are dropped: that is the screen's clipping.
  void Set(int x, int y, int color) {
    if (Contains(x, y)) pixels_[Index(x, y)] = DisplayColor(color);
  }
  void Clear(int color = 0) { pixels_.assign(pixels_.size(), DisplayColor(color)); }

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool operator==(const Framebuffer&) const = default;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// FNV-1a over size and pixels: a whole screen compared by one number.
std::uint64_t FrameHash(const Framebuffer& frame);

}  // namespace stintor::gfx
