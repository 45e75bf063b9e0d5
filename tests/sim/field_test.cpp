/*
 * Checks the functions that report the field, potential and turning sense at a point, both against
 * independent formulas and against what the sub-step does to a particle there. Tables of charges
 * or regions become a Scene through MakeScene, and the same point is then given to the query and
 * to ComputeAcceleration. Electric results must match the sub-step bit for bit, while the textbook
 * formula is held to a small tolerance because it rounds differently. The sub-step path is shared
 * state, so the test that switches it puts the earlier one back.
 */
#include "sim/field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "sim/dynamics.h"
#include "sim/substep.h"

namespace zeph {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// A charge together with the slot it goes into, so that a table can leave gaps between occupied
// slots.
struct Charge {
    int slot;
    double x, y, q, radius;
};

Scene MakeScene(const std::vector<Charge>& charges, double q) {
    Scene scene;
    for (const Charge& c : charges) {
        // The slot is used as an index unchecked, so a table entry must name a slot that exists.
        scene.charges[static_cast<std::size_t>(c.slot)] = {c.x, c.y, c.q, c.radius};
    }
    scene.particle.launch.charge = q;
    scene.particle.launch.drag = 0;
    // The goal is kept far from the points under test, and drag is zeroed above, so neither
    // disturbs a comparison.
    scene.goal = {-500, -500, 0, 1};
    return scene;
}

// The electric part of the sub-step's acceleration for the scene's particle at rest at (x, y)
// with no thrust and no drag.
FieldVector SubstepAt(Scene scene, double x, double y) {
    // The scene came in by value, so moving the particle here leaves the caller's scene alone.
    Particle& p = scene.particle;
    p.x = x;
    p.y = y;
    p.vx = 0;
    p.vy = 0;
    p.thrust_x = 0;
    p.thrust_y = 0;
    // The flags are thrown away: touching a charge does not matter when just the acceleration is
    // wanted.
    RunFlags flags;
    ComputeAcceleration(scene, flags);
    return {p.ax, p.ay};
}

// Coulomb's law as written: q * Q / r^2 along the unit vector from the charge to the point.
FieldVector Coulomb(const std::vector<Charge>& charges, double q, double x, double y) {
    FieldVector sum;
    for (const Charge& c : charges) {
        const double r = std::hypot(x - c.x, y - c.y);
        // The sign is kept: like charges give a positive value, which pushes away from the charge,
        // and unlike ones a negative value, which pulls. Dividing the offset by r below supplies
        // the direction. At the centre itself r is 0 and the result is not a number.
        const double magnitude = q * c.q / (r * r);
        sum.ax += magnitude * (x - c.x) / r;
        sum.ay += magnitude * (y - c.y) / r;
    }
    return sum;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal. It also lets two NaNs match when their bits
// agree, where == would not.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct FieldCase {
    const char* name;
    std::vector<Charge> charges;
    double q;  // the particle's charge
    double x, y;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldAtTest : public testing::TestWithParam<FieldCase> {};

// On every sub-step path: FieldAt is the sub-step's electric part bit for bit and points where
// Coulomb's law says, with the magnitude |q Q| / r^2 summed.
TEST_P(FieldAtTest, AgreesWithTheSubstepAndWithCoulomb) {
    const FieldCase& c = GetParam();
    const Scene scene = MakeScene(c.charges, c.q);
    // The path set in the loop outlives this test, so the one in force now is remembered for the
    // end.
    const SubstepPath saved = ActiveSubstepPath();
    for (const SubstepPath path : AvailableSubstepPaths()) {
        SetSubstepPath(path);
        SCOPED_TRACE(SubstepPathName(path));
        const FieldVector field = FieldAt(scene, c.x, c.y);
        const FieldVector substep = SubstepAt(scene, c.x, c.y);
        EXPECT_TRUE(SameBits(field.ax, substep.ax)) << field.ax << " vs " << substep.ax;
        EXPECT_TRUE(SameBits(field.ay, substep.ay)) << field.ay << " vs " << substep.ay;

        const FieldVector expected = Coulomb(c.charges, c.q, c.x, c.y);
        // A zero field has no direction, so the angle check below would mean nothing. The check is
        // for zero of either sign, and the loop goes on to the next path.
        if (c.q == 0) {
            EXPECT_EQ(field.ax, 0.0);
            EXPECT_EQ(field.ay, 0.0);
            continue;
        }
        // The angles are subtracted plainly, so a case whose force points almost straight left
        // could land near +pi on one side and -pi on the other and fail although the vectors
        // agree.
        EXPECT_NEAR(std::atan2(field.ay, field.ax), std::atan2(expected.ay, expected.ax), 1e-12);
        const double magnitude = std::hypot(field.ax, field.ay);
        // The tolerance scales with the magnitude, which makes it a relative error and suits weak
        // and strong fields alike.
        EXPECT_NEAR(magnitude, std::hypot(expected.ax, expected.ay), 1e-12 * magnitude);
    }
    // The checks in the loop are EXPECTs, which carry on after a failure, so this restore is still
    // reached. An ASSERT there would return early and leave the path changed for later tests.
    SetSubstepPath(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldAtTest,
    testing::Values(
        // dx = 40, dy = 30, r = 50: pushed away with 10 * 1000 / 2500 = 4, so (3.2, 2.4).
        FieldCase{"positive", {{0, 60, 70, 1000, 8}}, 10, 100, 100},
        FieldCase{"negative", {{3, 60, 70, -1000, 8}}, 10, 100, 100},
        FieldCase{"opposite_pair", {{0, 200, 300, 500, 8}, {7, 400, 300, -800, 8}}, 10, 300, 380},
        FieldCase{"negative_particle", {{0, 60, 70, 1000, 8}, {1, 700, 20, 300, 8}}, -10, 100, 100},
        FieldCase{"neutral_particle", {{0, 60, 70, 1000, 8}, {1, 700, 20, -300, 8}}, 0, 100, 100},
        FieldCase{"many_slots",
                  {{0, 100, 100, 900, 8},
                   {5, 900, 700, -450, 8},
                   {12, 500, 80, 1300, 8},
                   {59, 480, 90, -1300, 8}},
                  7.5,
                  513.25,
                  401.5}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(FieldAt, WorkedExampleValues) {
    const Scene scene = MakeScene({{0, 60, 70, 1000, 8}}, 10);
    const FieldVector push = FieldAt(scene, 100, 100);
    EXPECT_DOUBLE_EQ(push.ax, 3.2);
    EXPECT_DOUBLE_EQ(push.ay, 2.4);
    // Turning the sign of the charge turns the push of 4 into a pull of 4 along the same line.
    const FieldVector pull = FieldAt(MakeScene({{0, 60, 70, -1000, 8}}, 10), 100, 100);
    EXPECT_DOUBLE_EQ(pull.ax, -3.2);
    EXPECT_DOUBLE_EQ(pull.ay, -2.4);
}

// A point on a charge's centre divides by zero, as the sub-step does there.
TEST(FieldAt, OnACentreIsNotANumberLikeTheSubstep) {
    // The second charge adds a finite force, which cannot bring the sum back from NaN.
    const Scene scene = MakeScene({{0, 60, 70, 1000, 8}, {1, 300, 300, -200, 8}}, 10);
    const FieldVector field = FieldAt(scene, 60, 70);
    const FieldVector substep = SubstepAt(scene, 60, 70);
    EXPECT_TRUE(std::isnan(field.ax));
    EXPECT_TRUE(std::isnan(field.ay));
    EXPECT_TRUE(std::isnan(substep.ax));
    EXPECT_TRUE(std::isnan(substep.ay));
}

// A neutral particle feels nothing; the field on a unit positive charge is Coulomb's law with
// q = 1 and the sub-step's electric part for a particle of charge 1.
TEST(FieldOnUnitCharge, IsTheFieldWhateverTheParticle) {
    const std::vector<Charge> charges = {{0, 60, 70, 1000, 8}, {4, 500, 400, -700, 8}};
    // Neutral, negative and positive particles must all give the same answer, since the function
    // asks about a unit charge and not about the scene's particle.
    for (const double q : {0.0, -10.0, 25.0}) {
        const Scene scene = MakeScene(charges, q);
        const FieldVector field = FieldOnUnitCharge(scene, 230, 170);
        // The reference is a second scene with the same charges and a particle of charge 1,
        // because the sub-step does use the particle's own charge.
        const FieldVector substep = SubstepAt(MakeScene(charges, 1.0), 230, 170);
        EXPECT_TRUE(SameBits(field.ax, substep.ax));
        EXPECT_TRUE(SameBits(field.ay, substep.ay));
        const FieldVector expected = Coulomb(charges, 1.0, 230, 170);
        EXPECT_NEAR(std::atan2(field.ay, field.ax), std::atan2(expected.ay, expected.ax), 1e-12);
        const double magnitude = std::hypot(field.ax, field.ay);
        EXPECT_NEAR(magnitude, std::hypot(expected.ax, expected.ay), 1e-12 * magnitude);
    }
}

struct PotentialCase {
    const char* name;
    std::vector<Charge> charges;
    double x, y;
    double expected;  // NaN: not a number expected
};

void PrintTo(const PotentialCase& c, std::ostream* os) { *os << c.name; }

class PotentialAtTest : public testing::TestWithParam<PotentialCase> {};

TEST_P(PotentialAtTest, IsTheSumOfChargeOverDistance) {
    const PotentialCase& c = GetParam();
    // The potential belongs to the charges alone, so the expected value stays the same whatever
    // the particle carries.
    for (const double q : {10.0, -3.0, 0.0}) {
        const double v = PotentialAt(MakeScene(c.charges, q), c.x, c.y);
        // NaN is unequal to everything, itself included, so it needs its own check. Infinities go
        // through the ordinary comparison below.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(v)) << v;
        } else {
            EXPECT_DOUBLE_EQ(v, c.expected);
        }
    }
}

// On a centre, Q / 0 gives an infinity with the sign of Q, and the finite share of the other
// charge does not change it. Two opposite charges on one centre add +infinity to -infinity, which
// is NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, PotentialAtTest,
    testing::Values(
        PotentialCase{"positive", {{0, 60, 70, 1000, 8}}, 100, 100, 1000.0 / 50},
        PotentialCase{"negative", {{2, 60, 70, -1000, 8}}, 100, 100, -1000.0 / 50},
        // 500 / 100 - 800 / 50.
        PotentialCase{"opposite_pair", {{0, 0, 0, 500, 8}, {1, 60, 30, -800, 8}}, 60, 80, -11.0},
        PotentialCase{
            "on_a_positive_centre", {{0, 60, 70, 1000, 8}, {1, 0, 0, -5, 8}}, 60, 70, INF},
        PotentialCase{
            "on_a_negative_centre", {{0, 60, 70, -1000, 8}, {1, 0, 0, 5, 8}}, 60, 70, -INF},
        PotentialCase{"opposite_charges_sharing_a_centre",
                      {{0, 60, 70, -1000, 8}, {1, 60, 70, 400, 8}},
                      60,
                      70,
                      std::numeric_limits<double>::quiet_NaN()}),
    [](const testing::TestParamInfo<PotentialCase>& info) { return std::string(info.param.name); });

// A free slot adds nothing, even where its stale position would make Q / r equal to 0 / 0.
TEST(PotentialAt, FreeSlotsAreLeftOut) {
    // The real charge sits in slot 1, which leaves slot 0 for the stale entry. Its own share is
    // 1000 / 50 = 20.
    Scene scene = MakeScene({{1, 60, 70, 1000, 8}}, 10);
    scene.charges[0] = {100, 100, 0.0, 0};
    EXPECT_DOUBLE_EQ(PotentialAt(scene, 100, 100), 20.0);
}

struct Region {
    int slot;
    double x, y, strength, radius;
};

struct TurnCase {
    const char* name;
    std::vector<Region> regions;
    double q;
    double x, y;
    // The expected sum of q * B over the regions that contain the point.
    double qb;
    TurnSense sense;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnAtTest : public testing::TestWithParam<TurnCase> {};

// The net q * B and its sense, and the sense is the sub-step's: a particle moving to the right
// there with vx = 5 is pushed down (ay > 0) exactly when the turn is clockwise on the screen.
TEST_P(TurnAtTest, MatchesTheSubstepsPush) {
    const TurnCase& c = GetParam();
    // There are no charges, and thrust is zeroed further down, so the y acceleration below comes
    // from the regions alone.
    Scene scene = MakeScene({}, c.q);
    for (const Region& r : c.regions) {
        scene.regions[static_cast<std::size_t>(r.slot)] = {r.x, r.y, r.strength, r.radius, 0};
    }
    const Turn turn = TurnAt(scene, c.x, c.y);
    EXPECT_EQ(turn.qb, c.qb);
    EXPECT_EQ(turn.sense, c.sense);

    Particle& p = scene.particle;
    p.x = c.x;
    p.y = c.y;
    p.vx = 5;
    p.vy = 0;
    p.thrust_x = 0;
    p.thrust_y = 0;
    RunFlags flags;
    ComputeAcceleration(scene, flags);
    // The two checks work as a pair: for TurnSense::None both right-hand sides are false, so the
    // push must be neither up nor down.
    EXPECT_EQ(p.ay > 0, c.sense == TurnSense::Clockwise) << p.ay;
    EXPECT_EQ(p.ay < 0, c.sense == TurnSense::CounterClockwise) << p.ay;
}

// In the lens cases (350, 300) lies 50 from both centres, inside both radii of 80, giving 10 *
// (100 - 40) = 600. At (250, 300) the second centre is 150 away, so the first region acts alone
// with 10 * 100 = 1000. A point at exactly the radius, 380 - 300 = 80, counts as outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnAtTest,
    testing::Values(
        // vx = 5, q = 10, B = 100: a_y gains ((5 * 100) * 10) * 0.001 = 5, downwards.
        TurnCase{
            "worked_example", {{0, 300, 300, 100, 80}}, 10, 300, 300, 1000, TurnSense::Clockwise},
        TurnCase{"negative_particle",
                 {{0, 300, 300, 100, 80}},
                 -10,
                 310,
                 290,
                 -1000,
                 TurnSense::CounterClockwise},
        TurnCase{"weak_negative_region",
                 {{4, 300, 300, -40, 80}},
                 10,
                 300,
                 300,
                 -400,
                 TurnSense::CounterClockwise},
        TurnCase{"lens_adds_strengths",
                 {{0, 300, 300, 100, 80}, {1, 400, 300, -40, 80}},
                 10,
                 350,
                 300,
                 600,
                 TurnSense::Clockwise},
        TurnCase{"lens_cancels",
                 {{0, 300, 300, 100, 80}, {1, 400, 300, -100, 80}},
                 10,
                 350,
                 300,
                 0,
                 TurnSense::None},
        TurnCase{"outside_the_lens",
                 {{0, 300, 300, 100, 80}, {1, 400, 300, -40, 80}},
                 10,
                 250,
                 300,
                 1000,
                 TurnSense::Clockwise},
        TurnCase{"on_the_boundary", {{0, 300, 300, 100, 80}}, 10, 380, 300, 0, TurnSense::None},
        TurnCase{"neutral_particle", {{0, 300, 300, 100, 80}}, 0, 300, 300, 0, TurnSense::None}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(RegionTurn, IsQTimesStrengthOfTheSlot) {
    Scene scene = MakeScene({}, -10);
    scene.regions[2] = {300, 300, -40, 80, 0};
    // No point is passed: the answer is for the slot itself. Here -10 * -40 = 400, so two
    // negatives turn clockwise, while the free slot 3 gives no turn.
    const Turn turn = RegionTurn(scene, 2);
    EXPECT_EQ(turn.qb, 400);
    EXPECT_EQ(turn.sense, TurnSense::Clockwise);
    EXPECT_EQ(RegionTurn(scene, 3).sense, TurnSense::None);
}

}  // namespace
}  // namespace zeph
