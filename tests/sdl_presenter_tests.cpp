// The SDL window of the Linux build, on SDL's dummy video driver: key
// presses as the bytes of a keyboard read, closing, resizing, the picture
// in its colours, and the menu screen shown in it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "dos/screen.h"
#include "platform/gfx/picture_fit.h"
#include "platform/gfx/sdl_presenter.h"

namespace stintor::gfx {
namespace {

// SDL runs on its dummy video driver here; the events stand in for key presses.
class SdlPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps an SDL_VIDEODRIVER that is already set in the environment, so a
    // run can choose another driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(presenter_.Open(), kGraphicsOk) << SDL_GetError();
  }
  void TearDown() override { presenter_.Close(); }

  // SDL copies the event into its queue, so the local one may go out of scope; events come out in
  // the order pushed.
  static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  static void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    SDL_PushEvent(&event);
  }
  static bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  SdlPresenter presenter_;
  Framebuffer frame_;
};

TEST_F(SdlPresenterTest, KeyPressesBecomeTheBytesOfAKeyboardRead) {
  // A row with text is sent as a text event and its key and mod are ignored; a null text sends the
  // key instead. Two expected bytes are a 0 and then the code of an extended key, as {0, 72} for
  // the up arrow.
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    const char* text;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, nullptr, {13}},
      {SDLK_KP_ENTER, KMOD_NONE, nullptr, {13}},
      {SDLK_ESCAPE, KMOD_NONE, nullptr, {27}},
      {SDLK_BACKSPACE, KMOD_NONE, nullptr, {8}},
      {SDLK_UP, KMOD_NONE, nullptr, {0, 72}},
      {SDLK_DOWN, KMOD_NONE, nullptr, {0, 80}},
      {SDLK_LEFT, KMOD_NONE, nullptr, {0, 75}},
      {SDLK_RIGHT, KMOD_NONE, nullptr, {0, 77}},
      {SDLK_HOME, KMOD_NONE, nullptr, {0, 71}},
      {SDLK_END, KMOD_NONE, nullptr, {0, 79}},
      {SDLK_PAGEUP, KMOD_NONE, nullptr, {0, 73}},
      {SDLK_PAGEDOWN, KMOD_NONE, nullptr, {0, 81}},
      {SDLK_DELETE, KMOD_NONE, nullptr, {0, 83}},
      {SDLK_F1, KMOD_NONE, nullptr, {0, 59}},
      {SDLK_F10, KMOD_NONE, nullptr, {0, 68}},
      // The keypad without NumLock is the cursor block.
      {SDLK_KP_8, KMOD_NONE, nullptr, {0, 72}},
      {SDLK_KP_2, KMOD_NONE, nullptr, {0, 80}},
      {SDLK_KP_4, KMOD_NONE, nullptr, {0, 75}},
      {SDLK_KP_6, KMOD_NONE, nullptr, {0, 77}},
      {SDLK_KP_7, KMOD_NONE, nullptr, {0, 71}},
      {SDLK_KP_1, KMOD_NONE, nullptr, {0, 79}},
      {SDLK_KP_9, KMOD_NONE, nullptr, {0, 73}},
      {SDLK_KP_3, KMOD_NONE, nullptr, {0, 81}},
      {SDLK_KP_PERIOD, KMOD_NONE, nullptr, {0, 83}},
      {SDLK_KP_8, KMOD_SHIFT, nullptr, {0, 72}},
      {SDLK_HOME, KMOD_NUM, nullptr, {0, 71}},
      {0, KMOD_NONE, "a", {'a'}},
      {0, KMOD_NONE, "Y", {'Y'}},
      {0, KMOD_NONE, " ", {' '}},
      {0, KMOD_NONE, "~", {'~'}},
  };
  for (const auto& c : cases) {
    // A letter's own key-down carries no byte; its text event does. With
    // NumLock on, a keypad key types its digit as text.
    PushKey(SDLK_a);
    // If this press were taken as the cursor key, WaitKey would return {0, 72} and the row for "a"
    // would fail.
    PushKey(SDLK_KP_8, KMOD_NUM);
    PushText("\xc3\xa9");  // not in the program's character set
    if (c.text != nullptr) {
      PushText(c.text);
    } else {
      PushKey(c.key, c.mod);
    }
    // The three events that carry no byte lie ahead of the wanted one, so this single call has to
    // pass over them and return the fourth.
    const std::optional<KeyPress> press = presenter_.WaitKey(frame_);
    ASSERT_TRUE(press.has_value()) << c.key;
    // This has to stop the test on a mismatch, since the loop below indexes c.bytes by the count
    // of the press.
    ASSERT_EQ(press->count, static_cast<int>(c.bytes.size())) << c.key << " " << c.bytes[0];
    for (int i = 0; i < press->count; ++i) EXPECT_EQ(press->bytes[i], c.bytes[i]) << c.key;
  }
}

TEST_F(SdlPresenterTest, ClosingTheWindowIsReportedNotEnded) {
  PushKey(SDLK_LSHIFT);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(presenter_.WaitKey(frame_).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "stinta_b: the window was closed\n");
}

