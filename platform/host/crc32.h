// The CRC-32 of zip and PNG (reflected, polynomial 0xEDB88320): a changed,
// swapped or lost byte shows. The journal checks its lines with it and the
// stored PNG writer its chunks.
#pragma once

#include <cstdint>
#include <span>

namespace stintor::host {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace stintor::host
