#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "presenter.h"

namespace stintor::gfx {

bool WritePng(const Framebuffer& frame, const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width()),
               static_cast<png_uint_32>(frame.height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = png_color{kPalette[i].r, kPalette[i].g, kPalette[i].b};
  }
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  const std::uint8_t* row = frame.pixels().data();
  for (int y = 0; y < frame.height(); ++y, row += frame.width()) {
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

HeadlessPresenter::HeadlessPresenter(std::string keys, std::filesystem::path screenFolder)
    : keys_(std::move(keys)), screenFolder_(std::move(screenFolder)) {}

std::optional<KeyPress> HeadlessPresenter::WaitKey(const Framebuffer& frame) {
  if (!screenFolder_.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%04d.png", ++screensWritten_);
    if (!WritePng(frame, screenFolder_ / name)) {
      std::fprintf(stderr, "stinta_b: cannot write %s\n", (screenFolder_ / name).c_str());
    }
  }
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
  if (path == nullptr || *path == '\0') return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "stinta_b: cannot read the key script %s\n", path);
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::unique_ptr<Presenter> MakePresenterFromEnvironment() {
  const char* screen = std::getenv("STINTA_SCREEN");
  if (screen == nullptr || *screen == '\0') return MakeSdlPresenter();
  std::error_code ignored;
  std::filesystem::create_directories(screen, ignored);
  return std::make_unique<HeadlessPresenter>(ReadKeyScript(std::getenv("STINTA_KEYS")), screen);
}

}  // namespace stintor::gfx
