// The SDL2 window presenter, visible here so tests can look at what the
// window shows.
#pragma once

#include "presenter.h"

struct SDL_Window;
union SDL_Event;

namespace stintor::gfx {

class SdlPresenter : public Presenter {
 public:
  explicit SdlPresenter(int scale) : scale_(scale < 1 ? 1 : scale) {}
  ~SdlPresenter() override;
  int Open() override;
  void Close() override;
  void Present(const Framebuffer& frame) override;
  KeyPress WaitKey(const Framebuffer& frame) override;

  // The colour the window shows at a framebuffer pixel, read from the window.
  Rgb ShownPixel(int x, int y) const;

 private:
  // Turns one SDL event into a key press; false for events that are not keys.
  static bool ToKeyPress(const SDL_Event& event, KeyPress& press);

  int scale_;
  SDL_Window* window_ = nullptr;
};

}  // namespace stintor::gfx
