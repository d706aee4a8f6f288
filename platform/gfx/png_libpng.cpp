// The screens of the headless presenter through libpng.
#include <png.h>

#include <cstdio>

#include "platform/gfx/presenter.h"

namespace stintor::gfx {

bool WritePng(const Framebuffer& frame, const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back here, so a failure in a later png call runs this
  // cleanup too. A null png leaves info null, which keeps png_jmpbuf from being reached. png, info
  // and out keep their values until the writing is done, so they still hold after a jump.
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
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
  return std::fclose(out) == 0;
}

}  // namespace stintor::gfx
