// The distance map that guides the search: path lengths to the goal around danger.
#include "solve/distance_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

Scene EmptyField() {
    Scene s;
    s.goal = {500, 375, 0, 15};
    return s;
}

TEST(GoalDistanceMap, InAnEmptyFieldIsTheDistanceToTheGoalsEdge) {
    const GoalDistanceMap map(EmptyField());
    EXPECT_EQ(map.At(500, 375), 0);
    EXPECT_EQ(map.At(508, 380), 0);
    struct Point {
        double x, y;
    };
    for (const Point p : {Point{800, 375}, Point{500, 100}, Point{200, 600}, Point{650, 520}}) {
        const double straight = std::hypot(p.x - 500, p.y - 375) - 15;
        // Steps between square centres in eight directions: up to 8 % longer, and a square off.
        EXPECT_GT(map.At(p.x, p.y), straight - 2 * GoalDistanceMap::MAP_CELL_PX)
            << p.x << "," << p.y;
        EXPECT_LT(map.At(p.x, p.y), 1.09 * straight + 2 * GoalDistanceMap::MAP_CELL_PX)
            << p.x << "," << p.y;
    }
}

TEST(GoalDistanceMap, PointsOutsideTheFieldReadTheNearestSquare) {
    const GoalDistanceMap map(EmptyField());
    EXPECT_EQ(map.At(-50, 375), map.At(0, 375));
    EXPECT_EQ(map.At(5000, 5000), map.At(999, 749));
    EXPECT_EQ(map.At(NAN, 10), map.At(0, 0));
}

// Squares near one charge of radius 12 at (300, 375), left of the goal, with no thrust (so the
// pull of the charge costs nothing and its radius alone counts). A negative charge's squares cost
// far more out to a margin beyond its radius, so that a path keeps clear of it; a positive
// charge's do not.
struct NearCharge {
    const char* name;
    double charge;
    double x;  // the square centred on (x, 375)
    bool costly;
};

void PrintTo(const NearCharge& c, std::ostream* os) { *os << c.name; }

class GoalDistanceNearACharge : public testing::TestWithParam<NearCharge> {};

TEST_P(GoalDistanceNearACharge, CostsMoreOnlyWithinTheNegativeChargesMargin) {
    Scene field = EmptyField();
    field.goal = {800, 375, 0, 15};
    field.particle.launch.thrust_ax = 0;
    field.particle.launch.thrust_ay = 0;
    Scene charged = field;
    charged.charges[0] = {300, 375, GetParam().charge, 12};
    const double x = GetParam().x;
    const double added = GoalDistanceMap(charged).At(x, 375) - GoalDistanceMap(field).At(x, 375);
    if (GetParam().costly) {
        EXPECT_GT(added, 10 * GoalDistanceMap::MAP_CELL_PX);
    } else {
        EXPECT_EQ(added, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Squares, GoalDistanceNearACharge,
    testing::Values(NearCharge{"InsideTheRadius", -1000, 305, true},
                    // 15 px from the centre: 3 px beyond the radius, within the margin.
                    NearCharge{"JustOutsideTheRadius", -1000, 315, true},
                    NearCharge{"BeyondTheMargin", -1000, 325, false},
                    NearCharge{"InsideAPositiveCharge", 1000, 305, false}),
    [](const testing::TestParamInfo<NearCharge>& info) { return std::string(info.param.name); });

TEST(GoalDistanceMap, GoesAroundAWallOfNegativeCharges) {
    Scene slalom;
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "slalom") slalom = l.scene;
    }
    const GoalDistanceMap map(slalom);
    // Left of the first wall, which leaves a gap at the bottom only: the way leads down.
    const double straight = std::hypot(940 - 250.0, 375 - 200.0) - 15;
    EXPECT_GT(map.At(250, 200), 1.5 * straight);
    double ux = 0, uy = 0;
    map.Downhill(250, 200, ux, uy);
    EXPECT_GT(uy, 0.5);
    // Between the second and the third wall, whose gap is at the bottom too.
    map.Downhill(675, 300, ux, uy);
    EXPECT_GT(uy, 0.5);
    // In the last stretch the goal is straight ahead.
    map.Downhill(880, 375, ux, uy);
    EXPECT_GT(ux, 0.7);
}

TEST(GoalDistanceMap, DownhillIsStillInTheGoal) {
    const GoalDistanceMap map(EmptyField());
    double ux = 1, uy = 1;
    map.Downhill(500, 375, ux, uy);
    EXPECT_EQ(ux, 0);
    EXPECT_EQ(uy, 0);
    map.Downhill(300, 375, ux, uy);
    EXPECT_EQ(ux, 1);
    EXPECT_EQ(uy, 0);
}

}  // namespace
}  // namespace zeph
