// The SDL2 window presenter, visible here so tests can look at what the
// window shows.
#pragma once

#include "presenter.h"

struct SDL_Window;
union SDL_Event;

namespace stintor::gfx {

// Where the screen's picture lies in a window: its top left and its whole
// scale, the rest of the window black.
struct PictureFit {
  int x = 0;
  int y = 0;
  int scale = 1;
  bool operator==(const PictureFit&) const = default;
};

// The largest whole scale of the screen within a width and height, at least 1.
int LargestWholeScale(int width, int height);
// The picture at the largest whole scale that fits the window, centred.
PictureFit FitPicture(int windowWidth, int windowHeight);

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
