#include "model/overlap_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "model/scene.h"
#include "tests/reference/overlap_pixels_reference.h"

namespace zeph {
namespace {

constexpr std::uint32_t Rgb3(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}
constexpr std::uint32_t kWhite = Rgb3(255, 255, 255);

struct ColorCase {
    double value;
    std::uint32_t color;
};

TEST(RegionColor, ExampleTable) {
    const ColorCase cases[] = {
        {1, Rgb3(252, 255, 252)},      {-1, Rgb3(252, 253, 255)},
        {100, Rgb3(229, 255, 229)},    {-100, Rgb3(229, 235, 255)},
        {200, Rgb3(218, 255, 218)},    {-200, Rgb3(218, 227, 255)},
        {1000, Rgb3(174, 255, 174)},   {-1000, Rgb3(174, 194, 255)},
        {2500, Rgb3(127, 255, 127)},   {-2500, Rgb3(127, 159, 255)},
        {10000, Rgb3(0, 255, 0)},      {-10000, Rgb3(0, 63, 255)},
        {11000, Rgb3(244, 255, 244)},  {-11000, Rgb3(244, 53, 255)},
        {20000, Rgb3(151, 255, 151)},  {-20000, Rgb3(151, 240, 255)},
        {100000, Rgb3(217, 255, 217)}, {-100000, Rgb3(217, 160, 255)},
    };
    for (const ColorCase& c : cases) EXPECT_EQ(RegionColor(c.value), c.color) << c.value;
}

MagneticRegion Region(double x, double y, double strength, double radius) {
    return MagneticRegion{x, y, strength, radius, 0};
}

// The listed pixel at (x, y), if any.
const OverlapPixel* Find(const OverlapPixels& o, int x, int y) {
    const auto it = std::lower_bound(o.pixels.begin(), o.pixels.end(), OverlapPixel{x, y, 0},
                                     [](const OverlapPixel& a, const OverlapPixel& b) {
                                         return a.y != b.y ? a.y < b.y : a.x < b.x;
                                     });
    return it != o.pixels.end() && it->x == x && it->y == y ? &*it : nullptr;
}

// Invariants of every list: count agrees, cells in the field, strictly row-major.
void ExpectWellFormed(const OverlapPixels& o) {
    ASSERT_EQ(static_cast<std::size_t>(o.pixel_count), o.pixels.size());
    for (std::size_t i = 0; i < o.pixels.size(); ++i) {
        const OverlapPixel& p = o.pixels[i];
        ASSERT_TRUE(p.x >= 0 && p.x < FIELD_WIDTH && p.y >= 0 && p.y < FIELD_HEIGHT) << i;
        if (i > 0) {
            const OverlapPixel& q = o.pixels[i - 1];
            ASSERT_TRUE(q.y < p.y || (q.y == p.y && q.x < p.x)) << i;
        }
    }
}

class OverlapPixelsTest : public ::testing::Test {
  protected:
    Scene scene{};
    OverlapPixels overlap{};

