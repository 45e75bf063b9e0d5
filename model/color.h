#pragma once

#include <cstdint>

namespace zeph {

// Colours are packed 0x00BBGGRR (red in the low byte); each component is taken modulo 256.
using Color = std::uint32_t;
constexpr Color Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}

}  // namespace zeph
