// PNG files read back through the system's own decoder, for the suites that
// look at written screens: libpng's reader, and on Windows the Windows
// Imaging Component, which has nothing in common with the build's writer.
#pragma once

#ifdef _WIN32
#include <wincodec.h>
#include <windows.h>
#else
#include <png.h>
#endif

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace stintor::test {

#ifdef _WIN32

// Reads a PNG back as RGB through the Windows Imaging Component's decoder.
inline std::vector<std::uint8_t> ReadRgb(const std::filesystem::path& file, int& width,
                                         int& height) {
  std::vector<std::uint8_t> rgb;
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return rgb;
  IWICImagingFactory* factory = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT w = 0, h = 0;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                                   WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                      nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&w, &h))) {
    // 32-bit BGRA is a form every converter of the system gives.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(w) * h * 4);
    if (SUCCEEDED(
            converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra.size()), bgra.data()))) {
      for (std::size_t i = 0; i < bgra.size(); i += 4) {
        rgb.insert(rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
      }
      width = static_cast<int>(w);
      height = static_cast<int>(h);
    }
  }
  for (IUnknown* held : std::initializer_list<IUnknown*>{converter, frame, decoder, factory}) {
    if (held != nullptr) held->Release();
  }
  CoUninitialize();
  return rgb;
}

#else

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

#endif

}  // namespace stintor::test
