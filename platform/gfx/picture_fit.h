// Where the screen's picture goes in a window of any size, for the window
// presenters of each system.
#pragma once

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

}  // namespace stintor::gfx
