// The drawing layer: primitives on small framebuffers, the fonts, saving and
// restoring rectangles at the screen's edges, the key reader, the headless
// presenter and where the picture sits in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/gfx/display.h"
#include "platform/gfx/fonts.h"
#include "platform/gfx/painter.h"
#include "platform/gfx/picture_fit.h"
#include "test_support.h"
#include "tests/gfx_scripted_presenter.h"
#include "tests/png_read.h"

namespace stintor::gfx {
namespace {

using test::ReadRgb;
using testing::Byte;
using testing::Extended;
using testing::ScriptedPresenter;

// Every pixel a different-looking value so a moved or lost pixel shows.
void FillPattern(Framebuffer& frame) {
  // A step right adds 3 and a step down adds 7, modulo 16, so direct neighbours always differ:
  // (0,0) is 0, (1,0) is 3, (0,1) is 7 and (1,1) is 10.
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) frame.Set(x, y, (x * 3 + y * 7) % 16);
  }
}

// All four edges are inclusive, so a width is right - left + 1. It serves both for measured ink
// and for rectangles to save.
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

// The smallest box around pixels that are not black; left > right when none.
Box InkBox(const Framebuffer& frame) {
  // Starts inside out, so the first lit pixel sets all four edges. A blank 100 by 10 frame returns
  // {100, 10, -1, -1}, which callers recognise by left > right.
  Box box{frame.width(), frame.height(), -1, -1};
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.At(x, y) == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

// The drawn pixel is the value modulo 16: 143 is 8 * 16 + 15 and shows as 15, while 17 shows as 1.
// GetColor must still return the full number, so that code which saves and later restores a colour
// gets back what it set.
TEST(Painter, ColourValuesKeepOnlyTheirLowFourBits) {
  Framebuffer frame(4, 1);
  Painter painter(frame);
  const struct {
    int color;
    std::uint8_t shown;
  } cases[] = {{128, 0}, {143, 15}, {14, 14}, {17, 1}};
  for (const auto& c : cases) {
    painter.SetColor(c.color);
    painter.Line(0, 0, 3, 0);
    EXPECT_EQ(frame.At(2, 0), c.shown) << c.color;
    EXPECT_EQ(painter.GetColor(), c.color) << "the value itself is kept for save and restore";
  }
}

TEST(Painter, FillPolyFillsInsideAndOutlinesInTheDrawingColour) {
  const struct {
    FillStyle style;
    std::uint8_t inside;
  } cases[] = {{FillStyle::Solid, 11}, {FillStyle::Empty, 0}};
  for (const auto& c : cases) {
    Framebuffer frame(12, 10);
    // The background 5 differs from the outline 15 and from both expected insides, 11 and 0. This
    // shows that an Empty fill paints colour 0 over the inside instead of leaving it untouched,
    // and that nothing leaks outside the polygon.
    frame.Clear(5);
    Painter painter(frame);
    painter.SetColor(15);
    painter.SetFillStyle(c.style, 11);
    const Point corners[] = {{2, 1}, {9, 1}, {9, 7}, {2, 7}};
    painter.FillPoly(corners);
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        // The corners are themselves part of the outline, so columns 2 and 9 and rows 1 and 7 are
        // included. Only four points are passed, so FillPoly has to draw the closing side from the
        // last corner to the first.
        const bool edge = (x == 2 || x == 9) && y >= 1 && y <= 7;
        const bool rim = (y == 1 || y == 7) && x >= 2 && x <= 9;
        const bool inside = x > 2 && x < 9 && y > 1 && y < 7;
        const std::uint8_t expected = edge || rim ? 15 : inside ? c.inside : 5;
        ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(Painter, RectangleOutlineReachingOffTheScreenIsClipped) {
  Framebuffer frame(6, 6);
  Painter painter(frame);
  painter.SetColor(4);
  // The vertical sides lie at x = -3 and x = 8, both outside the 6 pixel frame. Row 3 must
  // therefore stay black: clipping may cut the lines short but must not pull the sides in to the
  // border.
  painter.Rectangle(-3, 2, 8, 4);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(frame.At(x, 2), 4);
    EXPECT_EQ(frame.At(x, 3), 0);
    EXPECT_EQ(frame.At(x, 4), 4);
  }
}

TEST(Painter, TextMeasures) {
  Framebuffer frame(8, 8);
  Painter painter(frame);
  // The default font has 8 by 8 cells, so eight characters measure 64. At size 2 each cell
  // doubles, and two characters give 2 * 8 * 2 = 32.
  EXPECT_EQ(painter.TextWidth("Stinta_b"), 64);
  EXPECT_EQ(painter.TextHeight("anything"), 8);
  EXPECT_EQ(painter.GetMaxX(), 7);
  painter.SetTextStyle(kDefaultFont, kHorizontalDirection, 2);
  EXPECT_EQ(painter.TextWidth("ab"), 32);
  EXPECT_EQ(painter.TextHeight("ab"), 16);
  painter.SetTextStyle(kSmallFont, kHorizontalDirection, 6);
  // The small font is checked only by comparison, so its exact measures can change without
  // breaking this test.
  EXPECT_EQ(painter.TextHeight("T"), painter.TextHeight("g")) << "one height for every text";
  EXPECT_LT(painter.TextWidth("il"), painter.TextWidth("MW")) << "the small font is proportional";
}

TEST(Painter, TextStaysInsideTheBoxItsMeasuresGive) {
  const struct {
    int font, size;
    std::string_view text;
  } cases[] = {{kDefaultFont, 1, "Track name: Qq|_"},
               {kDefaultFont, 2, "Wj|m"},
               {kSmallFont, 6, "Welcome to Race No 05"},
               {kSmallFont, 4, "Track name: Mw@"}};
  for (const auto& c : cases) {
    Framebuffer frame(400, 100);
    Painter painter(frame);
    painter.SetTextStyle(c.font, kHorizontalDirection, c.size);
    painter.OutTextXY(10, 20, c.text);
    const Box ink = InkBox(frame);
    // A blank frame would give left > right and make the checks below meaningless, so the test
    // stops here if nothing was drawn.
    ASSERT_LE(ink.left, ink.right) << c.text;
    EXPECT_GE(ink.left, 10) << c.text;
    EXPECT_GE(ink.top, 20) << c.text;
    EXPECT_LT(ink.right, 10 + painter.TextWidth(c.text)) << c.text;
    // Descenders may hang below the measured height, but not by a line.
    EXPECT_LT(ink.bottom, 20 + painter.TextHeight(c.text) * 3 / 2) << c.text;
    // Guards against a measure that is far too wide, which the upper bound alone would accept. For
    // "Wj|m" at size 2 the width is 64, so the ink must stay left of x = 74 and yet span more than
    // 48 pixels.
    EXPECT_GT(ink.right - ink.left, painter.TextWidth(c.text) * 3 / 4) << c.text;
  }
}

TEST(Painter, RightJustifiedTextEndsAtX) {
  Framebuffer frame(100, 10);
  Painter painter(frame);
  painter.SetTextJustify(HorizontalJustify::Right, VerticalJustify::Top);
  painter.OutTextXY(50, 1, "12");
  const Box ink = InkBox(frame);
  // Two default characters are 16 wide, so the text box runs from 34 up to but not including 50.
  // The lower bound of 44 on the right edge leaves room for blank columns in the last glyph but
  // catches text placed too far left.
  EXPECT_GE(ink.left, 34);
  EXPECT_LT(ink.right, 50);
  EXPECT_GE(ink.right, 44);
}

TEST(Fonts, EveryPrintableHasItsOwnGlyph) {
  std::set<BitmapGlyph> bitmaps;
  std::set<std::string_view> strokes;
  // The range 33 to 126 holds 94 characters, and one shared path leaves the 93 expected below.
  // Stopping at 126 also keeps the loop finite where char is signed, since the counter only has to
  // reach 127.
  for (char c = 33; c <= 126; ++c) {
    const BitmapGlyph& glyph = BitmapGlyphFor(c);
    // An empty glyph would pass the uniqueness check once, so blankness is tested separately.
    EXPECT_NE(glyph, BitmapGlyph{}) << c;
    EXPECT_TRUE(bitmaps.insert(glyph).second) << "bitmap glyph repeated at " << c;
    const StrokeGlyph& stroked = StrokeGlyphFor(c);
    EXPECT_FALSE(stroked.strokes.empty()) << c;
    EXPECT_GT(stroked.advance, 0) << c;
    strokes.insert(stroked.strokes);
  }
  // Only O and 0 share a path in the stroked font.
  EXPECT_EQ(strokes.size(), 93u);
  EXPECT_EQ(BitmapGlyphFor(' '), BitmapGlyph{});
  EXPECT_EQ(BitmapGlyphFor('\t'), BitmapGlyph{});
}

TEST(SavedImage, RoundTripsAtEveryEdgeAndTouchesNothingElse) {
  // In turn: wholly inside, over the top left corner, over the bottom right corner, and wider than
  // the frame on both sides.
  const Box rects[] = {{2, 2, 5, 5}, {-3, -2, 4, 3}, {5, 6, 12, 12}, {-4, 3, 11, 4}};
  for (const Box& r : rects) {
    Framebuffer original(8, 8);
    FillPattern(original);
    Framebuffer frame = original;
    Painter painter(frame);
    const Image saved = painter.GetImage(r.left, r.top, r.right, r.bottom);
    // The image keeps the size that was asked for, not the part on the screen: {-3, -2, 4, 3}
    // gives 8 by 6. That is what lets PutImage take the same off-screen corner and land every
    // pixel where it came from.
    EXPECT_EQ(saved.width, r.right - r.left + 1);
    EXPECT_EQ(saved.height, r.bottom - r.top + 1);
    // Cleared so that the pixels seen afterwards come from PutImage alone, and anything outside
    // the rectangle must still be 0.
    frame.Clear(0);
    painter.PutImage(r.left, r.top, saved);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool covered = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
        ASSERT_EQ(frame.At(x, y), covered ? original.At(x, y) : 0) << x << "," << y;
      }
    }
  }
}

