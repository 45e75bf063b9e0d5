#include "render/overlay_draw.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace zeph {

void DrawOverlay(const FieldOverlay& overlay, Surface& surface) {
    const std::size_t n = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int32_t>(overlay.pixel_count, 0)),
        overlay.pixels.size());
    surface.SetPixels(std::span<const OverlayPixel>(overlay.pixels.data(), n));
}

}  // namespace zeph
