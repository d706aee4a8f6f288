// The menu screen: graphics start, title lines, panels, centred labels, the
// two looks of a menu item and the whole screen, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dos/screen.h"
#include "tests/gfx_scripted_presenter.h"

namespace stintor::dos {
namespace {

using gfx::FillStyle;
using gfx::Framebuffer;
using gfx::testing::ScriptedPresenter;

// Fixture for tests that draw on a live screen. Its display sits on a scripted presenter with no
// key presses, and the constructor has already started graphics. Tests set odd starting colours or
// fills through painter() where they check what a drawing call leaves behind.
class DosScreenTest : public ::testing::Test {
 protected:
  DosScreenTest()
      : display_(std::make_unique<ScriptedPresenter>(std::vector<gfx::KeyPress>{})),
        screen_(display_) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    EXPECT_EQ(StartGraphics(screen_), 0);
    // The header test and the whole-screen hash both depend on these three strings; changing one
    // changes the pinned picture.
    screen_.race = {"05", "Spring Classic 300", "lakeview"};
  }

  gfx::Painter& painter() { return screen_.painter(); }
  const Framebuffer& frame() { return display_.frame(); }

  // The pixels a text sets when drawn alone at (x, y) in the given font.
  static Framebuffer TextAlone(int x, int y, std::string_view text, int color = 15,
                               int font = gfx::kDefaultFont, int size = 1) {
    // A new buffer with its own painter, so building an expected picture never disturbs the colour
    // or font of the screen under test.
    Framebuffer alone;
    gfx::Painter p(alone);
    p.SetTextStyle(font, gfx::kHorizontalDirection, size);
    p.SetColor(color);
    p.OutTextXY(x, y, text);
    return alone;
  }
  // Draws `from`'s lit pixels onto `onto` in their own colours.
  static void Overlay(Framebuffer& onto, const Framebuffer& from) {
    for (int y = 0; y < from.height(); ++y) {
      for (int x = 0; x < from.width(); ++x) {
        // Colour 0 counts as see-through: black pixels in `from` leave `onto` as it was.
        if (from.At(x, y) != 0) onto.Set(x, y, from.At(x, y));
      }
    }
  }