TEST(SavedImage, PutsBackAtAnotherPlace) {
  Framebuffer frame(8, 8);
  FillPattern(frame);
  const Framebuffer original = frame;
  Painter painter(frame);
  const Image saved = painter.GetImage(0, 0, 1, 1);
  // The 2 by 2 block lands on columns 6 to 7 and rows 5 to 6, so its last pixel is at (7, 6), and
  // (5, 5) just to its left must keep its old value.
  painter.PutImage(6, 5, saved);
  EXPECT_EQ(frame.At(6, 5), original.At(0, 0));
  EXPECT_EQ(frame.At(7, 6), original.At(1, 1));
  EXPECT_EQ(frame.At(5, 5), original.At(5, 5));
}

TEST(Display, SecondByteOfAnExtendedKeyComesWithTheNextRead) {
  Display display(std::make_unique<ScriptedPresenter>(
      std::vector{Extended(75), Byte('a'), Extended(59), Byte(13)}));
  ASSERT_EQ(display.OpenGraph(), kGraphicsOk);
  // Four key presses give six reads, because an extended key is delivered as a 0 followed by its
  // second byte. The display has to hold that second byte back between two calls of ReadKey.
  const std::uint8_t expected[] = {0, 75, 'a', 0, 59, 13};
  for (std::uint8_t byte : expected) EXPECT_EQ(display.ReadKey(), byte);
}

