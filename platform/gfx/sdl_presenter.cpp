#include "sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace stintor::gfx {

SdlPresenter::~SdlPresenter() { Close(); }

int SdlPresenter::Open() {
  if (window_ != nullptr) return kGraphicsOk;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "stinta_b: %s\n", SDL_GetError());
    return kGraphicsNotDetected;
  }
  window_ = SDL_CreateWindow("stinta_b", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale_, kScreenHeight * scale_, 0);
  if (window_ == nullptr) {
    std::fprintf(stderr, "stinta_b: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return kGraphicsNotDetected;
  }
  SDL_StartTextInput();
  return kGraphicsOk;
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
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return;
  // SDL cannot scale while it converts from palette indexes, so each pixel
  // is written as its colour in the window's own format.
  Uint32 colors[16];
  for (int i = 0; i < 16; ++i) {
    colors[i] = SDL_MapRGB(target->format, kPalette[i].r, kPalette[i].g, kPalette[i].b);
  }
  const int bytes = target->format->BytesPerPixel;
  const int width = std::min(frame.width(), target->w / scale_);
  const int height = std::min(frame.height(), target->h / scale_);
  SDL_LockSurface(target);
  for (int y = 0; y < height * scale_; ++y) {
    auto* row = static_cast<std::uint8_t*>(target->pixels) + std::ptrdiff_t{y} * target->pitch;
    for (int x = 0; x < width * scale_; ++x) {
      std::memcpy(row + std::ptrdiff_t{x} * bytes, &colors[frame.At(x / scale_, y / scale_)],
                  static_cast<std::size_t>(bytes));
    }
  }
  SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(window_);
}

Rgb SdlPresenter::ShownPixel(int x, int y) const {
  if (window_ == nullptr) return {};
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (shown == nullptr) return {};
  SDL_LockSurface(shown);
  const int sx = x * scale_, sy = y * scale_;
  const auto* pixel = static_cast<const std::uint8_t*>(shown->pixels) +
                      std::ptrdiff_t{sy} * shown->pitch +
                      std::ptrdiff_t{sx} * shown->format->BytesPerPixel;
  Uint32 value = 0;
  std::memcpy(&value, pixel, shown->format->BytesPerPixel);
  SDL_UnlockSurface(shown);
  Rgb rgb{};
  SDL_GetRGB(value, shown->format, &rgb.r, &rgb.g, &rgb.b);
  return rgb;
}

namespace {

// Second bytes of the extended keys, as the DOS keyboard read gives them.
std::uint8_t ExtendedCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return 72;
    case SDLK_DOWN:
      return 80;
    case SDLK_LEFT:
      return 75;
    case SDLK_RIGHT:
      return 77;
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
  const std::uint8_t code = ExtendedCode(event.key.keysym.sym);
  if (code == 0) return false;
  press.bytes = {0, code};
  press.count = 2;
  return true;
}

KeyPress SdlPresenter::WaitKey(const Framebuffer& frame) {
  Present(frame);
  SDL_Event event;
  KeyPress press;
  for (;;) {
    if (SDL_WaitEvent(&event) == 0) continue;
    if (event.type == SDL_QUIT) {
      std::fprintf(stderr, "stinta_b: the window was closed; ending with status %d\n",
                   kKeysExhaustedStatus);
      std::fflush(stdout);
      std::exit(kKeysExhaustedStatus);
    }
    if (event.type == SDL_WINDOWEVENT) {
      Present(frame);
      continue;
    }
    if (ToKeyPress(event, press)) return press;
  }
}

std::unique_ptr<Presenter> MakeSdlPresenter(int scale) {
  return std::make_unique<SdlPresenter>(scale);
}

}  // namespace stintor::gfx
