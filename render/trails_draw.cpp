#include "render/trails_draw.h"

#include <algorithm>
#include <cstddef>

namespace zeph {

void DrawRing(const TrailBuffers& trails, Surface& surface) {
    if (trails.ring_head <= 0) return;
    constexpr int kSize = TrailBuffers::RING_SIZE;
    for (int i = 0; i < kSize - 1; ++i) {
        const TrailPoint& a =
            trails.ring[static_cast<std::size_t>((trails.ring_head + 1 + i) % kSize)];
        const TrailPoint& b =
            trails.ring[static_cast<std::size_t>((trails.ring_head + 2 + i) % kSize)];
        const Color color = static_cast<Color>(i) * 65536u + static_cast<Color>(255 - i) * 257u;
        surface.Line(a.x, a.y, b.x, b.y, color);
    }
}

void DrawPath(const TrailBuffers& trails, Surface& surface) {
    if (trails.path_count <= 0) return;
    constexpr Color kYellow = Rgb(255, 255, 0);
    const int last = std::min(trails.path_count, TrailBuffers::PATH_CAPACITY - 1);
    for (int j = 1; j <= last; ++j) {
        const TrailPoint& a = trails.path[static_cast<std::size_t>(j - 1)];
        const TrailPoint& b = trails.path[static_cast<std::size_t>(j)];
        surface.Line(a.x, a.y, b.x, b.y, kYellow);
    }
}

}  // namespace zeph
