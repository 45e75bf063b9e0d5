#include "model/field_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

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

namespace {

// One slot's disc as the rebuild sees it: the truncated centre and radius (32-bit values held in
// 64 bits, so that cx + r and dx * dx + dy * dy cannot overflow), the untruncated radius squared
// and the truncated strength, with its rows clamped to the field.
struct Disc {
    std::int64_t cx = 0, cy = 0, r = 0;
    std::int64_t y_lo = 0, y_hi = -1;
    double r2 = 0;
    std::uint32_t add = 0;
};

// The largest m in [0, r] with r2 > m * m + dy * dy (the sum converted to double), or -1 if
// even m = 0 fails. The test can only fail more as m grows, so a square-root estimate and its
// neighbour settle it; bisection covers the rare rounding-heavy cases of huge hand-made values.
std::int64_t HalfWidth(const Disc& d, std::int64_t dy) {
    const std::int64_t dy2 = dy * dy;
    const auto inside = [&](std::int64_t m) { return d.r2 > static_cast<double>(m * m + dy2); };
    if (!inside(0)) return -1;
    if (inside(d.r)) return d.r;
    std::int64_t lo = 0;    // inside
    std::int64_t hi = d.r;  // outside
    const double t = d.r2 - static_cast<double>(dy2);
    const double estimate = t > 0 ? std::min(std::sqrt(t), static_cast<double>(d.r)) : 0.0;
    const std::int64_t m = static_cast<std::int64_t>(estimate);
    if (m > lo && m < hi) {
        if (inside(m)) {
            lo = m;
            if (m + 1 < hi) (inside(m + 1) ? lo : hi) = m + 1;
        } else {
            hi = m;
            if (m - 1 > lo) (inside(m - 1) ? lo : hi) = m - 1;
        }
    }
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (inside(mid) ? lo : hi) = mid;
    }
    return lo;
}

// A run of listed pixels within one row.
struct Run {
    std::int32_t y = 0, x_first = 0, x_last = 0;
    std::uint32_t color = 0;
};

struct Edge {
    std::int32_t x = 0;
    std::int32_t count = 0;
    std::uint32_t sum = 0;
};

std::uint32_t SumColor(std::uint32_t sum) {
    const auto value = static_cast<std::int32_t>(sum);
    return value == 0 ? 0x00FFFFFFu : RegionColor(static_cast<double>(value));
}

// Neighbouring rows repeat the same few sums; remembers the colours of recent ones.
class SumColorCache {
  public:
    std::uint32_t operator()(std::uint32_t sum) {
        Entry& e = entries_[(sum * 2654435761u) >> 26];
        if (!e.valid || e.sum != sum) e = Entry{sum, SumColor(sum), true};
        return e.color;
    }

  private:
    struct Entry {
        std::uint32_t sum = 0, color = 0;
        bool valid = false;
    };
    std::array<Entry, 64> entries_{};
};

// Each row is cut at the disc edges; between two cuts count and sum are constant, so a run with
// two or more discs is listed with one colour. Same list as accumulating a raster cell by cell.
void CollectRuns(const std::array<Disc, MAX_REGIONS>& discs, std::vector<Run>& runs) {
    std::array<Edge, 2 * MAX_REGIONS> edges{};
    SumColorCache color_of;
    for (std::int32_t y = 0; y < FIELD_HEIGHT; ++y) {
        std::size_t n = 0;
        for (const Disc& d : discs) {
            if (y < d.y_lo || y > d.y_hi) continue;
            const std::int64_t m = HalfWidth(d, d.cy - y);
            if (m < 0) continue;
            const std::int64_t a = std::max<std::int64_t>(d.cx - m, 0);
            const std::int64_t b = std::min<std::int64_t>(d.cx + m, FIELD_WIDTH - 1);
            if (a > b) continue;
            edges[n++] = Edge{static_cast<std::int32_t>(a), 1, d.add};
            edges[n++] = Edge{static_cast<std::int32_t>(b + 1), -1, 0u - d.add};
        }
        if (n < 4) continue;  // fewer than two discs in this row
        std::sort(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(n),
                  [](const Edge& p, const Edge& q) { return p.x < q.x; });
        std::int32_t count = 0;
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < n;) {
            const std::int32_t x = edges[i].x;
            for (; i < n && edges[i].x == x; ++i) {
                count += edges[i].count;
                sum += edges[i].sum;
            }
            if (count >= 2 && i < n) {
                const std::int32_t last = edges[i].x - 1;
                const std::uint32_t color = color_of(sum);
                if (!runs.empty() && runs.back().y == y && runs.back().x_last + 1 == x &&
                    runs.back().color == color) {
                    runs.back().x_last = last;
                } else {
                    runs.push_back(Run{y, x, last, color});
                }
            }
        }
    }
}

