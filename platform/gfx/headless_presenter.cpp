/*
 * Runs the program without a window: keys come from a script, and each wait for a key can save the
 * current frame as a numbered picture. STINTA_SCREEN selects this mode and names the picture
 * folder, STINTA_KEYS names the script; with no folder set, the window presenter is made instead.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/gfx/presenter.h"

namespace stintor::gfx {

HeadlessPresenter::HeadlessPresenter(std::string keys, std::filesystem::path screenFolder)
    : keys_(std::move(keys)), screenFolder_(std::move(screenFolder)) {}

std::optional<KeyPress> HeadlessPresenter::WaitKey(const Framebuffer& frame) {
  if (!screenFolder_.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%04d.png", ++screensWritten_);
    if (!WritePng(frame, screenFolder_ / name)) {
      std::fprintf(stderr, "stinta_b: cannot write %s\n", (screenFolder_ / name).string().c_str());
    }
  }
  // Checked after the picture is written, so the screen at which the script ends is saved too.
  if (next_ >= keys_.size()) {
    // A script must never leave the program waiting for a key nobody presses.
    std::fputs("stinta_b: the key script has run out; taken as a closed window\n", stderr);
    return std::nullopt;
  }
  KeyPress press;
  press.bytes[0] = static_cast<std::uint8_t>(keys_[next_++]);
  return press;
}

namespace {

std::string ReadKeyScript(const char* path) {
  // An empty script makes the first WaitKey report a closed window.
  if (path == nullptr || *path == '\0') return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "stinta_b: cannot read the key script %s\n", path);
    return {};
  }
  // Unformatted reading keeps blanks and line ends, so a trailing newline counts as a key.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::unique_ptr<Presenter> MakePresenterFromEnvironment() {
  const char* screen = std::getenv("STINTA_SCREEN");
  if (screen == nullptr || *screen == '\0') return MakeWindowPresenter();
  std::error_code ignored;
  std::filesystem::create_directories(screen, ignored);
  return std::make_unique<HeadlessPresenter>(ReadKeyScript(std::getenv("STINTA_KEYS")), screen);
}

}  // namespace stintor::gfx
