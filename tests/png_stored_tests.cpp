// The uncompressed PNG writer of the Windows build, read back here through
// libpng: every pixel is the palette colour of its index.
#include <gtest/gtest.h>

#include "platform/gfx/presenter.h"
#include "test_support.h"
#include "tests/png_read.h"

namespace stintor::gfx {
namespace {

TEST(StoredPng, EveryPixelReadsBackAsItsColour) {
  test::TempDir dir;
  // More than one stored block's worth of bytes, every colour in changing runs.
  Framebuffer frame;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) frame.Set(x, y, (x / 3 + y * 7) % 16);
  }
  ASSERT_TRUE(WritePng(frame, dir.path() / "screen.png"));
  int width = 0, height = 0;
  const auto rgb = test::ReadRgb(dir.path() / "screen.png", width, height);
  ASSERT_EQ(width, frame.width());
  ASSERT_EQ(height, frame.height());
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
      const Rgb& want = kPalette[frame.At(x, y)];
      wrong += rgb[i] != want.r || rgb[i + 1] != want.g || rgb[i + 2] != want.b;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(WritePng(frame, dir.path() / "no such folder" / "screen.png"));
}

}  // namespace
}  // namespace stintor::gfx
