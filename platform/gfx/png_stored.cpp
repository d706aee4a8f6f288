// The screens of the headless presenter where no PNG library is at hand
// (the Windows build): an 8-bit palette PNG whose picture is kept in stored
// deflate blocks, uncompressed. Every PNG reader shows the same pixels.
#include <cstdint>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/presenter.h"
#include "platform/host/crc32.h"

namespace stintor::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The most a stored deflate block holds.
constexpr std::size_t MaxStoredBlock = 65535;

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void AppendBig32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(Bytes& out, std::string_view type, const Bytes& data) {
  AppendBig32(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  AppendBig32(out, host::Crc32(typed));
}

// A zlib stream of stored blocks.
Bytes StoredZlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(MaxStoredBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    const auto len = static_cast<std::uint16_t>(length);
    const auto nlen = static_cast<std::uint16_t>(~len);
    out.insert(out.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                           static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  AppendBig32(out, Adler32(raw));
  return out;
}

}  // namespace

bool WritePng(const Framebuffer& frame, const std::filesystem::path& file) {
  Bytes header;
  AppendBig32(header, static_cast<std::uint32_t>(frame.width()));
  AppendBig32(header, static_cast<std::uint32_t>(frame.height()));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indexes, no interlace
  Bytes palette;
  for (const Rgb& c : kPalette) palette.insert(palette.end(), {c.r, c.g, c.b});
  // Each row starts with its filter, none.
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(frame.width() + 1) * frame.height());
  const std::uint8_t* row = frame.pixels().data();
  for (int y = 0; y < frame.height(); ++y, row += frame.width()) {
    raw.push_back(0);
    raw.insert(raw.end(), row, row + frame.width());
  }
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "PLTE", palette);
  AppendChunk(png, "IDAT", StoredZlib(raw));
  AppendChunk(png, "IEND", {});
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace stintor::gfx
