/*
 * Picks a whole scale and centres the picture: a 1300 x 1000 window gives scale 2 at (10, 20), a
 * 600 x 400 one scale 1 at (-20, -40).
 */
#include "platform/gfx/picture_fit.h"

#include <algorithm>

#include "platform/gfx/framebuffer.h"

namespace stintor::gfx {

int LargestWholeScale(int width, int height) {
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

PictureFit FitPicture(int windowWidth, int windowHeight) {
  const int scale = LargestWholeScale(windowWidth, windowHeight);
  return {(windowWidth - kScreenWidth * scale) / 2, (windowHeight - kScreenHeight * scale) / 2,
          scale};
}

}  // namespace stintor::gfx
