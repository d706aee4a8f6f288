/*
 * Computes the checksum byte by byte from a table built at compile time.
 */
#include "platform/host/crc32.h"

#include <array>

namespace stintor::host {
namespace {

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  // Starting from all ones, not zero, makes leading zero bytes change the result; empty input
  // gives 0.
  std::uint32_t c = 0xFFFFFFFFU;
  for (std::uint8_t b : bytes) c = CrcTable[(c ^ b) & 0xFFU] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

}  // namespace stintor::host
