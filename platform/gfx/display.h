// The one screen of the menu program: framebuffer, painter, presenter and the
// keyboard read, with graphics mode opened and closed around the sim runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gfx/framebuffer.h"
#include "platform/gfx/painter.h"
#include "platform/gfx/presenter.h"

namespace stintor::gfx {

class Display {
 public:
  explicit Display(std::unique_ptr<Presenter> presenter);

  // Opens graphics mode: a cleared screen and fresh drawing state. Returns
  // kGraphicsOk or an error code for GraphicsErrorMessage.
  int OpenGraph();
  // Leaves graphics mode so the text screen (or the sim) has the display.
  void CloseGraph();
  bool IsOpen() const { return open_; }

  Painter& painter() { return painter_; }
  Framebuffer& frame() { return frame_; }
  Presenter& presenter() { return *presenter_; }

  // Shows the frame as it is now.
  void Present();
  // One byte of the keyboard read, blocking; the second byte of an extended
  // key is kept for the next call. Once the window has been closed every
  // read gives ESCAPE at once, so each question and wait ends as ESCAPE
  // ends it.
  std::uint8_t ReadKey();
  // The user closed the window (headless: the key script ran out).
  bool Closed() const { return closed_; }

 private:
  Framebuffer frame_;
  Painter painter_;
  std::unique_ptr<Presenter> presenter_;
  std::optional<std::uint8_t> pending_;
  bool open_ = false;
  bool closed_ = false;
};

// The program's screen, made on first use from the environment.
Display& ProgramDisplay();

}  // namespace stintor::gfx
