// PNG files read back through libpng's own reader, for the suites that
// look at written screens.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace stintor::test {

// Reads a PNG back as RGB through libpng's own reader.
inline std::vector<std::uint8_t> ReadRgb(const std::filesystem::path& file, int& width,
                                         int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace stintor::test