TEST(Display, ReopeningGivesAClearedScreenAndFreshState) {
  auto scripted = std::make_unique<ScriptedPresenter>(std::vector<KeyPress>{});
  // Taken before the pointer is moved away. The display then owns the presenter, so the reference
  // is good only while the display lives.
  ScriptedPresenter& presenter = *scripted;
  Display display(std::move(scripted));
  ASSERT_EQ(display.OpenGraph(), kGraphicsOk);
  // Each setting is moved off its default, and one pixel is lit, so that state surviving the
  // reopening would show in the checks below.
  display.painter().SetColor(4);
  display.painter().SetFillStyle(FillStyle::Empty, 3);
  display.painter().SetTextStyle(kSmallFont, kHorizontalDirection, 6);
  display.frame().Set(3, 3, 9);
  display.CloseGraph();
  EXPECT_FALSE(display.IsOpen());
  ASSERT_EQ(display.OpenGraph(), kGraphicsOk);
  EXPECT_EQ(display.painter().GetColor(), 15);
  EXPECT_EQ(display.painter().GetTextSettings(), TextSettings{});
  EXPECT_EQ(display.painter().GetFillSettings(), FillSettings{});
  EXPECT_EQ(display.frame().At(3, 3), 0);
  EXPECT_EQ(presenter.opens, 2);
  // Counted while the display is open for the second time, so only the explicit CloseGraph has
  // been seen.
  EXPECT_EQ(presenter.closes, 1);
}

TEST(Display, OpenFailureIsReportedWithItsMessage) {
  Display display(
      std::make_unique<ScriptedPresenter>(std::vector<KeyPress>{}, kGraphicsNotDetected));
  // The scripted presenter returns its configured result from Open. The display must pass that
  // code on unchanged and stay closed.
  const int code = display.OpenGraph();
  EXPECT_EQ(code, kGraphicsNotDetected);
  EXPECT_FALSE(display.IsOpen());
  EXPECT_EQ(GraphicsErrorMessage(code), "Graphics hardware not detected");
}

// Gives each test a folder named after it, so tests with different names do not share files.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("stintor-gfx-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run that stopped before TearDown may have left, since the tests also
    // check that certain screens do not exist.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

using HeadlessPresenterTest = ScratchFolder;

