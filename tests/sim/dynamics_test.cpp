/*
 * Checks one physics sub-step against hand-worked numbers: the forces on the particle, the crash
 * and goal flags, and the move that follows. A test puts objects into an otherwise empty scene and
 * calls ComputeAcceleration, which leaves the acceleration in the particle and raises flags. Where
 * motion matters it then calls Integrate, which needs that acceleration to be in place already.
 * Many layouts use a 30-40-50 triangle, so distances come out whole and results can be compared
 * exactly.
 */
#include "sim/dynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace zeph {
namespace {

// An empty level with the particle at rest at (100, 100), q = 10, no thrust, no drag and the
// goal far away (radius 0 at (-1000, -1000)).
struct DynamicsFixture : testing::Test {
    Scene scene;
    RunFlags flags;
    void SetUp() override {
        scene.particle.x = 100;
        scene.particle.y = 100;
        scene.goal = {-1000, -1000, 0, 0};
    }
    Particle& p() { return scene.particle; }
};

TEST_F(DynamicsFixture, RepulsionWorkedExample) {
    // The offset from the charge is (40, 30), so r = 50 and the push is 10 * 1000 / 2500 = 4,
    // split by 40/50 and 30/50 into (3.2, 2.4).
    scene.charges[0] = {60, 70, 1000, 40};
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ax, 3.2);
    EXPECT_EQ(p().ay, 2.4);
    EXPECT_FALSE(flags.crashed);  // inside the radius but positive: harmless
    Integrate(p());
    EXPECT_EQ(p().vx, 3.2 * 0.0002);
    EXPECT_EQ(p().vy, 2.4 * 0.0002);
    // The particle started at rest, so a position step taken with the old velocity would leave x
    // at exactly 100.
    EXPECT_EQ(p().x, 100 + (3.2 * 0.0002) * 0.0002);
    EXPECT_EQ(p().y, 100 + (2.4 * 0.0002) * 0.0002);
}

TEST_F(DynamicsFixture, AttractionWorkedExampleAndCrash) {
    // The radius exceeds the distance of 50 by a hair, enough for the strict crash test of a
    // negative charge.
    scene.charges[0] = {60, 70, -1000, 50.000001};
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ax, -3.2);
    EXPECT_EQ(p().ay, -2.4);
    EXPECT_TRUE(flags.crashed);
}

TEST_F(DynamicsFixture, MagneticWorkedExample) {
    p().vx = 5;
    p().vy = 0;
    // The region is centred on the particle. Moving along x gives a push along y alone: ((5 * 100)
    // * 10) * 0.001 = 5.
    scene.regions[0] = {100, 100, 100, 30, 0};
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ax, 0);
    EXPECT_EQ(p().ay, 5);
}

struct BoundaryCase {
    const char* name;
    double charge;      // the charge's Q, at (60, 70), distance 50 from the particle
    double radius;      // its radius
    double goal_radius; // goal centred on (130, 140), distance 50
    int crashed;
    int goal;
};
void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name << ": charge " << test::Shortest(c.charge) << " of radius "
        << test::Shortest(c.radius) << ", goal radius " << test::Shortest(c.goal_radius) << ": "
        << (c.crashed ? "crash" : "no crash") << ", " << (c.goal ? "goal" : "no goal");
}

class BoundaryTest : public DynamicsFixture, public testing::WithParamInterface<BoundaryCase> {};

TEST_P(BoundaryTest, StrictCrashInclusiveGoal) {
    const BoundaryCase& c = GetParam();
    // Slot 7 rather than slot 0 shows that charges further along the array are examined too.
    scene.charges[7] = {60, 70, c.charge, c.radius};
    scene.goal = {130, 140, 0, c.goal_radius};
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(flags.crashed, c.crashed) << c.name;
    EXPECT_EQ(flags.goal_reached, c.goal) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundaryTest,
    testing::Values(BoundaryCase{"on the negative rim", -1000, 50, 0, 0, 0},
                    BoundaryCase{"just inside the negative rim", -1000, 50.0000001, 0, 1, 0},
                    BoundaryCase{"inside a positive charge", 1000, 80, 0, 0, 0},
                    BoundaryCase{"on the goal circle", 1000, 1, 50, 0, 1},
                    BoundaryCase{"just outside the goal", 1000, 1, 49.9999999, 0, 0},
                    BoundaryCase{"both in one sub-step", -1000, 60, 50, 1, 1}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so the spaces and hyphens of the
        // readable case names are replaced.
        std::string n = info.param.name;
        for (char& ch : n) if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

TEST_F(DynamicsFixture, RadiusZeroGoalOnlyOnExactHit) {
    scene.goal = {100, 100, 0, 0};
    ComputeAcceleration(scene, flags);
    EXPECT_TRUE(flags.goal_reached);
    // Clears the flag raised by the first call, so that the last check can speak for the second
    // call alone.
    flags = {};
    scene.goal = {100.000001, 100, 0, 0};
    ComputeAcceleration(scene, flags);
    EXPECT_FALSE(flags.goal_reached);
}

TEST_F(DynamicsFixture, RegionBoundaryFeelsNothing) {
    p().vx = 5;
    scene.regions[2] = {130, 140, 100, 50, 0};  // distance exactly 50
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ay, 0);
    scene.regions[2].radius = 50.0000001;
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ay, 5);
}

