#include "sim/thrust.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace zeph {
namespace {

// The arrows held, as 0 or 1 in the order left, up, right, down.
Arrows Held(int left, int up, int right, int down) {
    Arrows held;
    held.Set(Arrow::Left, left != 0);
    held.Set(Arrow::Up, up != 0);
    held.Set(Arrow::Right, right != 0);
    held.Set(Arrow::Down, down != 0);
    return held;
}

struct ThrustCase {
    Arrows keys;
    double x, y;
};
// The held keys as a name: "UpRight", "None".
std::string HeldKeys(Arrows k) {
    std::string held = std::string(k.Has(Arrow::Left) ? "Left" : "") +
                       (k.Has(Arrow::Up) ? "Up" : "") + (k.Has(Arrow::Right) ? "Right" : "") +
                       (k.Has(Arrow::Down) ? "Down" : "");
    return held.empty() ? "None" : held;
}
void PrintTo(const ThrustCase& c, std::ostream* os) {
    *os << HeldKeys(c.keys) << " held: thrust " << test::Shortest(c.x) << ", "
        << test::Shortest(c.y);
}

class ThrustTableTest : public testing::TestWithParam<ThrustCase> {};

TEST_P(ThrustTableTest, FromHeldKeys) {
    Particle p;  // strengths 12 and 12
    UpdateThrust(GetParam().keys, p);
    EXPECT_EQ(p.thrust_x, GetParam().x);
    EXPECT_EQ(p.thrust_y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThrustTableTest,
    testing::Values(ThrustCase{Held(0, 0, 1, 0), 12, 0}, ThrustCase{Held(0, 1, 0, 0), 0, -12},
                    ThrustCase{Held(1, 0, 0, 0), -12, 0}, ThrustCase{Held(0, 0, 0, 1), 0, 12},
                    ThrustCase{Held(0, 1, 1, 0), 12 * 0.71, -12 * 0.71},
                    ThrustCase{Held(1, 0, 0, 1), -12 * 0.71, 12 * 0.71},
                    ThrustCase{Held(1, 0, 1, 0), 0, 0}, ThrustCase{Held(1, 0, 1, 1), 0, 12},
                    ThrustCase{Held(1, 1, 1, 1), 0, 0}, ThrustCase{Held(0, 0, 0, 0), 0, 0}),
    [](const auto& info) { return HeldKeys(info.param.keys); });

TEST(ThrustTest, DiagonalExampleValue) {
    Particle p;
    UpdateThrust(Held(0, 1, 1, 0), p);
    EXPECT_DOUBLE_EQ(p.thrust_x, 8.52);
    EXPECT_DOUBLE_EQ(p.thrust_y, -8.52);
}

TEST(ThrustTest, KeyHandlersSetHeldStatesAndRecompute) {
    Arrows keys;
    Particle p;
    OnKeyDown(keys, p, VK_LEFT);
    OnKeyDown(keys, p, VK_RIGHT);
    EXPECT_EQ(p.thrust_x, 0);
    OnKeyUp(keys, p, VK_LEFT);  // releasing one brings the other back at once
    EXPECT_EQ(p.thrust_x, 12);
    OnKeyDown(keys, p, VK_RIGHT);  // auto-repeat sets it again
    EXPECT_TRUE(keys.Has(Arrow::Right));

    // Another key only recomputes, with the strengths as they are now.
    p.launch.thrust_ax = 30;
    OnKeyDown(keys, p, 0x41);
    EXPECT_EQ(p.thrust_x, 30);
    EXPECT_EQ(keys, Arrows(Arrow::Right));
}

TEST(ThrustTest, ZeroStrengthGivesNoDiagonalFactor) {
    Particle p;
    p.launch.thrust_ax = 0;
    UpdateThrust(Held(0, 1, 1, 0), p);
    EXPECT_EQ(p.thrust_x, 0);
    EXPECT_EQ(p.thrust_y, -12);
}

}  // namespace
}  // namespace zeph
