// The message box and the one-line input: what they show while open, the key
// handling, and that the screen under them is exactly as before afterwards.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dos/dialogs.h"
#include "tests/gfx_scripted_presenter.h"

namespace stintor::dos {
namespace {

using gfx::Framebuffer;
using gfx::KeyPress;
using gfx::testing::Byte;
using gfx::testing::Extended;
using gfx::testing::ScriptedPresenter;
using gfx::testing::Typed;

// 86 characters of 8 pixels are 688 pixels, more than the 640 of the screen; the tests use it for
// a panel that reaches past both edges.
constexpr std::string_view kLongestLine =
    "Press any key to exit and make sure that track name is correct in 'stintor.cal' file !";
// 65 characters, 520 pixels wide. The box positions in the input tests are worked out from this
// length, so they change with the text.
constexpr std::string_view kPathPrompt =
    "Please input full path to your Nascar 2/99 including the filename";

// A test calls Script before anything else, since the display and the screen do not exist until
// then. A further call builds both anew, and the list of shown frames starts again from nothing.
class DialogTest : public ::testing::Test {
 protected:
  // Keys for the dialog under test; the frames it showed are kept.
  void Script(std::vector<KeyPress> keys) {
    auto scripted = std::make_unique<ScriptedPresenter>(std::move(keys));
    // Kept as a plain pointer before the ownership moves into the display; it is good for as long
    // as that display lives.
    presenter_ = scripted.get();
    display_ = std::make_unique<gfx::Display>(std::move(scripted));
    screen_ = std::make_unique<DosScreen>(*display_);
    ASSERT_EQ(StartGraphics(*screen_), 0);
    // A busy background, every pixel telling where it came from.
    for (int y = 0; y < 480; ++y) {
      // The colour changes by 5 from one column to the next and by 3 from row to row, modulo 16. A
      // restored area that is off by a pixel therefore cannot match.
      for (int x = 0; x < 640; ++x) display_->frame().Set(x, y, (x * 5 + y * 3) % 16);
    }
    // A copy, taken once the background is complete; a closed dialog must give back exactly this.
    before_ = display_->frame();
  }

  const std::vector<Framebuffer>& shown() const { return presenter_->shown; }
  const Framebuffer& frame() const { return display_->frame(); }
  gfx::Painter& painter() { return screen_->painter(); }

  // Where a text's pixels are when drawn at (x, y) in the default font.
  static Framebuffer TextAlone(int x, int y, std::string_view text) {
    // The text is drawn on an empty frame in the painter's initial colour, so its nonzero pixels
    // serve as a mask.
    Framebuffer alone;
    gfx::Painter p(alone);
    p.OutTextXY(x, y, text);
    return alone;
  }
  // Every pixel of the text in `shown` has the colour.
  static void ExpectText(const Framebuffer& shown, int x, int y, std::string_view text,
                         std::uint8_t color) {
    // The mask tells which pixels belong to the text; what lies between the letters is not checked
    // here. A start left of the screen is allowed, as with x = -25: the part that is cut off is
    // missing from the mask too.
    const Framebuffer alone = TextAlone(x, y, text);
    // Without this count a text wholly off the screen would pass, as no pixel would ever be
    // compared.
    int lit = 0;
    for (int py = y; py < y + 8; ++py) {
      for (int px = 0; px < 640; ++px) {
        if (alone.At(px, py) == 0) continue;
        ++lit;
        ASSERT_EQ(shown.At(px, py), color) << text << " at " << px << "," << py;
      }
    }
    EXPECT_GT(lit, 0) << text;
  }

