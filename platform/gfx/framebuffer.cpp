/*
 * Folds width, height and then the pixels into one order-dependent 64-bit number, so the frame's
 * shape counts as well as its contents.
 */
#include "platform/gfx/framebuffer.h"

namespace stintor::gfx {

std::uint64_t FrameHash(const Framebuffer& frame) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto mix = [&hash](std::uint64_t byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  mix(static_cast<std::uint64_t>(frame.width()));
  mix(static_cast<std::uint64_t>(frame.height()));
  for (std::uint8_t pixel : frame.pixels()) mix(pixel);
  return hash;
}

}  // namespace stintor::gfx
