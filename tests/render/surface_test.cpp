#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "render/image_surface.h"

namespace zeph {
namespace {

constexpr Color kOutline = Rgb(255, 0, 0);
constexpr Color kFill = Rgb(0, 0, 255);
constexpr Color kBack = Rgb(10, 20, 30);

// Rows of the box as characters: 'o' outline, 'f' fill, '.' untouched.
std::vector<std::string> Picture(const ImageSurface& s, int left, int top, int w, int h) {
    std::vector<std::string> rows;
    for (int y = top; y < top + h; ++y) {
        std::string row;
        for (int x = left; x < left + w; ++x) {
            const Color c = s.PixelAt(x, y);
            row += c == kOutline ? 'o' : c == kFill ? 'f' : c == kBack ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct BoxCase {
    int w, h;
    std::vector<std::string> picture;  // empty: checked by the general rules only
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h
        << (c.picture.empty() ? " box by the general rules" : " box as pictured");
}

class EllipseBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EllipseBox, CoversExactlyTheBoxWithAThinOutline) {
    const BoxCase& c = GetParam();
    ImageSurface s;
    s.Fill(kBack);
    const int left = 300, top = 200;
    s.FilledEllipse(left, top, left + c.w, top + c.h, kOutline, kFill);

    if (!c.picture.empty()) {
        EXPECT_EQ(Picture(s, left, top, c.w, c.h), c.picture);
    }

    // Nothing outside the box; every side of the box is touched.
    int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.PixelAt(x, y) == kBack) continue;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    EXPECT_EQ(min_x, left);
    EXPECT_EQ(max_x, left + c.w - 1);
    EXPECT_EQ(min_y, top);
    EXPECT_EQ(max_y, top + c.h - 1);

    // Outline exactly where a four-neighbour is uncovered; the shape is mirror-symmetric and
    // agrees with the pixel-centre test wherever that is not a near tie.
    const double a = c.w / 2.0, b = c.h / 2.0;
    for (int y = top; y < top + c.h; ++y) {
        for (int x = left; x < left + c.w; ++x) {
            const Color p = s.PixelAt(x, y);
            const bool covered = p != kBack;
            const double u = (x + 0.5 - left - a) / a, v = (y + 0.5 - top - b) / b;
            const double q = u * u + v * v;
            if (q < 1 - 1e-9) {
                EXPECT_TRUE(covered) << x << "," << y;
            } else if (q > 1 + 1e-9) {
                EXPECT_FALSE(covered) << x << "," << y;
            }
            EXPECT_EQ(covered, s.PixelAt(2 * left + c.w - 1 - x, y) != kBack);
            EXPECT_EQ(covered, s.PixelAt(x, 2 * top + c.h - 1 - y) != kBack);
            if (!covered) continue;
            const bool edge = s.PixelAt(x - 1, y) == kBack || s.PixelAt(x + 1, y) == kBack ||
                              s.PixelAt(x, y - 1) == kBack || s.PixelAt(x, y + 1) == kBack;
            EXPECT_EQ(p, edge ? kOutline : kFill) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EllipseBox,
    ::testing::Values(
        BoxCase{1, 1, {"o"}}, BoxCase{2, 2, {"oo", "oo"}}, BoxCase{3, 3, {"ooo", "ofo", "ooo"}},
        BoxCase{8, 6, {"..oooo..", ".offffo.", "offffffo", "offffffo", ".offffo.", "..oooo.."}},
        BoxCase{20, 20, {}}, BoxCase{21, 20, {}}, BoxCase{200, 120, {}}),
    [](const auto& info) {
        return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
    });

TEST(ImageSurface, EmptyBoxesDrawNothing) {
    ImageSurface s;
    s.Fill(kBack);
    s.FilledEllipse(10, 10, 10, 20, kOutline, kFill);
    s.FilledEllipse(10, 10, 20, 10, kOutline, kFill);
    s.FilledEllipse(20, 20, 10, 30, kOutline, kFill);
    s.FilledRectangle(10, 10, 10, 20, kOutline, kFill);
    s.FilledRectangle(10, 20, 20, 10, kOutline, kFill);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(s.PixelAt(x, y), kBack);
}

TEST(ImageSurface, ClippedEllipseIsTheSameShape) {
    ImageSurface small;
    ImageSurface big(1400, 1100);
    small.Fill(kBack);
    big.Fill(kBack);
    small.FilledEllipse(-150, -90, 130, 95, kOutline, kFill);
    big.FilledEllipse(50, 110, 330, 295, kOutline, kFill);
    small.FilledEllipse(900, 700, 1110, 803, kOutline, kFill);
    big.FilledEllipse(1100, 900, 1310, 1003, kOutline, kFill);
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            ASSERT_EQ(small.PixelAt(x, y), big.PixelAt(x + 200, y + 200)) << x << "," << y;
}

TEST(ImageSurface, HugeBoxesDoNotHang) {
    ImageSurface s;
    s.Fill(kBack);
    s.FilledEllipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kOutline, kFill);
    EXPECT_EQ(s.PixelAt(0, 0), kFill);
    EXPECT_EQ(s.PixelAt(999, 749), kFill);
    s.FilledEllipse(0, -2000000000, 1000, 2000000000, kOutline, kFill);
    EXPECT_EQ(s.PixelAt(0, 375), kOutline);
    EXPECT_EQ(s.PixelAt(1, 375), kFill);
    s.FilledRectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kOutline, kBack);
    EXPECT_EQ(s.PixelAt(0, 0), kBack);
    EXPECT_EQ(s.PixelAt(999, 749), kBack);
}

TEST(ImageSurface, RectangleOutlineAndFill) {
    ImageSurface s;
    s.Fill(kBack);
    s.FilledRectangle(5, 5, 10, 9, kOutline, kFill);
    s.FilledRectangle(20, 5, 21, 8, kOutline, kFill);
    s.FilledRectangle(30, 5, 32, 7, kOutline, kFill);
    EXPECT_EQ(Picture(s, 4, 4, 7, 6), (std::vector<std::string>{".......", ".ooooo.", ".offfo.",
                                                                ".offfo.", ".ooooo.", "......."}));
    EXPECT_EQ(Picture(s, 20, 4, 1, 5), (std::vector<std::string>{".", "o", "o", "o", "."}));
    EXPECT_EQ(Picture(s, 30, 5, 2, 2), (std::vector<std::string>{"oo", "oo"}));
}

TEST(ImageSurface, ClearRectIsExact) {
    ImageSurface s;
    s.Fill(BLACK);
    s.FilledRectangle(10, 20, 30, 25, WHITE, WHITE);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            ASSERT_EQ(s.PixelAt(x, y), (x >= 10 && x < 30 && y >= 20 && y < 25) ? WHITE : BLACK)
                << x << "," << y;
}

TEST(ImageSurface, PixelsAndColourPacking) {
    ImageSurface s;
    s.SetPixel(3, 4, Rgb(1, 2, 3));
    EXPECT_EQ(s.PixelAt(3, 4), Rgb(1, 2, 3));
    EXPECT_EQ(QColor(s.Image().pixel(3, 4)), QColor(1, 2, 3));
    s.SetPixel(-1, 0, BLACK);
    s.SetPixel(1000, 0, BLACK);
    s.SetPixel(0, 750, BLACK);
    EXPECT_EQ(s.PixelAt(999, 0), WHITE);
    EXPECT_EQ(s.PixelAt(-1, 0), ImageSurface::NO_PIXEL);
    EXPECT_EQ(s.PixelAt(0, 750), ImageSurface::NO_PIXEL);

    // A copy of the image is a snapshot; drawing goes on on the surface's own pixels.
    const QImage snapshot = s.Image();
    s.SetPixel(3, 4, BLACK);
    s.Line(0, 9, 5, 9, BLACK);
    const OverlapPixel list[] = {{1, 1, kFill}, {-1, 2, kFill}, {2, 750, kFill}};
    s.SetPixels(list);
    EXPECT_EQ(QColor(snapshot.pixel(3, 4)), QColor(1, 2, 3));
    EXPECT_EQ(QColor(snapshot.pixel(1, 1)), QColor(255, 255, 255));
    EXPECT_EQ(s.PixelAt(3, 4), BLACK);
    EXPECT_EQ(s.PixelAt(1, 1), kFill);
    EXPECT_EQ(FromQRgb(s.Image().pixel(2, 9)), BLACK);
}

std::vector<std::pair<int, int>> Drawn(const ImageSurface& s, Color c) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.PixelAt(x, y) == c) out.emplace_back(x, y);
    return out;
}

// A shallow line (4, 2) and its images in all eight octants: the end point is left out and the
// half-way tie goes toward the start.
TEST(ImageSurface, LinesInEightDirections) {
    const std::pair<int, int> base[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (int sx : {1, -1}) {
        for (int sy : {1, -1}) {
            for (bool swap : {false, true}) {
                ImageSurface s;
                int dx = 4 * sx, dy = 2 * sy;
                if (swap) std::swap(dx, dy);
                s.Line(50, 60, 50 + dx, 60 + dy, kOutline);
                std::vector<std::pair<int, int>> expected;
                for (auto [u, v] : base) {
                    int px = u * sx, py = v * sy;
                    if (swap) std::swap(px, py);
                    expected.emplace_back(50 + px, 60 + py);
                }
                std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
                    return a.second != b.second ? a.second < b.second : a.first < b.first;
                });
                EXPECT_EQ(Drawn(s, kOutline), expected) << dx << "," << dy;
            }
        }
    }
}

