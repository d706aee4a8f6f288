// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104): the signature that tells
// a file this player's programs wrote from one made elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace stintor::host {

using Digest = std::array<std::uint8_t, 32>;

Digest Sha256(std::span<const std::uint8_t> bytes);
Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// Compares in a time that does not depend on where the digests differ.
bool SameDigest(const Digest& a, const Digest& b);

}  // namespace stintor::host
