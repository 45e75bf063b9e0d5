#include "rgba_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace zeph {

namespace {

__extension__ using Int128 = __int128;

struct RowSpan {
    std::int64_t first = 0;
    std::int64_t last = -1;  // empty when last < first
    bool Empty() const { return last < first; }
};

// The pixels of row py whose centres lie in the ellipse inscribed in the box
// [left, left + w) x [top, top + h). In doubled coordinates relative to the box centre a pixel
// centre is X = 2k + 1 - w (k = px - left), Y = 2j + 1 - h (j = py - top), and it is inside when
// X^2 h^2 + Y^2 w^2 <= w^2 h^2. Exact in 64-bit integers for boxes up to 2^15 on a side.
RowSpan EllipseRow(std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h,
                   std::int64_t py) {
    const std::int64_t j = py - top;
    if (j < 0 || j >= h) return {};
    const std::int64_t y2 = 2 * j + 1 - h;
    constexpr std::int64_t kExact = std::int64_t{1} << 15;
    std::int64_t xmax;  // largest |X| inside, with the parity of w - 1
    if (w <= kExact && h <= kExact) {
        const std::int64_t hh = h * h;
        const std::int64_t rhs = w * w * (hh - y2 * y2);
        const auto inside = [&](std::int64_t x) { return x * x * hh <= rhs; };
        xmax = static_cast<std::int64_t>(
            std::sqrt(static_cast<double>(rhs) / static_cast<double>(hh)));
        xmax = std::min(xmax, w - 1);
        if ((xmax - (w - 1)) % 2 != 0) --xmax;
        while (xmax + 2 <= w - 1 && inside(xmax + 2)) xmax += 2;
        while (xmax >= 0 && !inside(xmax)) xmax -= 2;
        if (xmax < 0) return {};
        return {left + (w - 1 - xmax) / 2, left + (w - 1 + xmax) / 2};
    }
    // Boxes far larger than any image: the same test in double precision.
    const double yn = static_cast<double>(y2) / static_cast<double>(h);
    const double half = static_cast<double>(w) * std::sqrt(std::max(0.0, 1.0 - yn * yn));
    const double kf = std::ceil((static_cast<double>(w - 1) - half) / 2);
    const double kl = std::floor((static_cast<double>(w - 1) + half) / 2);
    const double lo = std::max(kf, 0.0);
    const double hi = std::min(kl, static_cast<double>(w - 1));
    if (!(lo <= hi)) return {};
    return {left + static_cast<std::int64_t>(lo), left + static_cast<std::int64_t>(hi)};
}

DrawnRect United(const DrawnRect& a, const DrawnRect& b) {
    const std::int32_t left = std::min(a.x, b.x);
    const std::int32_t top = std::min(a.y, b.y);
    const std::int32_t right = std::max(a.x + a.width, b.x + b.width);
    const std::int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

bool Contains(const DrawnRect& a, const DrawnRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.width <= a.x + a.width &&
           b.y + b.height <= a.y + a.height;
}

bool Intersects(const DrawnRect& a, const DrawnRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::int64_t Area(const DrawnRect& r) { return std::int64_t{r.width} * r.height; }

}  // namespace

RgbaSurface::RgbaSurface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    Fill(WHITE);
}

void RgbaSurface::Fill(Color color) {
    std::fill(pixels_.begin(), pixels_.end(), color | 0xFF000000u);
    Touch(0, 0, width_, height_);
}

void RgbaSurface::Touch(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom) {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, width_);
    bottom = std::min<std::int64_t>(bottom, height_);
    if (left >= right || top >= bottom) return;
    const DrawnRect box{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                        static_cast<std::int32_t>(right - left),
                        static_cast<std::int32_t>(bottom - top)};
    for (DrawnRect& r : drawn_) {
        if (Contains(r, box)) return;
        if (Intersects(r, box)) {
            r = United(r, box);
            return;
        }
    }
    if (drawn_.size() < MAX_DRAWN_RECTS) {
        drawn_.push_back(box);
        return;
    }
    DrawnRect* best = &drawn_.front();
    std::int64_t best_growth = Area(United(*best, box)) - Area(*best);
    for (DrawnRect& r : drawn_) {
        const std::int64_t growth = Area(United(r, box)) - Area(r);
        if (growth < best_growth) {
            best = &r;
            best_growth = growth;
        }
    }
    *best = United(*best, box);
}

std::vector<DrawnRect> RgbaSurface::TakeDrawnRects() { return std::exchange(drawn_, {}); }

void RgbaSurface::Span(std::int64_t y, std::int64_t x_first, std::int64_t x_last, Color color) {
    if (y < 0 || y >= height_) return;
    const std::int64_t a = std::max<std::int64_t>(x_first, 0);
    const std::int64_t b = std::min<std::int64_t>(x_last, width_ - 1);
    if (a > b) return;
    const auto line = pixels_.begin() + y * width_;
    std::fill(line + a, line + b + 1, color | 0xFF000000u);
}

