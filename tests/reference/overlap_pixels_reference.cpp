#include "tests/reference/overlap_pixels_reference.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "model/convert.h"

namespace zeph {

void RebuildOverlapPixelsReference(OverlapPixels& overlap, const Scene& scene) {
    struct Cell {
        std::int32_t sum = 0;
        std::int32_t count = 0;
    };
    std::vector<Cell> raster;
    try {
        raster.assign(static_cast<std::size_t>(FIELD_WIDTH) * FIELD_HEIGHT, Cell{});
    } catch (const std::bad_alloc&) {
        overlap.pixels.clear();
        overlap.pixel_count = 0;
        return;
    }
    for (const MagneticRegion& region : scene.regions) {
        const std::int64_t r = TruncToInt32(region.radius);
        const std::int64_t cx = TruncToInt32(region.x);
        const std::int64_t cy = TruncToInt32(region.y);
        const std::int64_t x_lo = std::max<std::int64_t>(cx - r, 0);
        const std::int64_t x_hi = std::min<std::int64_t>(cx + r, FIELD_WIDTH - 1);
        const std::int64_t y_lo = std::max<std::int64_t>(cy - r, 0);
        const std::int64_t y_hi = std::min<std::int64_t>(cy + r, FIELD_HEIGHT - 1);
        const double r2 = region.radius * region.radius;
        const std::int32_t add = TruncToInt32(region.strength);
        for (std::int64_t i = y_lo; i <= y_hi; ++i) {
            for (std::int64_t j = x_lo; j <= x_hi; ++j) {
                const std::int64_t dx = cx - j;
                const std::int64_t dy = cy - i;
                const std::int64_t d2 = dx * dx + dy * dy;
                if (r2 > static_cast<double>(d2)) {
                    Cell& cell = raster[static_cast<std::size_t>(i * FIELD_WIDTH + j)];
                    cell.sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(cell.sum) +
                                                         static_cast<std::uint32_t>(add));
                    cell.count += 1;
                }
            }
        }
    }
    std::size_t listed = 0;
    for (const Cell& c : raster) listed += c.count >= 2 ? 1 : 0;
    overlap.pixels.clear();
    overlap.pixel_count = 0;
    try {
        overlap.pixels.reserve(listed);
    } catch (const std::bad_alloc&) {
        overlap.pixels.shrink_to_fit();
        return;
    }
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            const Cell& c = raster[static_cast<std::size_t>(y) * FIELD_WIDTH + x];
            if (c.count < 2) continue;
            const std::uint32_t color =
                c.sum == 0 ? 0x00FFFFFFu : RegionColor(static_cast<double>(c.sum));
            overlap.pixels.push_back(OverlapPixel{x, y, color});
        }
    }
    overlap.pixel_count = static_cast<std::int32_t>(overlap.pixels.size());
}

}  // namespace zeph
