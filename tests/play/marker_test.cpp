// The particle's marker: its velocity line and the pixels a move of it repaints.
#include "play/marker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace zeph {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct MarkerCase {
    const char* name;
    double x, y, vx, vy;
    double tip_x, tip_y;
    PixelBox box;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

// Equal, or both not a number.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

class MarkerOfParticle : public testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerOfParticle, PointsAheadAndBoxesEveryPixelItTouches) {
    const MarkerCase& c = GetParam();
    const MarkerShape m = MarkerOf(c.x, c.y, c.vx, c.vy);
    EXPECT_TRUE(Same(m.x, c.x) && Same(m.y, c.y));
    EXPECT_TRUE(Same(m.tip_x, c.tip_x) || std::abs(m.tip_x - c.tip_x) < 1e-9) << m.tip_x;
    EXPECT_TRUE(Same(m.tip_y, c.tip_y) || std::abs(m.tip_y - c.tip_y) < 1e-9) << m.tip_y;
    const PixelBox box = MarkerBox(m);
    EXPECT_EQ(box, c.box) << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom;
}

// The disc reaches 5 + 1.5 + 1 = 7.5 px from the centre, the line 1.5 + 1 px beyond its tip.
constexpr int kLimit = MARKER_BOX_LIMIT;
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerOfParticle,
    testing::Values(
        MarkerCase{"AtRest", 100, 200, 0, 0, 100, 200, {92, 192, 108, 208}},
        MarkerCase{"SlowInsideTheDisc", 100.25, 200, 40, 0, 104.25, 200, {92, 192, 108, 208}},
        MarkerCase{"SlowBeyondTheDisc", 100.25, 200, 100, 0, 110.25, 200, {92, 192, 113, 208}},
        MarkerCase{"AtTheCap", 300, 300, 0, -300, 300, 270, {292, 267, 308, 308}},
        MarkerCase{"Capped", 500, 400, -300, 400, 482, 424, {479, 392, 508, 427}},
        MarkerCase{"OffTheFieldsCorner", -3.25, -1, 0, 0, -3.25, -1, {-11, -9, 5, 7}},
        MarkerCase{"VelocityNotANumber", 100, 200, kNan, 5, 100, 200, {92, 192, 108, 208}},
        MarkerCase{"VelocityInfinite", 100, 200, kInf, 0, 100, 200, {92, 192, 108, 208}},
        MarkerCase{"SpeedOverflows", 100, 200, 1.5e308, 1.5e308, 100, 200, {92, 192, 108, 208}},
        MarkerCase{"PositionNotANumber", kNan, 200, 10, 0, kNan, 200, {0, 0, 0, 0}},
        MarkerCase{"PositionInfinite", -kInf, 200, 0, 0, -kInf, 200, {0, 0, 0, 0}},
        MarkerCase{"PositionFarAway",
                   1e300,
                   -1e300,
                   0,
                   0,
                   1e300,
                   -1e300,
                   {kLimit, -kLimit, kLimit, -kLimit}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkerBox, OfAFarMarkerIsEmpty) {
    EXPECT_TRUE(MarkerBox(MarkerOf(1e300, 5, 0, 0)).empty());
    EXPECT_TRUE(MarkerBox(MarkerOf(kNan, 5, 0, 0)).empty());
    EXPECT_FALSE(MarkerBox(MarkerOf(999, 749, 0, 0)).empty());
}

}  // namespace
}  // namespace zeph