  ScriptedPresenter* presenter_ = nullptr;
  // Declared before the screen built on it, so that the screen is destroyed first.
  std::unique_ptr<gfx::Display> display_;
  std::unique_ptr<DosScreen> screen_;
  Framebuffer before_;
};

// The emphasis is the colour of the second line, with 0 leaving it black like the others. An empty
// line is not drawn.
struct MessageCase {
  std::string_view title;
  std::int16_t emphasis;
  std::array<std::string_view, 4> lines;
};

const MessageCase kMessages[] = {
    {"Question !!",
     15,
     {"Race session was unsuccessful !",
      "You probably exit the race before the end or results file is incorrect",
      "Would you like to try again ?", "Press 'y' key if YES"}},
    {"Warning !!",
     4,
     {"Qualification session was not completed !", "You should qualify before the race !!!",
      "Press any key to return to qualify session", ""}},
    {"Error !!!",
     0,
     {"Wrong entry in 'stintor.cal' file !!!", "Unknown track name, please correct track entry !",
      kLongestLine, ""}},
};

TEST_F(DialogTest, MessagePanelShowsItsLinesAndPutsBackWhatItCovered) {
  for (const MessageCase& m : kMessages) {
    // A new display for each message, so that the one frame expected below is this panel's.
    Script({Byte('y')});
    const std::uint8_t key = ShowMessagePanel(*screen_, m.title, m.emphasis, m.lines[0], m.lines[1],
                                              m.lines[2], m.lines[3]);
    EXPECT_EQ(key, 'y');
    EXPECT_TRUE(frame() == before_) << m.lines[0];
    // The pixels come back, but the drawing colour is left at 0: whoever draws next sets their
    // own.
    EXPECT_EQ(painter().GetColor(), 0);
    ASSERT_EQ(shown().size(), 1u);

    const Framebuffer& open = shown()[0];
    int widest = 0;
    // The lines alone decide the width, at 8 pixels a character; the title has no part in it.
    for (auto line : m.lines) widest = std::max(widest, static_cast<int>(line.size()) * 8);
    // The first message has a longest line of 70 characters: 560 pixels, so the panel goes from
    // 319 - 280 - 5 = 34 to 319 + 280 + 5 = 604.
    const int x1 = 319 - widest / 2 - 5, x2 = 319 + widest / 2 + 5;
    const int lineY[] = {212, 224, 236, 248};
    for (int k = 0; k < 4; ++k) {
      if (m.lines[k].empty()) continue;
      const std::uint8_t color = k == 1 && m.emphasis != 0 ? gfx::DisplayColor(m.emphasis) : 0;
      // Centred on the panel: half of an 8-pixel character is 4 pixels for each character of the
      // line.
      ExpectText(open, (x1 + x2) / 2 - static_cast<int>(m.lines[k].size()) * 4, lineY[k],
                 m.lines[k], color);
    }
    ExpectText(open, (x1 + x2) / 2 - static_cast<int>(m.title.size()) * 4, 200, m.title, 1);
    // Same height with or without line 4; outline white where it is on screen.
    const int left = std::max(x1, 0), right = std::min(x2, 639);
    for (int y = 201; y < 260; ++y) {
      // A pixel left of the screen reads as 0, which is what the wide panel's missing left border
      // gives.
      EXPECT_EQ(open.At(x1, y), x1 >= 0 ? 15 : 0) << y;
      // Grey, or black where a letter crosses this column. That can happen in the wide panel,
      // whose text begins left of the screen.
      const std::uint8_t inside = open.At(left + 1, y);
      EXPECT_TRUE(inside == 7 || inside == 0) << y;
    }
    for (int x = left; x <= right; ++x) {
      // The bottom border is at 260. The rows 199 and 261 still show the background, so the panel
      // keeps to 200 to 260.
      ASSERT_EQ(open.At(x, 260), 15) << x;
      ASSERT_EQ(open.At(x, 261), before_.At(x, 261)) << x;
      ASSERT_EQ(open.At(x, 199), before_.At(x, 199)) << x;
    }
    // The strip of the fourth line stays plain grey when the line is empty; the panel does not
    // shrink.
    if (m.lines[3].empty()) {
      for (int y = 248; y < 256; ++y) EXPECT_EQ(open.At(319, y), 7) << "no line 4";
    }
  }
}

TEST_F(DialogTest, PanelWiderThanTheScreenCoversItFromEdgeToEdge) {
  Script({Byte(13)});
  ShowMessagePanel(*screen_, "Error !!!", 0, "Wrong entry in 'stintor.cal' file !!!",
                   "Unknown track name, please correct track entry !", kLongestLine);
  // The panel runs from x = -30 to 668: only its grey inside is on the screen.
  const Framebuffer& open = shown()[0];
  EXPECT_EQ(open.At(0, 230), 7);
  EXPECT_EQ(open.At(639, 230), 7);
  EXPECT_EQ(open.At(0, 200), 7) << "the caption gap reaches past both edges";
  EXPECT_EQ(open.At(639, 200), 7);
  EXPECT_EQ(open.At(0, 260), 15);
  // The text starts 5 pixels inside the panel's left edge, at -30 + 5.
  ExpectText(open, -25, 236, kLongestLine, 0);
  EXPECT_TRUE(frame() == before_);
}

TEST_F(DialogTest, ExtendedKeyClosesTheMessageWith0AndLeavesItsSecondByte) {
  // An extended key is two bytes, 0 and then its code. The panel takes the 0 as its answer and
  // leaves the 75 waiting, so the next reader gets 75 first and the '2' after it.
  Script({Extended(75), Byte('2')});
  EXPECT_EQ(ShowMessagePanel(*screen_, "Info !!", 15, "Standings were sucessfully generated",
                             "03stand.stn", "Press any key to continue"),
            0);
  EXPECT_TRUE(frame() == before_);
  EXPECT_EQ(display_->ReadKey(), 75);
  EXPECT_EQ(display_->ReadKey(), '2');
}

// Joins pieces of a script in order, so that typed text and single special keys can be mixed in
// one case.
std::vector<KeyPress> Keys(std::initializer_list<std::vector<KeyPress>> parts) {
  std::vector<KeyPress> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(DialogTest, InputLineKeys) {
  // The 0 of an extended key is ignored but its second byte is taken as typed: 75 is 'K', so a
  // left arrow after "a" gives "aK". The arrows spelled out as bytes need the explicit length 6,
  // because a C string would end at its first zero. The escape is split from the "b" after it,
  // which would otherwise count as a hex digit.
  const struct {
    std::string_view what;
    std::vector<KeyPress> keys;
    // Includes the closing zero, so 4 holds three characters. In "abcd\bxy" the d finds no room,
    // the backspace takes the c, x goes in its place and y is dropped: "abx".
    std::size_t capacity;
    std::string text;
  } cases[] = {
      {"backspace", Typed("ab\bc\r"), 80, "ac"},
      {"enter at once", Typed("\r"), 80, ""},
      {"left arrow", Keys({Typed("a"), {Extended(75)}, Typed("\r")}), 80, "aK"},
      {"arrows as two bytes", Typed(std::string("x\0H\0P\r", 6)), 80, "xHP"},
      {"escape ignored",
       Typed("a\x1b"
             "b\r"),
       80, "ab"},
      {"other bytes ignored",
       Typed("a\t\x7f\xe9\n"
             "b\r"),
       80, "ab"},
      {"backspace on empty", Typed("\b\bz\r"), 80, "z"},
      {"text as typed", Typed(" C:\\Nascar\\NASCAR.EXE \r"), 80, " C:\\Nascar\\NASCAR.EXE "},
      {"full buffer ignores more", Typed("abcdef\r"), 4, "abc"},
      {"room again after backspace", Typed("abcd\bxy\r"), 4, "abx"},
      {"parameter buffer", Typed("-nosound -window -x\r"), 20, "-nosound -window -x"},
      {"parameter buffer full", Typed("-nosound -window -xyz\r"), 20, "-nosound -window -x"},
      {"a closed window gives up the text", Keys({Typed("abc"), {gfx::testing::WindowClose}}), 80,
       ""},
  };
  for (const auto& c : cases) {
    Script(c.keys);
    EXPECT_EQ(InputLine(*screen_, 150, "Please enter sim parameters", c.capacity), c.text)
        << c.what;
    EXPECT_TRUE(frame() == before_) << c.what;
    // The input line leaves the colour at 15, where the message panel leaves 0.
    EXPECT_EQ(painter().GetColor(), 15) << c.what;
  }
}

TEST_F(DialogTest, InputLineNeverWritesPastTheCallersBuffer) {
  Script(Typed("abcdefgh\r"));
  // Ten marked bytes, of which the input line is given the first four; a write beyond them would
  // replace a '#'.
  std::array<char, 10> storage;
  storage.fill('#');
  InputLine(*screen_, 50, kPathPrompt, std::span<char>(storage).first(4));
  // Building the string stops at a zero byte, so this also proves that the text was ended within
  // its four bytes: three letters and the zero.
  EXPECT_EQ(std::string(storage.data()), "abc");
  for (std::size_t i = 4; i < storage.size(); ++i) EXPECT_EQ(storage[i], '#') << i;
}

TEST_F(DialogTest, InputLineShowsThePromptThenTheTextWithItsCursor) {
  // Four keys mean four waits and four frames: the prompt alone, the text after "a", and the field
  // after each of the two backspaces.
  Script(Typed("a\b\b\r"));
  const std::string text = InputLine(*screen_, 50, kPathPrompt, 80);
  EXPECT_EQ(text, "");
  ASSERT_EQ(shown().size(), 4u);
  // 65 characters: x from 319 - 260 - 20 to 319 + 260 + 20, y from 50 to 74.
  const int x1 = 39, x2 = 599, textY = 63;
  const Framebuffer& empty = shown()[0];
  ExpectText(empty, 59, 50, kPathPrompt, 14);
  for (int x = x1 + 1; x < x2; ++x) {
    ASSERT_EQ(empty.At(x, 73), 8) << "nothing but the prompt before the first key";
  }
  for (int y = 51; y < 74; ++y) {
    EXPECT_EQ(empty.At(x1, y), 15);
    EXPECT_EQ(empty.At(x2, y), 15);
  }
  for (int x = x1; x <= x2; ++x) ASSERT_EQ(empty.At(x, 74), 15);
  // The columns just outside both borders still show the background.
  EXPECT_EQ(empty.At(x1 - 1, 60), before_.At(x1 - 1, 60));
  EXPECT_EQ(empty.At(x2 + 1, 60), before_.At(x2 + 1, 60));

  const Framebuffer& typed = shown()[1];
  ExpectText(typed, x1 + 5, textY, "a", 15);
  // The cursor stands one character, 8 pixels, after the start of the "a".
  ExpectText(typed, x1 + 13, textY, "_", 15);
  // Backspace redraws the field empty with the cursor at x1 + 5, also when
  // there was nothing to remove.
  for (int i = 2; i < 4; ++i) {
    ExpectText(shown()[i], x1 + 5, textY, "_", 15);
    // A point on the underscore of the frame before: 8 is the field's own colour.
    EXPECT_EQ(shown()[i].At(x1 + 13 + 2, textY + 7), 8) << "old cursor cleared";
  }
  EXPECT_TRUE(shown()[2] == shown()[3]);
  EXPECT_TRUE(frame() == before_);
}

struct LongTextCase {
  std::size_t typed;
  std::size_t firstShown;  // index of the first character still in the box
};

// The path box is 560 pixels wide: 67 characters and the cursor fit between
// its 5-pixel margins, a longer text shows its end.
TEST_F(DialogTest, TextWiderThanTheBoxShowsItsEndAndNothingOutside) {
  // Between the margins are 550 pixels, room for 68 characters: 67 of text and the cursor. A 68th
  // letter pushes out the first, and 79 letters lose 79 - 67 = 12.
  const LongTextCase cases[] = {{67, 0}, {68, 1}, {79, 12}};
  const int x1 = 39, y1 = 50, x2 = 599, y2 = 74, textY = 63;
  std::string text;
  // Neighbouring letters differ, so a text shifted by one place does not match. 79 characters are
  // the most a buffer of 80 takes.
  for (int i = 0; i < 79; ++i) text += static_cast<char>('A' + i % 26);
  for (const LongTextCase& c : cases) {
    const std::string typed = text.substr(0, c.typed);
    Script(Typed(typed + "\r"));
    EXPECT_EQ(InputLine(*screen_, 50, kPathPrompt, 80), typed);
    EXPECT_TRUE(frame() == before_) << c.typed;
    // All frames are checked, not just the last: the text passes the edge in the middle of the
    // typing.
    for (const Framebuffer& open : shown()) {
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
          if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
          ASSERT_EQ(open.At(x, y), before_.At(x, y)) << c.typed << " at " << x << "," << y;
        }
      }
    }
    const std::string tail = typed.substr(c.firstShown);
    // The frame of the wait that got the Enter, with the whole text typed.
    const Framebuffer& last = shown().back();
    ExpectText(last, x1 + 5, textY, tail, 15);
    // With 67 letters shown the cursor starts at 39 + 5 + 536 = 580 and ends at 587, inside the
    // right margin.
    ExpectText(last, x1 + 5 + 8 * static_cast<int>(tail.size()), textY, "_", 15);
  }
}

}  // namespace
}  // namespace stintor::dos
