#include "model/field_overlay.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "model/convert.h"

namespace zeph {

namespace {

std::uint32_t LowByte(std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFu; }

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

}  // namespace

std::uint32_t RegionColor(double value) {
    if (value > 0) {
        const std::uint32_t v = LowByte(TruncToInt32(255 - std::sqrt(value * 0.0001) * 255));
        return Rgb(v, 255, v);
    }
    const double s = std::sqrt((-value) * 0.0001);
    const std::uint32_t red = LowByte(TruncToInt32(255 - s * 255));
    const std::uint32_t green = LowByte(TruncToInt32(255 - s * 192));
    return Rgb(red, green, 255);
}

int CountUsedRegions(const Scene& scene) {
    return static_cast<int>(std::count_if(scene.regions.begin(), scene.regions.end(),
                                          [](const MagneticRegion& r) { return !IsFree(r); }));
}

void FieldOverlay::Rebuild(const Scene& scene) {
    struct Cell {
        std::int32_t sum = 0;
        std::int32_t count = 0;
    };
    std::vector<Cell> raster;
    try {
        raster.assign(static_cast<std::size_t>(FIELD_WIDTH) * FIELD_HEIGHT, Cell{});
    } catch (const std::bad_alloc&) {
        pixels.clear();
        pixel_count = 0;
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
    pixels.clear();
    pixel_count = 0;
    try {
        pixels.reserve(listed);
    } catch (const std::bad_alloc&) {
        pixels.shrink_to_fit();
        return;
    }
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            const Cell& c = raster[static_cast<std::size_t>(y) * FIELD_WIDTH + x];
            if (c.count < 2) continue;
            const std::uint32_t color =
                c.sum == 0 ? 0x00FFFFFFu : RegionColor(static_cast<double>(c.sum));
            pixels.push_back(OverlayPixel{x, y, color});
        }
    }
    pixel_count = static_cast<std::int32_t>(pixels.size());
}

}  // namespace zeph
