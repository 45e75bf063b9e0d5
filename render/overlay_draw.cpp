#include "render/overlay_draw.h"

#include <algorithm>
#include <cstddef>

namespace zeph {

void DrawOverlay(const FieldOverlay& overlay, Surface& surface) {
    const std::size_t n = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int32_t>(overlay.pixel_count, 0)),
        overlay.pixels.size());
    for (std::size_t i = 0; i < n; ++i) {
        const OverlayPixel& p = overlay.pixels[i];
        surface.SetPixel(p.x, p.y, p.color);
    }
}

}  // namespace zeph
