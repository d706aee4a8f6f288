#include "platform/gfx/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace stintor::gfx {

namespace {

// Without a display SDL falls back to drivers that draw into memory, and the
// program would wait for keys nobody can press. Such a driver is taken only
// when SDL_VIDEODRIVER names it alone (the tests do).
bool ShowsAWindow(std::string_view driver) {
  if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked != nullptr && driver == asked;
}

}  // namespace

SdlPresenter::~SdlPresenter() { Close(); }

int SdlPresenter::Open() {
  if (window_ != nullptr) return kGraphicsOk;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "stinta_b: %s\n", SDL_GetError());
    return kGraphicsNotDetected;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || !ShowsAWindow(driver)) {
    std::fprintf(stderr,
                 "stinta_b: no display to open the window on (SDL has only its \"%s\" driver, "
                 "which shows nothing); STINTA_SCREEN runs the program without a display\n",
                 driver != nullptr ? driver : "");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return kGraphicsNotDetected;
  }
  const int scale = StartScale();
  window_ = SDL_CreateWindow("stinta_b", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::fprintf(stderr, "stinta_b: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return kGraphicsNotDetected;
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  SDL_StartTextInput();
  return kGraphicsOk;
}

int SdlPresenter::StartScale() {
  // The window opens centred on the first display. Its free area leaves out
  // the desktop's panels; the window manager's frame is not known before
  // the window shows.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return LargestWholeScale(usable.w, usable.h);
}

void SdlPresenter::Close() {
  if (window_ == nullptr) return;
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  window_ = nullptr;
}

void SdlPresenter::Present(const Framebuffer& frame) {
  if (window_ == nullptr) return;
  // The surface follows the window's size; SDL makes a new one after a resize.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return;
  const PictureFit fit = FitPicture(target->w, target->h);
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  // SDL cannot scale while it converts from palette indexes, so each pixel
  // is written as its colour in the window's own format.
  Uint32 colors[16];
  for (int i = 0; i < 16; ++i) {
    colors[i] = SDL_MapRGB(target->format, kPalette[i].r, kPalette[i].g, kPalette[i].b);
  }
  const int bytes = target->format->BytesPerPixel;
  // A window below the screen's size shows the middle of the picture.
  const int firstX = std::max(0, -fit.x), firstY = std::max(0, -fit.y);
  const int endX = std::min(frame.width() * fit.scale, target->w - fit.x);
  const int endY = std::min(frame.height() * fit.scale, target->h - fit.y);
  SDL_LockSurface(target);
  for (int y = firstY; y < endY; ++y) {
    auto* row = static_cast<std::uint8_t*>(target->pixels) +
                std::ptrdiff_t{fit.y + y} * target->pitch + std::ptrdiff_t{fit.x} * bytes;
    for (int x = firstX; x < endX; ++x) {
      std::memcpy(row + std::ptrdiff_t{x} * bytes, &colors[frame.At(x / fit.scale, y / fit.scale)],
                  static_cast<std::size_t>(bytes));
    }
  }
  SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(window_);
}

Rgb SdlPresenter::WindowPixel(int x, int y) const {
  if (window_ == nullptr) return {};
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (shown == nullptr || x < 0 || y < 0 || x >= shown->w || y >= shown->h) return {};
  SDL_LockSurface(shown);
  const auto* pixel = static_cast<const std::uint8_t*>(shown->pixels) +
                      std::ptrdiff_t{y} * shown->pitch +
                      std::ptrdiff_t{x} * shown->format->BytesPerPixel;
  Uint32 value = 0;
  std::memcpy(&value, pixel, shown->format->BytesPerPixel);
  SDL_UnlockSurface(shown);
  Rgb rgb{};
  SDL_GetRGB(value, shown->format, &rgb.r, &rgb.g, &rgb.b);
  return rgb;
}

Rgb SdlPresenter::ShownPixel(int x, int y) const {
  SDL_Surface* shown = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (shown == nullptr) return {};
  const PictureFit fit = FitPicture(shown->w, shown->h);
  return WindowPixel(fit.x + x * fit.scale, fit.y + y * fit.scale);
}

namespace {

// With NumLock off the keypad is a second cursor block; with it on, its
// digits arrive as text.
SDL_Keycode CursorKeyOfKeypad(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return key;
  }
}

// Second bytes of the extended keys, as the DOS keyboard read gives them.
std::uint8_t ExtendedCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_HOME:
      return 71;
    case SDLK_UP:
      return 72;
    case SDLK_PAGEUP:
      return 73;
    case SDLK_LEFT:
      return 75;
    case SDLK_RIGHT:
      return 77;
    case SDLK_END:
      return 79;
    case SDLK_DOWN:
      return 80;
    case SDLK_PAGEDOWN:
      return 81;
    case SDLK_DELETE:
      return 83;
    default:
      if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint8_t>(59 + (key - SDLK_F1));
      return 0;
  }
}

}  // namespace

bool SdlPresenter::ToKeyPress(const SDL_Event& event, KeyPress& press) {
  press = KeyPress{};
  if (event.type == SDL_TEXTINPUT) {
    // Printables come as text so the keyboard layout and shift are honoured;
    // what is not plain ASCII has no byte in the program's character set.
    const auto c = static_cast<unsigned char>(event.text.text[0]);
    if (c < 32 || c > 126 || event.text.text[1] != '\0') return false;
    press.bytes[0] = c;
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;
  switch (event.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      press.bytes[0] = 13;
      return true;
    case SDLK_ESCAPE:
      press.bytes[0] = 27;
      return true;
    case SDLK_BACKSPACE:
      press.bytes[0] = 8;
      return true;
    default:
      break;
  }
  SDL_Keycode key = event.key.keysym.sym;
  if ((event.key.keysym.mod & KMOD_NUM) == 0) key = CursorKeyOfKeypad(key);
  const std::uint8_t code = ExtendedCode(key);
  if (code == 0) return false;
  press.bytes = {0, code};
  press.count = 2;
  return true;
}

std::optional<KeyPress> SdlPresenter::WaitKey(const Framebuffer& frame) {
  Present(frame);
  SDL_Event event;
  KeyPress press;
  for (;;) {
    if (SDL_WaitEvent(&event) == 0) continue;
    if (event.type == SDL_QUIT) {
      // Gone for the user at once, while the program ends its step.
      SDL_HideWindow(window_);
      std::fputs("stinta_b: the window was closed\n", stderr);
      return std::nullopt;
    }
    if (event.type == SDL_WINDOWEVENT) {
      Present(frame);
      continue;
    }
    if (ToKeyPress(event, press)) return press;
  }
}

std::unique_ptr<Presenter> MakeWindowPresenter() { return std::make_unique<SdlPresenter>(); }

}  // namespace stintor::gfx
