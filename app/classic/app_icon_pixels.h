#pragma once

#include <cstdint>
#include <iterator>

namespace zeph {

// The sizes icon 128 is installed and shown at.
inline constexpr int APP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// One size of a prebuilt icon: size x size premultiplied ARGB values, row by row.
struct IconPixels {
    int size;
    const std::uint32_t* pixels;
};

// Icon 128 at every size of APP_ICON_SIZES, in that order; written at build time by the icon
// tool (app_icon_pixels.cpp in the build folder).
extern const IconPixels APP_ICON_PIXELS[std::size(APP_ICON_SIZES)];

}  // namespace zeph
