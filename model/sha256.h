#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zeph {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 (FIPS 180-4) of `bytes`.
Sha256Digest Sha256(std::span<const std::uint8_t> bytes);

// The digest as 64 lower-case hex digits.
std::string ToHex(const Sha256Digest& digest);

}  // namespace zeph
