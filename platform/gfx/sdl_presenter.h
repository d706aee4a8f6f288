// The SDL2 window presenter, visible here so tests can look at what the
// window shows.
#pragma once

#include "platform/gfx/picture_fit.h"
#include "platform/gfx/presenter.h"

struct SDL_Window;
union SDL_Event;

namespace stintor::gfx {

class SdlPresenter : public Presenter {
 public:
  SdlPresenter() = default;
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;
  ~SdlPresenter() override;
  int Open() override;
  void Close() override;
  void Present(const Framebuffer& frame) override;
  std::optional<KeyPress> WaitKey(const Framebuffer& frame) override;

  // The colour the window shows at a framebuffer pixel, read from the window.
  Rgb ShownPixel(int x, int y) const;
  // The colour of one pixel of the window itself, borders included.
  Rgb WindowPixel(int x, int y) const;
  SDL_Window* window() const { return window_; }

 private:
  // Turns one SDL event into a key press; false for events that are not keys.
  static bool ToKeyPress(const SDL_Event& event, KeyPress& press);
  // The largest whole scale whose window fits the display's free area.
  static int StartScale();

  SDL_Window* window_ = nullptr;
};

}  // namespace stintor::gfx