TEST_F(DynamicsFixture, FreeSlotsIgnoredWhateverTheirStaleFields) {
    // A charge or strength of 0 marks a slot as free. If such a charge were still evaluated here,
    // its zero distance would turn the acceleration into NaN instead of leaving the bare thrust.
    for (auto& c : scene.charges) c = {100, 100, 0.0, 500};  // on the particle, huge radius
    for (auto& r : scene.regions) r = {100, 100, 0.0, 500, 0xFF};
    p().vx = 7;
    p().vy = -3;
    p().thrust_x = 1.5;
    p().thrust_y = -2.5;
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ax, 1.5);
    EXPECT_EQ(p().ay, -2.5);
    EXPECT_FALSE(flags.crashed);
}

TEST_F(DynamicsFixture, NeutralParticleFeelsOnlyThrustAndDragButStillCrashes) {
    p().launch.charge = 0;
    p().vx = 10;
    p().vy = 20;
    p().thrust_x = 3;
    p().launch.drag = 0.5;
    // The crash depends on the sign of the scene's charge, not on the particle's: the distance of
    // 10 is inside the radius of 20, although no electric force acts.
    scene.charges[0] = {100, 90, -1000, 20};
    scene.regions[0] = {100, 100, 5000, 100, 0};
    ComputeAcceleration(scene, flags);
    EXPECT_EQ(p().ax, 3 - 0.5 * 10);
    EXPECT_EQ(p().ay, 0 - 0.5 * 20);
    EXPECT_TRUE(flags.crashed);
}

TEST_F(DynamicsFixture, DragUsesVelocityBeforeTheStep) {
    p().vx = 4;
    p().vy = -8;
    p().launch.drag = 0.25;
    ComputeAcceleration(scene, flags);
    // Drag opposes the motion: -0.25 * 4 = -1 and -0.25 * -8 = 2.
    EXPECT_EQ(p().ax, -1);
    EXPECT_EQ(p().ay, 2);
    Integrate(p());
    EXPECT_EQ(p().vx, 4 + -1 * 0.0002);
    EXPECT_EQ(p().x, 100 + (4 + -1 * 0.0002) * 0.0002);  // position uses the new velocity
}

TEST_F(DynamicsFixture, ParticleOnChargeCentreGivesNaNNotATrap) {
    scene.charges[0] = {100, 100, 1000, 0};
    ComputeAcceleration(scene, flags);
    EXPECT_TRUE(std::isnan(p().ax));
    EXPECT_TRUE(std::isnan(p().ay));
    EXPECT_FALSE(flags.crashed);  // positive charge: the field test of the tick catches it
    Integrate(p());
    EXPECT_TRUE(std::isnan(p().x));

    flags = {};
    // Integrate has spread NaN into the position, and a distance from NaN compares false with a
    // radius, so the crash check below needs real coordinates again. The velocity may stay NaN
    // because the crash test looks at position.
    p().x = 100;
    p().y = 100;
    scene.charges[0] = {100, 100, -1000, 3};
    ComputeAcceleration(scene, flags);
    EXPECT_TRUE(flags.crashed);
}

TEST(ClockTest, AdvancesByDt) {
    RunClock clock;
    AdvanceClock(clock);
    EXPECT_EQ(clock.elapsed, 0.0002);
    AdvanceClock(clock);
    EXPECT_EQ(clock.elapsed, 0.0002 + 0.0002);
}

}  // namespace
}  // namespace zeph