TEST_F(HeadlessPresenterTest, WritesANumberedScreenAtEveryKeyWait) {
  Display display(std::make_unique<HeadlessPresenter>("xy", folder_));
  ASSERT_EQ(display.OpenGraph(), kGraphicsOk);
  display.frame().Set(0, 0, 14);
  // The last pixel of the 640 by 480 screen. Together with (0, 0) it would show a picture that is
  // cut off, shifted or flipped.
  display.frame().Set(639, 479, 1);
  EXPECT_EQ(display.ReadKey(), 'x');
  display.frame().Set(1, 0, 4);
  EXPECT_EQ(display.ReadKey(), 'y');

  int width = 0, height = 0;
  const auto first = ReadRgb(folder_ / "screen-0001.png", width, height);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  auto rgbAt = [&](const std::vector<std::uint8_t>& rgb, int x, int y) {
    // The pixels are in row order with three bytes each, so (1, 0) starts at byte 3 and (639, 479)
    // at byte 921597. The width is captured by reference and must have been filled in by ReadRgb
    // first.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  EXPECT_TRUE(same(rgbAt(first, 0, 0), kPalette[14]));
  EXPECT_TRUE(same(rgbAt(first, 639, 479), kPalette[1]));
  // This pixel is lit only after the first key wait, so it must be black in the first file and
  // coloured in the second. That shows each file holds the frame as it stood at its own wait.
  EXPECT_TRUE(same(rgbAt(first, 1, 0), kPalette[0]));
  const auto second = ReadRgb(folder_ / "screen-0002.png", width, height);
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(same(rgbAt(second, 1, 0), kPalette[4]));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "screen-0003.png"));
}

TEST_F(HeadlessPresenterTest, KeysFromTheEnvironmentThenEscapeAsAClosedWindow) {
  {
    std::ofstream keys(folder_ / "keys", std::ios::binary);
    // The length 4 is needed because the text contains a zero byte, at which a plain C string
    // would end. The enclosing block closes the stream, so the bytes are in the file before the
    // presenter is made.
    keys << std::string("1\0K\r", 4);
  }
  const auto screens = folder_ / "screens";
  test::SetEnv("STINTA_SCREEN", screens.string().c_str());
  test::SetEnv("STINTA_KEYS", (folder_ / "keys").string().c_str());
  Display display(MakePresenterFromEnvironment());
  // Cleared as soon as the presenter exists, so later tests in the process do not pick up this
  // script.
  test::SetEnv("STINTA_SCREEN", nullptr);
  test::SetEnv("STINTA_KEYS", nullptr);
  ASSERT_EQ(display.OpenGraph(), kGraphicsOk);
  const std::uint8_t expected[] = {'1', 0, 'K', 13};
  for (std::uint8_t byte : expected) EXPECT_EQ(display.ReadKey(), byte);
  EXPECT_FALSE(display.Closed());
  // The wait where the script runs out still writes its screen; every read
  // after it gives ESCAPE at once, with no screen and no wait.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(display.ReadKey(), 27);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("key script has run out"),
            std::string::npos);
  EXPECT_TRUE(display.Closed());
  // The four scripted bytes, the zero included, each took a wait and a screen of their own, so the
  // wait that finds the script empty writes the fifth.
  EXPECT_TRUE(std::filesystem::exists(screens / "screen-0005.png"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(display.ReadKey(), 27);
  EXPECT_FALSE(std::filesystem::exists(screens / "screen-0006.png"));
}

TEST(Display, AWindowClosedWithAnExtendedKeyPendingGivesItsSecondByteFirst) {
  Display display(std::make_unique<ScriptedPresenter>(
      std::vector<KeyPress>{Extended(80), testing::WindowClose, Byte('y')}));
  ASSERT_EQ(display.OpenGraph(), kGraphicsOk);
  // The close is met only at the third read, because the second is served from the byte held back.
  // Once closed, the display keeps answering 27 and never hands out the 'y' that is still in the
  // script.
  const std::uint8_t expected[] = {0, 80, 27, 27};
  for (std::uint8_t byte : expected) EXPECT_EQ(display.ReadKey(), byte);
  EXPECT_TRUE(display.Closed());
}

struct FitCase {
  int width, height;
  PictureFit fit;
};

TEST(PictureFit, TheLargestWholeScaleCentredInTheWindow) {
  // The scale is the smaller of width / 640 and height / 480 in whole numbers, and the rest is
  // split evenly. For 1920 by 1080 these are 3 and 2, so the scale is 2 and the offsets are (1920
  // - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. An odd remainder rounds down: 1279 leaves 639,
  // which gives 319.
  const FitCase cases[] = {
      {640, 480, {0, 0, 1}},
      {1280, 960, {0, 0, 2}},
      {1366, 768, {363, 144, 1}},
      {1920, 1080, {320, 60, 2}},
      {1000, 1000, {180, 260, 1}},
      {2560, 1440, {320, 0, 3}},
      {3840, 2160, {640, 120, 4}},
      {1279, 959, {319, 239, 1}},
      // Never below the screen's own size: a smaller window shows its middle.
      {600, 400, {-20, -40, 1}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitPicture(c.width, c.height), c.fit) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace stintor::gfx
