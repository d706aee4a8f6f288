// How the framebuffer reaches the user and how keys come back: one small
// interface with a headless implementation and a window of each system.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/framebuffer.h"

namespace stintor::gfx {

// One key press as the keyboard read gives it: one byte, or a 0 byte and a
// second byte for arrows and function keys.
struct KeyPress {
  std::array<std::uint8_t, 2> bytes{};
  int count = 1;
};

// Graphics error codes; 0 is success.
inline constexpr int kGraphicsOk = 0;
inline constexpr int kGraphicsNotDetected = -2;
std::string_view GraphicsErrorMessage(int code);

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Called when graphics mode opens; returns kGraphicsOk or an error code.
  virtual int Open() = 0;
  // Called when graphics mode closes (before the sim runs, and at the end).
  virtual void Close() = 0;
  // Called whenever the frame should be shown as it is now.
  virtual void Present(const Framebuffer& frame) = 0;
  // Called when the program waits for a key; shows the frame and blocks.
  // Nothing once the user has closed the window: the caller winds the
  // program down, the presenter never ends it.
  virtual std::optional<KeyPress> WaitKey(const Framebuffer& frame) = 0;
};

// Headless: each key wait writes the frame as screen-NNNN.png into the screen
// folder (if one is given) and takes the next byte of the key script. A
// script that runs out stands for a closed window (said on stderr).
class HeadlessPresenter : public Presenter {
 public:
  HeadlessPresenter(std::string keys, std::filesystem::path screenFolder = {});
  int Open() override { return kGraphicsOk; }
  void Close() override {}
  void Present(const Framebuffer&) override {}
  std::optional<KeyPress> WaitKey(const Framebuffer& frame) override;

  int screensWritten() const { return screensWritten_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::filesystem::path screenFolder_;
  int screensWritten_ = 0;
};

// The exit status of a program whose window was closed (or whose key script
// ran out) before it ended by itself.
inline constexpr int kWindowClosedStatus = 3;

// The system's window (SDL2 on Linux, the Windows API on Windows), VGA
// palette, keys turned into the bytes of a DOS keyboard read. The window
// opens at the largest whole scale of the screen that fits the display and
// can be resized; the picture keeps its shape.
std::unique_ptr<Presenter> MakeWindowPresenter();

// STINTA_SCREEN (a folder) chooses the headless presenter with keys from the
// file named by STINTA_KEYS; otherwise the system's window.
std::unique_ptr<Presenter> MakePresenterFromEnvironment();

// Writes the frame as an 8-bit palette PNG; false if the file cannot be made.
bool WritePng(const Framebuffer& frame, const std::filesystem::path& file);

}  // namespace stintor::gfx