TEST(ImageSurface, AxisAndDiagonalLinesExcludeTheirEnd) {
    const int ends[8][2] = {{60, 50}, {40, 50}, {50, 60}, {50, 40},
                            {60, 60}, {40, 40}, {60, 40}, {40, 60}};
    for (const auto& e : ends) {
        ImageSurface s;
        s.Line(50, 50, e[0], e[1], kOutline);
        const auto drawn = Drawn(s, kOutline);
        ASSERT_EQ(drawn.size(), 10u);
        const int ux = (e[0] > 50) - (e[0] < 50), uy = (e[1] > 50) - (e[1] < 50);
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(s.PixelAt(50 + ux * t, 50 + uy * t), kOutline) << e[0] << "," << e[1];
        EXPECT_EQ(s.PixelAt(e[0], e[1]), WHITE);
    }
    ImageSurface s;
    s.Line(7, 7, 7, 7, kOutline);
    EXPECT_TRUE(Drawn(s, kOutline).empty());
}

TEST(ImageSurface, LinesFollowTheIdealLine) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 120);
    for (int n = 0; n < 200; ++n) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        ImageSurface s(130, 130);
        s.Line(x0, y0, x1, y1, kOutline);
        const auto drawn = Drawn(s, kOutline);
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(steps));
        if (steps == 0) continue;
        EXPECT_EQ(s.PixelAt(x0, y0), kOutline);
        EXPECT_NE(s.PixelAt(x1, y1), kOutline);
        for (auto [x, y] : drawn) {
            // Distance along the minor axis from the ideal line stays within half a pixel.
            const double t = std::abs(x1 - x0) >= std::abs(y1 - y0)
                                 ? static_cast<double>(x - x0) / (x1 - x0)
                                 : static_cast<double>(y - y0) / (y1 - y0);
            EXPECT_LE(std::abs(x0 + t * (x1 - x0) - x), 0.5 + 1e-12);
            EXPECT_LE(std::abs(y0 + t * (y1 - y0) - y), 0.5 + 1e-12);
        }
    }
}