  // Declared before screen_, which is built from it; members are constructed in this order.
  gfx::Display display_;
  DosScreen screen_;
};

// The screen is 640 pixels wide, so the last column is 639. Half of it, 319, is the centre used by
// the expected positions below.
TEST_F(DosScreenTest, StartGraphicsReadsTheRightEdge) { EXPECT_EQ(screen_.rightEdge, 639); }

TEST(StartGraphics, FailurePrintsTheLibraryMessageAndReturns1) {
  gfx::Display display(
      std::make_unique<ScriptedPresenter>(std::vector<gfx::KeyPress>{}, gfx::kGraphicsNotDetected));
  DosScreen screen(display);
  ::testing::internal::CaptureStdout();
  const int status = StartGraphics(screen);
  // GetCapturedStdout also ends the capture, so the call under test has to come before it.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Graphics error: Graphics hardware not detected\n");
  EXPECT_EQ(status, 1);
}

TEST_F(DosScreenTest, GraphicsCanBeLeftAndStartedAgain) {
  // Something must be drawn first, or the black frame checked after the restart would prove
  // nothing.
  DrawMenuScreen(screen_);
  LeaveGraphics(screen_);
  EXPECT_FALSE(display_.IsOpen());
  ASSERT_EQ(StartGraphics(screen_), 0);
  EXPECT_EQ(frame(), Framebuffer()) << "a fresh graphics mode starts black";
  EXPECT_EQ(screen_.rightEdge, 639);
}

TEST_F(DosScreenTest, TitleLinesAreCentredWithIntegerHalves) {
  painter().SetColor(3);
  // A stray pixel away from both titles, which must be gone afterwards. Colour 3 likewise shows
  // that the final 15 comes from the call.
  display_.frame().Set(5, 300, 9);
  DrawTitleLines(screen_);
  // 67 characters are 536 pixels: 319 - 268; 14 characters: 319 - 56.
  Framebuffer expected = TextAlone(51, 1, TitleLine1, 2);
  Overlay(expected, TextAlone(263, 12, TitleLine2, 14));
  EXPECT_EQ(frame(), expected) << "cleared, then the two lines";
  EXPECT_EQ(painter().GetColor(), 15);
}

TEST_F(DosScreenTest, CentringAnOddWidthTruncatesTheHalf) {
  painter().SetTextStyle(gfx::kSmallFont, gfx::kHorizontalDirection, 1);
  const std::string_view text = "AAl.l";
  // Guards the point of the test: the width must be odd. 9 / 2 gives 4, so the label starts at 319
  // - 4 = 315.
  ASSERT_EQ(painter().TextWidth(text), 9);
  painter().SetColor(15);
  DrawCenteredLabel(screen_, 100, text);
  EXPECT_EQ(frame(), TextAlone(315, 100, text, 15, gfx::kSmallFont, 1));
}

TEST_F(DosScreenTest, CentredLabelWithAValue) {
  // The label takes whichever colour is current, the value is drawn in 4, and 14 is left behind
  // whatever was set before. With 0 the label is invisible and only the value shows.
  const int before[] = {15, 2, 0, 128};
  for (int color : before) {
    display_.frame().Clear();
    painter().SetColor(color);
    DrawCenteredLabel(screen_, 300, "Event name: ", "Spring Classic 300");
    // 30 characters, 240 pixels: the label starts at 319 - 120.
    Framebuffer expected = TextAlone(199, 300, "Event name: ", color);
    // The value follows the label directly: 12 characters of 8 pixels are 96.
    Overlay(expected, TextAlone(199 + 96, 300, "Spring Classic 300", 4));
    EXPECT_EQ(frame(), expected) << color;
    EXPECT_EQ(painter().GetColor(), 14) << color;
  }
}

// With no value, only the label's 96 pixels are centred, and the current colour stays instead of
// changing to 14.
TEST_F(DosScreenTest, EmptyValueCentresTheLabelAloneAndKeepsTheColour) {
  painter().SetColor(7);
  DrawCenteredLabel(screen_, 300, "Event name: ", "");
  EXPECT_EQ(frame(), TextAlone(319 - 48, 300, "Event name: ", 7));
  EXPECT_EQ(painter().GetColor(), 7);
}

// The joined line has 90 characters, but 79 count: 632 pixels, half is 316, so the label starts at
// x = 3. Counting all 90 would give 319 - 360 = -41. The value still follows the whole label, at 3
// + 560 = 563.
TEST_F(DosScreenTest, OnlyTheFirst79CharactersOfTheJoinedLineCountForCentring) {
  const std::string label(70, 'a');
  painter().SetColor(15);
  DrawCenteredLabel(screen_, 300, label, std::string(20, 'b'));
  Framebuffer expected = TextAlone(319 - 79 * 8 / 2, 300, label);
  Overlay(expected, TextAlone(319 - 79 * 8 / 2 + 560, 300, std::string(20, 'b'), 4));
  EXPECT_EQ(frame(), expected);
}

TEST_F(DosScreenTest, DrawPanelOpensTheTopEdgeAndLeavesWhite) {
  const struct {
    int drawing, edge, caption;
  } cases[] = {{15, 7, 1}, {128, 128, 128}, {4, 8, 14}, {0, 2, 0}};
  for (const auto& c : cases) {
    display_.frame().Clear();
    painter().SetColor(c.drawing);
    painter().SetFillStyle(FillStyle::Solid, 7);
    DrawPanel(screen_, 100, 100, 200, 150, c.edge, c.caption, "Hi");
    const auto outline = gfx::DisplayColor(c.drawing);
    // These four points pin the ends of the opening: it runs from 15 pixels inside the left side
    // (115) to 15 inside the right (185), both included, with the outline's colour beyond.
    EXPECT_EQ(frame().At(114, 100), outline);
    EXPECT_EQ(frame().At(115, 100), gfx::DisplayColor(c.edge));
    EXPECT_EQ(frame().At(185, 100), gfx::DisplayColor(c.edge));
    EXPECT_EQ(frame().At(186, 100), outline);
    EXPECT_EQ(frame().At(100, 130), outline);
    EXPECT_EQ(frame().At(200, 150), outline);
    EXPECT_EQ(frame().At(170, 130), 7);
    // The caption is centred on the top edge: 150 - 8.
    const Framebuffer caption = TextAlone(142, 100, "Hi");
    // Only the caption's lit pixels are compared, because the edge and the face show between them.
    for (int y = 100; y < 108; ++y) {
      for (int x = 142; x < 158; ++x) {
        if (caption.At(x, y) != 0) {
          EXPECT_EQ(frame().At(x, y), gfx::DisplayColor(c.caption));
        }
      }
    }
    EXPECT_EQ(painter().GetColor(), 15) << c.drawing;
  }
}

// Checks one item panel: its extent, its face colour, its text at (22, top + 2)
// with the key digit in its own colour, and black just outside it.
void ExpectItemPanel(const Framebuffer& frame, int index, std::uint8_t face,
                     std::uint8_t frameColor, std::uint8_t digitColor) {
  const int top = MenuItemTop[index];
  const std::string_view text = MenuItemText[index];
  // The text starts at 22 and takes 8 pixels a character, so the right border lies 4 pixels past
  // the last character cell. Ten characters would put it at 105.
  const int right = 25 + static_cast<int>(text.size()) * 8;
  gfx::Framebuffer alone;
  // Used only as a mask of lit pixels; the colour it is drawn in does not matter as long as it is
  // not 0.
  gfx::Painter(alone).OutTextXY(22, top + 2, text);
  // The panel is 14 rows high. The check goes on to top + 16 and stops there because the
  // description lines begin at top + 17.
  for (int y = top - 1; y <= top + 16; ++y) {
    for (int x = 19; x <= right + 1; ++x) {
      const bool inPanel = x >= 20 && x <= right && y >= top && y <= top + 13;
      const bool border = inPanel && (x == 20 || x == right || y == top || y == top + 13);
      std::uint8_t expected = 0;
      if (alone.At(x, y) != 0) {
        // The first character cell covers x = 22 to 29, so x < 30 picks out the key digit.
        expected = x < 30 ? digitColor : 1;
      } else if (border) {
        expected = frameColor;
      } else if (inPanel) {
        expected = face;
      }
      // ASSERT leaves only this helper, so a wrong panel gives one failure and the caller goes on
      // to its next item.
      ASSERT_EQ(frame.At(x, y), expected) << "item " << index << " at " << x << "," << y;
    }
  }
}

TEST_F(DosScreenTest, MenuItemInItsNormalLook) {
  // How many description lines each item has; the last has none, so everything below its panel
  // must be black.
  const int lines[] = {6, 3, 2, 0};
  for (int index = 0; index < 4; ++index) {
    display_.frame().Clear();
    // Unusual colour and fill settings, so the checks after the call show that DrawMenuItem puts
    // both back.
    painter().SetColor(5);
    painter().SetFillStyle(FillStyle::Empty, 3);
    DrawMenuItem(screen_, index, MenuItemText[index]);
    ExpectItemPanel(frame(), index, 7, 7, index < 3 ? 0 : 1);
    EXPECT_EQ(painter().GetColor(), 5);
    EXPECT_EQ(painter().GetFillSettings(), (gfx::FillSettings{FillStyle::Empty, 3}));

    // Starts as a copy of the drawn frame with everything from top + 17 down blacked out and
    // redrawn, so this comparison judges only the description area. The panel was checked above.
    Framebuffer expected = frame();
    for (int y = MenuItemTop[index] + 17; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) expected.Set(x, y, 0);
    }
    for (int k = 0; k < lines[index]; ++k) {
      Overlay(expected,
              TextAlone(22, MenuItemTop[index] + 17 + 10 * k, MenuDescriptions[index][k], 7));
    }
    EXPECT_EQ(frame(), expected) << "description lines of item " << index;
  }
}