void RgbaSurface::SetPixel(std::int32_t x, std::int32_t y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = color | 0xFF000000u;
    Touch(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
}

void RgbaSurface::FilledRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom, Color outline, Color fill) {
    if (right <= left || bottom <= top) return;
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, height_) - 1;
    if (y0 > y1) return;
    Touch(left, top, right, bottom);
    for (std::int64_t y = y0; y <= y1; ++y) {
        if (y == top || y == std::int64_t{bottom} - 1) {
            Span(y, left, std::int64_t{right} - 1, outline);
        } else {
            Span(y, left, left, outline);
            Span(y, std::int64_t{left} + 1, std::int64_t{right} - 2, fill);
            Span(y, std::int64_t{right} - 1, std::int64_t{right} - 1, outline);
        }
    }
}

void RgbaSurface::FilledEllipse(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom, Color outline, Color fill) {
    const std::int64_t w = std::int64_t{right} - left;
    const std::int64_t h = std::int64_t{bottom} - top;
    if (w <= 0 || h <= 0) return;
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, height_) - 1;
    if (y0 > y1) return;
    Touch(left, top, right, bottom);
    RowSpan above = EllipseRow(left, top, w, h, y0 - 1);
    RowSpan row = EllipseRow(left, top, w, h, y0);
    for (std::int64_t y = y0; y <= y1; ++y) {
        const RowSpan below = EllipseRow(left, top, w, h, y + 1);
        if (!row.Empty()) {
            // A pixel is on the outline when one of its four neighbours lies outside.
            Span(y, row.first, row.last, outline);
            if (!above.Empty() && !below.Empty()) {
                const std::int64_t a = std::max({row.first + 1, above.first, below.first});
                const std::int64_t b = std::min({row.last - 1, above.last, below.last});
                Span(y, a, b, fill);
            }
        }
        above = row;
        row = below;
    }
}

void RgbaSurface::Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                       Color color) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    if (dx == 0 && dy == 0) return;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    // Along the major axis: n steps t = 0 .. n - 1 (the end point is left out). The minor offset
    // is round(t * minor / n) with halves rounded toward the start: floor((2 t m + n - 1) / 2n).
    const std::int64_t n = x_major ? std::abs(dx) : std::abs(dy);
    const std::int64_t m = x_major ? std::abs(dy) : std::abs(dx);
    const std::int64_t major0 = x_major ? x0 : y0;
    const std::int64_t minor0 = x_major ? y0 : x0;
    const std::int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major_size = x_major ? width_ : height_;
    const std::int64_t minor_size = x_major ? height_ : width_;

    // Steps whose major coordinate lies on the image.
    std::int64_t t_first = major_step > 0 ? -major0 : major0 - (major_size - 1);
    std::int64_t t_last = major_step > 0 ? major_size - 1 - major0 : major0;
    t_first = std::max<std::int64_t>(t_first, 0);
    t_last = std::min(t_last, n - 1);
    if (t_first > t_last) return;
    Touch(std::min<std::int64_t>(x0, x1), std::min<std::int64_t>(y0, y1),
          std::max<std::int64_t>(x0, x1) + 1, std::max<std::int64_t>(y0, y1) + 1);

    const std::int64_t den = 2 * n;
    std::int64_t q, rem;
    if (t_first < (std::int64_t{1} << 30)) {  // 2 t m + n - 1 < 2^63
        const std::int64_t num = 2 * t_first * m + n - 1;
        q = num / den;
        rem = num % den;
    } else {
        const Int128 num = Int128{2} * t_first * m + n - 1;
        q = static_cast<std::int64_t>(num / den);
        rem = static_cast<std::int64_t>(num % den);
    }
    const std::uint32_t rgb = color | 0xFF000000u;
    for (std::int64_t t = t_first; t <= t_last; ++t) {
        const std::int64_t major = major0 + major_step * t;
        const std::int64_t minor = minor0 + minor_step * q;
        if (minor >= 0 && minor < minor_size) {
            const std::int64_t px = x_major ? major : minor;
            const std::int64_t py = x_major ? minor : major;
            pixels_[static_cast<std::size_t>(py * width_ + px)] = rgb;
        }
        rem += 2 * m;
        if (rem >= den) {
            rem -= den;
            ++q;
        }
    }
}

void RgbaSurface::Text(std::int32_t x, std::int32_t y, std::string_view utf8) {
    if (utf8.empty()) return;
    Touch(std::int64_t{x} - 2, std::int64_t{y} - 2, width_, std::int64_t{y} + TEXT_BAND);
}

}  // namespace zeph