TEST(ImageSurface, ClippedLinesAreTheSameLine) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> cx(-300, 1300), cy(-300, 1050);
    ImageSurface big(1600, 1350);
    ImageSurface small;
    for (int n = 0; n < 100; ++n) {
        const int x0 = cx(rng), y0 = cy(rng), x1 = cx(rng), y1 = cy(rng);
        const Color c = Rgb(n, 255 - n, 7);
        small.Line(x0, y0, x1, y1, c);
        big.Line(x0 + 300, y0 + 300, x1 + 300, y1 + 300, c);
    }
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            ASSERT_EQ(small.PixelAt(x, y), big.PixelAt(x + 300, y + 300)) << x << "," << y;

    ImageSurface s;
    s.Line(INT32_MIN, 5, INT32_MAX, 5, kOutline);
    s.Line(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kFill);
    for (int x = 0; x < 1000; ++x) EXPECT_EQ(s.PixelAt(x, 5), x == 5 ? kFill : kOutline);
    for (int k = 0; k < 750; ++k) EXPECT_EQ(s.PixelAt(k, k), kFill);
}

TEST(ImageSurface, TextHasAnOpaqueCellUnlessTransparent) {
    ImageSurface s;
    ASSERT_GT(s.TextCellHeight(), 0);
    EXPECT_LE(s.TextCellHeight(), 20);
    EXPECT_EQ(QFontInfo(s.TextFont()).family(), QStringLiteral("VL Gothic"));
    EXPECT_LE(QFontMetrics(s.TextFont()).horizontalAdvance(QStringLiteral("       3")), 60);
    s.Fill(kBack);
    s.Text(10, 0, "(123,45)");
    int black = 0, white = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color c = s.PixelAt(x, y);
            if (c == BLACK) ++black;
            if (c == WHITE) ++white;
            if (c != kBack) {
                EXPECT_GE(x, 10);
                EXPECT_LT(y, s.TextCellHeight());
            }
        }
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 100);
    EXPECT_EQ(s.PixelAt(10, 0), WHITE);  // the cell's corner

    s.Fill(kBack);
    s.SetTransparentText();
    s.Text(10, 0, "重ね");
    black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const Color c = s.PixelAt(x, y);
            EXPECT_TRUE(c == BLACK || c == kBack);
            black += c == BLACK;
        }
    EXPECT_GT(black, 20);
    s.ResetTextMode();
    EXPECT_FALSE(s.TransparentText());
}

}  // namespace
}  // namespace zeph