TEST_F(DosScreenTest, MenuItemHighlighted) {
  for (int index = 0; index < 4; ++index) {
    display_.frame().Clear();
    // The highlight goes over an item already drawn in its normal look.
    DrawMenuItem(screen_, index, MenuItemText[index]);
    painter().SetColor(2);
    HighlightMenuItem(screen_, index, MenuItemText[index]);
    // Colour 128 frames the light cyan face in black, top edge included.
    ExpectItemPanel(frame(), index, 11, 0, index < 3 ? 0 : 1);
    EXPECT_EQ(painter().GetColor(), 2);
    EXPECT_EQ(frame().At(22, MenuItemTop[index] + 17), 0) << "description lines stay";
  }
}

TEST_F(DosScreenTest, MenuScreenLayout) {
  // The selection counts from 0, so this is the third item.
  screen_.menuSelection = 2;
  DrawMenuScreen(screen_);
  for (int index = 0; index < 4; ++index) {
    const bool selected = index == 2;
    ExpectItemPanel(frame(), index, selected ? 11 : 7, selected ? 0 : 7, index < 3 ? 0 : 1);
  }
  // The race header: yellow labels, red values, in the small font.
  painter().SetTextStyle(gfx::kSmallFont, gfx::kHorizontalDirection, 6);
  // TextHeight and TextWidth measure in the current style, so the small font must be set before
  // them. Each header line lies one text height plus 5 pixels below the last.
  const int lineHeight = painter().TextHeight("T");
  const struct {
    int y;
    std::string_view label, value;
  } header[] = {{50, RaceNumberLabel, "05"},
                {lineHeight + 55, EventNameLabel, "Spring Classic 300"},
                {2 * lineHeight + 60, TrackNameLabel, "lakeview"}};
  for (const auto& line : header) {
    const int x = 319 - painter().TextWidth(std::string(line.label) + std::string(line.value)) / 2;
    const Framebuffer label = TextAlone(x, line.y, line.label, 14, gfx::kSmallFont, 6);
    const Framebuffer value =
        TextAlone(x + painter().TextWidth(line.label), line.y, line.value, 4, gfx::kSmallFont, 6);
    for (int y = line.y; y < line.y + lineHeight; ++y) {
      for (int px = 0; px < 640; ++px) {
        // The value is asked first, so it wins where both texts light a pixel. Pixels lit by
        // neither are not judged here.
        if (value.At(px, y) != 0) {
          ASSERT_EQ(frame().At(px, y), 4) << line.label;
        } else if (label.At(px, y) != 0) {
          ASSERT_EQ(frame().At(px, y), 14) << line.label;
        }
      }
    }
  }
  painter().SetTextStyle(gfx::kDefaultFont, gfx::kHorizontalDirection, 1);
  // 276 is half of 69 characters at 8 pixels, and 188 half of 47.
  Framebuffer footer = TextAlone(319 - 276, 450, FooterLine1);
  Overlay(footer, TextAlone(319 - 188, 460, FooterLine2));
  for (int y = 450; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(frame().At(x, y), footer.At(x, y)) << x << "," << y;
  }
}

// The whole menu screen by hash. After an intended change to the screen or
// the fonts, look at menu-screen.png in the build tree's tests/screens and,
// if it is right, pin the hash the failure message prints.
TEST_F(DosScreenTest, WholeMenuScreen) {
  DrawMenuScreen(screen_);
  std::filesystem::create_directories(STINTOR_TEST_OUTPUT_DIR);
  // Written before the hash is compared, so the picture is there to look at when the comparison
  // fails.
  EXPECT_TRUE(gfx::WritePng(frame(), STINTOR_TEST_OUTPUT_DIR "/menu-screen.png"));
  // Sixteen hex digits, zero-padded, and the terminator.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(gfx::FrameHash(frame())));
  EXPECT_STREQ(hash, "21f8da143cb43bef");
}

}  // namespace
}  // namespace stintor::dos