// Writes the run's pixels, four at a time as three vectors of four 32-bit lanes
// (x y c x+1 | y c x+2 y | c x+3 y c): the listing is most of a large rebuild's time.
OverlayPixel* ListRun(const Run& run, OverlayPixel* out) {
    static_assert(sizeof(OverlayPixel) == 3 * sizeof(std::uint32_t));
    using U32x4 = std::uint32_t __attribute__((vector_size(16)));
    const auto y = static_cast<std::uint32_t>(run.y);
    const std::uint32_t c = run.color;
    const std::int32_t last = run.x_last;  // a local: the stores below may alias `run`
    std::int32_t x = run.x_first;
    if (last - x >= 3) {
        const auto ux = static_cast<std::uint32_t>(x);
        U32x4 v0 = {ux, y, c, ux + 1};
        U32x4 v1 = {y, c, ux + 2, y};
        U32x4 v2 = {c, ux + 3, y, c};
        const U32x4 s0 = {4, 0, 0, 4}, s1 = {0, 0, 4, 0}, s2 = {0, 4, 0, 0};
        for (; last - x >= 3; x += 4) {
            std::memcpy(reinterpret_cast<char*>(out), &v0, 16);
            std::memcpy(reinterpret_cast<char*>(out) + 16, &v1, 16);
            std::memcpy(reinterpret_cast<char*>(out) + 32, &v2, 16);
            out += 4;
            v0 += s0;
            v1 += s1;
            v2 += s2;
        }
    }
    for (; x <= last; ++x) *out++ = OverlayPixel{x, static_cast<std::int32_t>(y), c};
    return out;
}

}  // namespace

void FieldOverlay::Rebuild(const Scene& scene) {
    std::array<Disc, MAX_REGIONS> discs{};
    for (std::size_t k = 0; k < discs.size(); ++k) {
        const MagneticRegion& region = scene.regions[k];
        Disc& d = discs[k];
        d.r = TruncToInt32(region.radius);
        d.cx = TruncToInt32(region.x);
        d.cy = TruncToInt32(region.y);
        d.r2 = region.radius * region.radius;
        d.add = static_cast<std::uint32_t>(TruncToInt32(region.strength));
        const std::int64_t x_lo = std::max<std::int64_t>(d.cx - d.r, 0);
        const std::int64_t x_hi = std::min<std::int64_t>(d.cx + d.r, FIELD_WIDTH - 1);
        d.y_lo = std::max<std::int64_t>(d.cy - d.r, 0);
        d.y_hi = std::min<std::int64_t>(d.cy + d.r, FIELD_HEIGHT - 1);
        if (x_lo > x_hi) d.y_hi = d.y_lo - 1;  // no column in the field: the disc takes no part
    }

    try {
        std::vector<Run> runs;
        runs.reserve(1024);
        CollectRuns(discs, runs);
        std::size_t total = 0;
        for (const Run& run : runs) total += static_cast<std::size_t>(run.x_last - run.x_first + 1);

        // Keep the old array when it is about the right size: the entries are all rewritten and
        // fresh pages of a multi-megabyte array cost more than the listing itself.
        if (pixels.capacity() < total || pixels.capacity() > 2 * total + 4096) {
            std::vector<OverlayPixel>().swap(pixels);
        }
        pixel_count = 0;
        pixels.resize(total);
        OverlayPixel* out = pixels.data();
        for (const Run& run : runs) out = ListRun(run, out);
        pixel_count = static_cast<std::int32_t>(total);
    } catch (const std::bad_alloc&) {
        std::vector<OverlayPixel>().swap(pixels);
        pixel_count = 0;
    }
}

}  // namespace zeph