    void Rebuild() {
        overlap.Rebuild(scene);
        ExpectWellFormed(overlap);
        OverlapPixels reference;
        RebuildOverlapPixelsReference(reference, scene);
        EXPECT_EQ(overlap.pixels, reference.pixels);
    }
    std::uint32_t ColorAt(int x, int y) {
        const OverlapPixel* p = Find(overlap, x, y);
        return p ? p->color : 0xFFFFFFFFu;  // not listed
    }
    bool Listed(int x, int y) { return Find(overlap, x, y) != nullptr; }
};

TEST_F(OverlapPixelsTest, SingleOrSeparateRegionsListNothing) {
    Rebuild();
    EXPECT_EQ(overlap.pixel_count, 0);
    scene.regions[0] = Region(200, 200, 100, 50);
    Rebuild();
    EXPECT_EQ(overlap.pixel_count, 0);
    scene.regions[1] = Region(300, 200, 100, 50);  // touching at distance 100: no common pixel
    Rebuild();
    EXPECT_EQ(overlap.pixel_count, 0);
}

TEST_F(OverlapPixelsTest, LensColours) {
    struct Case {
        double s0, s1;
        std::uint32_t lens;
    };
    const Case cases[] = {
        {100, 100, Rgb3(218, 255, 218)},
        {100, -100, kWhite},
        {100.9, 100.9, Rgb3(218, 255, 218)},  // adds trunc(100.9) = 100 each
        {0, 100, Rgb3(229, 255, 229)},        // a zero-strength slot with a radius still counts
    };
    for (const Case& c : cases) {
        scene.regions[0] = Region(300, 300, c.s0, 50);
        scene.regions[1] = Region(340, 300, c.s1, 50);
        Rebuild();
        ASSERT_GT(overlap.pixel_count, 0);
        for (const OverlapPixel& p : overlap.pixels)
            ASSERT_EQ(p.color, c.lens) << c.s0 << " " << c.s1;
        EXPECT_TRUE(Listed(320, 300));
        EXPECT_TRUE(Listed(291, 300));   // dx 49 from the right centre
        EXPECT_FALSE(Listed(290, 300));  // dx 50: on the rim, outside
        EXPECT_FALSE(Listed(280, 300));  // inside the left disc only
    }
}

TEST_F(OverlapPixelsTest, ThreeRegions) {
    scene.regions[3] = Region(300, 300, 100, 50);
    scene.regions[7] = Region(340, 300, 200, 50);
    scene.regions[14] = Region(320, 330, 1000, 50);
    Rebuild();
    EXPECT_EQ(ColorAt(320, 310), RegionColor(1300));  // all three
    EXPECT_EQ(ColorAt(320, 275), RegionColor(300));   // the first two only
    EXPECT_EQ(ColorAt(300, 330), RegionColor(1100));  // first and third
    EXPECT_FALSE(Listed(260, 300));
}

TEST_F(OverlapPixelsTest, CornerRegionAndRimPixels) {
    scene.regions[0] = Region(500, 375, 1, 1000);  // covers the whole field
    scene.regions[1] = Region(995, 745, 1, 50);
    Rebuild();
    int min_x = FIELD_WIDTH, min_y = FIELD_HEIGHT, max_x = -1, max_y = -1;
    for (const OverlapPixel& p : overlap.pixels) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    EXPECT_EQ(min_x, 946);  // column 945 is at dx = 50
    EXPECT_EQ(max_x, 999);
    EXPECT_EQ(min_y, 696);
    EXPECT_EQ(max_y, 749);
    EXPECT_EQ(ColorAt(999, 749), RegionColor(2));

    scene.regions[1] = Region(500, 375, 1, 50);
    Rebuild();
    EXPECT_FALSE(Listed(550, 375));  // dx = 50, dy = 0
    EXPECT_FALSE(Listed(450, 375));
    EXPECT_FALSE(Listed(530, 415));  // dx = 30, dy = 40
    EXPECT_TRUE(Listed(549, 375));   // dx = 49
    EXPECT_TRUE(Listed(529, 414));
}

TEST_F(OverlapPixelsTest, TruncatedCentreUntruncatedRadius) {
    scene.regions[0] = Region(500, 375, 1, 1000);
    scene.regions[1] = Region(300.9, 300.9, 1, 10.5);  // centre (300, 300), r2 = 110.25
    Rebuild();
    EXPECT_TRUE(Listed(310, 300));   // d2 = 100
    EXPECT_TRUE(Listed(290, 303));   // d2 = 109
    EXPECT_FALSE(Listed(311, 300));  // d2 = 121
    EXPECT_FALSE(Listed(300, 289));
}

TEST_F(OverlapPixelsTest, HugeAndInvalidValuesStayInTheField) {
    const double big = 2147483647.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    scene.regions[0] = Region(500, 375, 5, big);  // these two cover every pixel of the field
    scene.regions[8] = Region(500, 375, 5, big);
    scene.regions[1] = Region(-2147483648.0, 10, 5, big);
    scene.regions[2] = Region(2147483647.0, 2147483647.0, 5, big);
    scene.regions[3] = Region(100, 100, 5, 1e300);  // truncates to r = 0: only the centre pixel
    scene.regions[4] = Region(200, 200, 5, nan);
    scene.regions[5] = Region(nan, nan, nan, 30);  // centre (0, 0), adds 0
    scene.regions[6] = Region(300, 300, 5, -40);
    scene.regions[7] = Region(4294967296.0 + 600, 400, 5, 20);  // centre wraps to (600, 400)
    Rebuild();
    EXPECT_EQ(overlap.pixel_count, FIELD_WIDTH * FIELD_HEIGHT);
    EXPECT_EQ(ColorAt(900, 700), RegionColor(10));
    EXPECT_EQ(ColorAt(100, 100), RegionColor(15));
    EXPECT_EQ(ColorAt(101, 100), RegionColor(10));
    EXPECT_EQ(ColorAt(600, 400), RegionColor(15));
    EXPECT_EQ(ColorAt(5, 5), RegionColor(10));
    EXPECT_EQ(ColorAt(300, 300), RegionColor(10));
}

TEST_F(OverlapPixelsTest, MatchesReferenceOnRandomTables) {
    std::mt19937_64 rng(20240611);
    const double specials[] = {0.0,
                               -0.0,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e300,
                               -1e300,
                               2147483648.0,
                               -2147483648.0,
                               2147483647.0,
                               4294967301.0,
                               1e10,
                               9.3e18,
                               -50,
                               0.5,
                               -0.5,
                               49.999,
                               50.0000001,
                               500,
                               999.5,
                               749.5};
    const auto special = [&] { return specials[rng() % std::size(specials)]; };
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int with_overlap = 0;
    for (int table = 0; table < 300; ++table) {
        Scene s{};
        // Discs clustered around one point of (or just off) the field, so that they overlap.
        const double hub_x = uniform(-100, 1100), hub_y = uniform(-100, 850);
        const int used = 2 + static_cast<int>(rng() % 7);
        for (int k = 0; k < used; ++k) {
            MagneticRegion& r = s.regions[static_cast<std::size_t>(rng() % MAX_REGIONS)];
            r.x = rng() % 12 == 0 ? special() : hub_x + uniform(-120, 120);
            r.y = rng() % 12 == 0 ? special() : hub_y + uniform(-120, 120);
            r.radius = rng() % 16 == 0 ? special() : uniform(-20, table % 30 == 0 ? 600 : 120);
            const auto pick = rng() % 10;
            r.strength = pick == 0   ? special()
                         : pick == 1 ? 0.0
                         : pick == 2 ? uniform(-3e9, 3e9)
                                     : uniform(-20000, 20000);
        }
        OverlapPixels fast, reference;
        fast.Rebuild(s);
        RebuildOverlapPixelsReference(reference, s);
        ExpectWellFormed(fast);
        ASSERT_EQ(fast.pixel_count, reference.pixel_count) << "table " << table;
        ASSERT_EQ(fast.pixels, reference.pixels) << "table " << table;
        with_overlap += fast.pixel_count > 0 ? 1 : 0;
    }
    EXPECT_GT(with_overlap, 150);  // the tables do exercise overlaps
}

TEST_F(OverlapPixelsTest, RebuildReplacesTheWholeList) {
    scene.regions[0] = Region(500, 375, 100, 500);
    scene.regions[1] = Region(500, 375, 100, 500);
    Rebuild();
    EXPECT_GT(overlap.pixel_count, 600000);
    scene.regions[1] = Region(530, 375, 100, 50);
    Rebuild();
    EXPECT_LT(overlap.pixel_count, 10000);
    scene.regions[1] = MagneticRegion{};
    Rebuild();
    EXPECT_EQ(overlap.pixel_count, 0);
    EXPECT_TRUE(overlap.pixels.empty());
}

TEST(CountUsedRegions, CountsNonZeroStrengths) {
    Scene s{};
    EXPECT_EQ(CountUsedRegions(s), 0);
    s.regions[0].radius = 50;  // radius alone does not make a slot used
    s.regions[3].strength = -1;
    s.regions[14].strength = 0.5;
    s.regions[7].strength = -0.0;
    EXPECT_EQ(CountUsedRegions(s), 2);
}

}  // namespace
}  // namespace zeph