TEST_F(SdlPresenterTest, TheWindowStartsAtTheLargestWholeScaleAndCanBeResized) {
  // The dummy display is 1024 x 768: scale 1.
  int width = 0, height = 0;
  // 1024 / 640 and 768 / 480 both give 1 as whole numbers; scale 2 would need a display of 1280 x
  // 960.
  SDL_GetWindowSize(presenter_.window(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_NE(SDL_GetWindowFlags(presenter_.window()) & SDL_WINDOW_RESIZABLE, 0U);
  SDL_GetWindowMinimumSize(presenter_.window(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

TEST_F(SdlPresenterTest, AResizedWindowKeepsThePictureWholeAndCentredOnBlack) {
  for (int y = 0; y < 480; ++y) {
    // The colours run from 1 to 15 and leave out 0, the black of the border, so a picture pixel
    // can't pass for border. Pixel (0, 0) gets 1 and (639, 0) gets 1 + 639 % 15 = 10.
    for (int x = 0; x < 640; ++x) frame_.Set(x, y, 1 + (x + y) % 15);
  }
  // The fit is left edge, top edge and scale. For 1920 x 1080 the scale is the smaller of 1920 /
  // 640 = 3 and 1080 / 480 = 2. The picture then takes 1280 x 960, which leaves 320 at each side
  // and 60 above and below.
  const struct {
    int width, height;
    PictureFit fit;
  } cases[] = {
      {1280, 960, {0, 0, 2}},
      {1920, 1080, {320, 60, 2}},
      {1000, 700, {180, 110, 1}},
  };
  for (const auto& c : cases) {
    SDL_SetWindowSize(presenter_.window(), c.width, c.height);
    presenter_.Present(frame_);
    const PictureFit& f = c.fit;
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
      const Rgb want = kPalette[frame_.At(x, y)];
      // Every window pixel of the screen pixel shows it.
      for (int dy = 0; dy < f.scale; ++dy) {
        for (int dx = 0; dx < f.scale; ++dx) {
          EXPECT_TRUE(
              Same(presenter_.WindowPixel(f.x + x * f.scale + dx, f.y + y * f.scale + dy), want))
              << c.width << "x" << c.height << " at " << x << "," << y;
        }
      }
      EXPECT_TRUE(Same(presenter_.ShownPixel(x, y), want)) << c.width << " " << x << "," << y;
    }
    // Black around the picture, where there is room for it.
    const Rgb black = kPalette[0];
    // Window pixel (0, 0) is border if either axis has a margin; otherwise it is the picture's own
    // corner, set to colour 1 above.
    EXPECT_TRUE(Same(presenter_.WindowPixel(0, 0), f.x > 0 || f.y > 0 ? black : kPalette[1]));
    // Without a margin, f.x - 1 would lie outside the window. With a margin of 320 at scale 2, the
    // columns checked are 319 and 1600, right next to the picture.
    if (f.x > 0) {
      EXPECT_TRUE(Same(presenter_.WindowPixel(f.x - 1, c.height / 2), black));
      EXPECT_TRUE(Same(presenter_.WindowPixel(f.x + 640 * f.scale, c.height / 2), black));
    }
    if (f.y > 0) {
      EXPECT_TRUE(Same(presenter_.WindowPixel(c.width / 2, f.y - 1), black));
      EXPECT_TRUE(Same(presenter_.WindowPixel(c.width / 2, f.y + 480 * f.scale), black));
    }
  }
}

TEST_F(SdlPresenterTest, WindowShowsTheFrameInVgaColours) {
  for (int i = 0; i < 16; ++i) frame_.Set(i * 40, i * 30, i);
  presenter_.Present(frame_);
  for (int i = 0; i < 16; ++i) {
    const Rgb shown = presenter_.ShownPixel(i * 40, i * 30);
    EXPECT_EQ(shown.r, kPalette[i].r) << i;
    EXPECT_EQ(shown.g, kPalette[i].g) << i;
    EXPECT_EQ(shown.b, kPalette[i].b) << i;
  }
}

}  // namespace
}  // namespace stintor::gfx

namespace stintor::dos {
namespace {

TEST(SdlMenuScreen, TheWindowShowsTheMenuScreen) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto sdl = std::make_unique<gfx::SdlPresenter>();
  // The reference is taken before the move: ownership passes on, but the presenter object stays at
  // its address, so it can still be read here.
  gfx::SdlPresenter& window = *sdl;
  gfx::Display display(std::move(sdl));
  DosScreen screen(display);
  screen.race = {"05", "Spring Classic 300", "lakeview"};
  ASSERT_EQ(StartGraphics(screen), 0);
  DrawMenuScreen(screen);
  display.Present();
  // A step of 3 samples 160 rows of 214 pixels. The expected colours come from the display's own
  // frame, so this checks the way from frame to window, not the menu's design.
  for (int y = 0; y < 480; y += 3) {
    for (int x = 0; x < 640; x += 3) {
      const gfx::Rgb want = gfx::kPalette[display.frame().At(x, y)];
      const gfx::Rgb shown = window.ShownPixel(x, y);
      ASSERT_TRUE(shown.r == want.r && shown.g == want.g && shown.b == want.b) << x << "," << y;
    }
  }
  LeaveGraphics(screen);
}

}  // namespace
}  // namespace stintor::dos
