#include "render/overlap_pixels_draw.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace zeph {

void DrawOverlapPixels(const OverlapPixels& overlap, Surface& surface) {
    const std::size_t n = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int32_t>(overlap.pixel_count, 0)),
        overlap.pixels.size());
    surface.SetPixels(std::span<const OverlapPixel>(overlap.pixels.data(), n));
}

}  // namespace zeph
