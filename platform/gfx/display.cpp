/*
 * Ties one framebuffer to the painter that draws into it and the presenter that shows it and
 * supplies keys. Opening graphics mode resets the drawing state, clears the frame and drops a
 * half-read extended key, even if the mode was open already. Painting changes memory only; a frame
 * reaches the presenter through Present or ReadKey.
 */
#include "platform/gfx/display.h"

#include <utility>

namespace stintor::gfx {

std::string_view GraphicsErrorMessage(int code) {
  switch (code) {
    case kGraphicsOk:
      return "No error";
    case kGraphicsNotDetected:
      return "Graphics hardware not detected";
    default:
      return "Graphics system error";
  }
}

Display::Display(std::unique_ptr<Presenter> presenter)
    : painter_(frame_), presenter_(std::move(presenter)) {}

int Display::OpenGraph() {
  if (!open_) {
    const int code = presenter_->Open();
    if (code != kGraphicsOk) return code;
    open_ = true;
  }
  painter_.ResetState();
  frame_.Clear(0);
  pending_.reset();
  return kGraphicsOk;
}

void Display::CloseGraph() {
  if (!open_) return;
  presenter_->Close();
  open_ = false;
}

void Display::Present() {
  if (open_) presenter_->Present(frame_);
}

std::uint8_t Display::ReadKey() {
  constexpr std::uint8_t Escape = 27;
  if (pending_) {
    const std::uint8_t key = *pending_;
    pending_.reset();
    return key;
  }
  if (closed_) return Escape;
  const std::optional<KeyPress> press = presenter_->WaitKey(frame_);
  if (!press) {
    // Nothing sets this back, so later reads skip the presenter even after graphics mode is
    // reopened.
    closed_ = true;
    return Escape;
  }
  if (press->count > 1) pending_ = press->bytes[1];
  return press->bytes[0];
}

Display& ProgramDisplay() {
  static Display display(MakePresenterFromEnvironment());
  return display;
}

}  // namespace stintor::gfx
