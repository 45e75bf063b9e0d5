#include "model/overlap_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "model/color.h"
#include "model/convert.h"

namespace zeph {

namespace {

std::uint32_t LowByte(std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFu; }

}  // namespace

Color RegionColor(double value) {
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

// The same as HalfWidth, starting from `hint`, the answer for a neighbouring row (or -2 if
// unknown): neighbouring rows differ by a few pixels, so a few single steps settle it without a
// square root; a long way to go falls back to HalfWidth.
std::int64_t NextHalfWidth(const Disc& d, std::int64_t dy, std::int64_t hint) {
    const std::int64_t dy2 = dy * dy;
    const auto inside = [&](std::int64_t m) { return d.r2 > static_cast<double>(m * m + dy2); };
    constexpr int kSteps = 8;
    std::int64_t m = hint;
    if (m < -1 || m > d.r) return HalfWidth(d, dy);
    if (m == -1) return inside(0) ? HalfWidth(d, dy) : -1;
    if (inside(m)) {
        for (int k = 0; m < d.r && inside(m + 1); ++k, ++m) {
            if (k == kSteps) return HalfWidth(d, dy);
        }
        return m;
    }
    for (int k = 0; m >= 0 && !inside(m); ++k, --m) {
        if (k == kSteps) return HalfWidth(d, dy);
    }
    return m;
}

// A run of listed pixels within one row.
struct Run {
    std::int32_t y = 0, x_first = 0, x_last = 0;
    std::uint32_t color = 0;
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
void CollectRuns(const std::array<Disc, MAX_REGIONS>& all, std::vector<Run>& runs) {
    // The discs with rows in the field, and each one's half-width on the last row it was on.
    std::array<const Disc*, MAX_REGIONS> discs{};
    std::array<std::int64_t, MAX_REGIONS> width{};
    std::size_t used = 0;
    std::int64_t y_first = FIELD_HEIGHT, y_last = -1;
    for (const Disc& d : all) {
        if (d.y_lo > d.y_hi) continue;
        discs[used] = &d;
        width[used] = -2;
        ++used;
        y_first = std::min(y_first, d.y_lo);
        y_last = std::max(y_last, d.y_hi);
    }
    // Edge id 2k is the first column of disc k, 2k + 1 the column after its last; a key is
    // (column << 5) | id. Rows are sorted starting from the previous row's order, which
    // neighbouring rows rarely change, so the insertion sort has little to do.
    static_assert(2 * MAX_REGIONS <= 32);
    std::array<std::int32_t, 2 * MAX_REGIONS> column{};
    std::array<std::uint32_t, 2 * MAX_REGIONS> keys{};
    std::array<std::uint32_t, 2 * MAX_REGIONS> order{};
    std::size_t order_n = 0;
    SumColorCache color_of;
    for (std::int64_t y = y_first; y <= y_last; ++y) {
        std::size_t present = 0;
        for (std::size_t k = 0; k < used; ++k) {
            column[2 * k] = column[2 * k + 1] = -1;
            const Disc& d = *discs[k];
            if (y < d.y_lo || y > d.y_hi) continue;
            const std::int64_t m = width[k] = NextHalfWidth(d, d.cy - y, width[k]);
            if (m < 0) continue;
            const std::int64_t a = std::max<std::int64_t>(d.cx - m, 0);
            const std::int64_t b = std::min<std::int64_t>(d.cx + m, FIELD_WIDTH - 1);
            if (a > b) continue;
            column[2 * k] = static_cast<std::int32_t>(a);
            column[2 * k + 1] = static_cast<std::int32_t>(b + 1);
            present += 2;
        }
        if (present < 4) continue;  // fewer than two discs in this row

        std::size_t n = 0;
        std::uint32_t taken = 0;
        const auto key = [&](std::uint32_t id) {
            return (static_cast<std::uint32_t>(column[id]) << 5) | id;
        };
        for (std::size_t i = 0; i < order_n; ++i) {
            const std::uint32_t id = order[i];
            if (column[id] < 0) continue;
            keys[n++] = key(id);
            taken |= 1u << id;
        }
        for (std::uint32_t id = 0; n < present && id < 2 * used; ++id) {
            if (column[id] >= 0 && (taken >> id & 1u) == 0) keys[n++] = key(id);
        }
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint32_t e = keys[i];
            std::size_t j = i;
            for (; j > 0 && keys[j - 1] > e; --j) keys[j] = keys[j - 1];
            keys[j] = e;
        }
        for (std::size_t i = 0; i < n; ++i) order[i] = keys[i] & 31u;
        order_n = n;

        const auto row = static_cast<std::int32_t>(y);
        std::int32_t count = 0;
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < n;) {
            const auto x = static_cast<std::int32_t>(keys[i] >> 5);
            for (; i < n && static_cast<std::int32_t>(keys[i] >> 5) == x; ++i) {
                const std::uint32_t id = keys[i] & 31u;
                const std::uint32_t add = discs[id >> 1]->add;
                if ((id & 1u) == 0) {
                    count += 1;
                    sum += add;
                } else {
                    count -= 1;
                    sum -= add;
                }
            }
            if (count >= 2 && i < n) {
                const auto last = static_cast<std::int32_t>(keys[i] >> 5) - 1;
                const std::uint32_t color = color_of(sum);
                if (!runs.empty() && runs.back().y == row && runs.back().x_last + 1 == x &&
                    runs.back().color == color) {
                    runs.back().x_last = last;
                } else {
                    runs.push_back(Run{row, x, last, color});
                }
            }
        }
    }
}

// Writes the run's pixels, four at a time as three vectors of four 32-bit lanes
// (x y c x+1 | y c x+2 y | c x+3 y c): the listing is most of a large rebuild's time.
OverlapPixel* ListRun(const Run& run, OverlapPixel* out) {
    static_assert(sizeof(OverlapPixel) == 3 * sizeof(std::uint32_t));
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
    for (; x <= last; ++x) *out++ = OverlapPixel{x, static_cast<std::int32_t>(y), c};
    return out;
}

}  // namespace

void OverlapPixels::Rebuild(const Scene& scene) {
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
        runs.reserve(std::size_t{FIELD_HEIGHT} * (2 * MAX_REGIONS - 1));  // runs per row at most
        CollectRuns(discs, runs);
        std::size_t total = 0;
        for (const Run& run : runs) total += static_cast<std::size_t>(run.x_last - run.x_first + 1);

        // Keep the old array when it is about the right size: the entries are all rewritten and
        // fresh pages of a multi-megabyte array cost more than the listing itself.
        if (pixels.capacity() < total || pixels.capacity() > 2 * total + 4096) {
            std::vector<OverlapPixel>().swap(pixels);
        }
        pixel_count = 0;
        pixels.resize(total);
        OverlapPixel* out = pixels.data();
        for (const Run& run : runs) out = ListRun(run, out);
        pixel_count = static_cast<std::int32_t>(total);
    } catch (const std::bad_alloc&) {
        std::vector<OverlapPixel>().swap(pixels);
        pixel_count = 0;
    }
}

}  // namespace zeph
