#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/dynamics.h"

namespace zeph {
namespace {

// Single acceleration computations compared bit for bit with values from an independent model
// of the equations of motion (acceleration_reference.py, which prints these rows). Each case
// is built so that regrouping a product of the force or magnetic terms, dividing by 1000 for
// the factor 0.001, flipping the sign of a term or summing the terms in another order changes
// at least one result bit.
struct ChargeSlot {
    int slot;
    PointCharge charge;
};
struct RegionSlot {
    int slot;
    MagneticRegion region;
};
struct ParticleState {
    double x, y, vx, vy, thrust_x, thrust_y, q, k;
};
struct AccelerationCase {
    const char* name;
    ParticleState particle;
    std::vector<ChargeSlot> charges;
    std::vector<RegionSlot> regions;
    double ax, ay;
    int crashed;
};

void PrintTo(const AccelerationCase& c, std::ostream* os) { *os << c.name; }

std::string Hex(double v) {
    std::ostringstream out;
    out << std::hexfloat << v;
    return out.str();
}

class AccelerationOrder : public testing::TestWithParam<AccelerationCase> {};

TEST_P(AccelerationOrder, MatchesTheReferenceBitForBit) {
    const AccelerationCase& c = GetParam();
    Scene scene;
    scene.goal = {-1000, -1000, 0, 0};
    Particle& p = scene.particle;
    p.x = c.particle.x;
    p.y = c.particle.y;
    p.vx = c.particle.vx;
    p.vy = c.particle.vy;
    p.thrust_x = c.particle.thrust_x;
    p.thrust_y = c.particle.thrust_y;
    p.launch.charge = c.particle.q;
    p.launch.drag = c.particle.k;
    for (const ChargeSlot& s : c.charges)
        scene.charges[static_cast<std::size_t>(s.slot)] = s.charge;
    for (const RegionSlot& s : c.regions)
        scene.regions[static_cast<std::size_t>(s.slot)] = s.region;
    RunFlags flags;

    ComputeAcceleration(scene, flags);

    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.ax), std::bit_cast<std::uint64_t>(c.ax))
        << Hex(p.ax) << " instead of " << Hex(c.ax);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.ay), std::bit_cast<std::uint64_t>(c.ay))
        << Hex(p.ay) << " instead of " << Hex(c.ay);
    EXPECT_EQ(flags.crashed, c.crashed);
    EXPECT_FALSE(flags.goal_reached);
    EXPECT_EQ(p.x, c.particle.x);
    EXPECT_EQ(p.y, c.particle.y);
    EXPECT_EQ(p.vx, c.particle.vx);
    EXPECT_EQ(p.vy, c.particle.vy);
}

// Every listed region contains the particle except slot 8; region slot 1 and charge slot 20 are
// free, with stale fields over the particle. The particle lies inside the radius of charge 2
// (positive, harmless) and of charge 11 (negative: a crash, its pull still counted).
INSTANTIATE_TEST_SUITE_P(
    Cases, AccelerationOrder,
    testing::ValuesIn(std::vector<AccelerationCase>{
        {"OneRegion",
         {342.5349, 311.8109, -165.888, 25.8357, 12.0, 0.0, 1.226, 0.0},
         {},
         {{0, {336.3409, 315.1091, 157.3, 56.8, 0}}},
         0x1.c1203393f41adp+2,
         -0x1.ffdd0d275403ap+4,
         0},
        {"OverlappingRegionsWithDrag",
         {607.2616, 253.8545, 159.2933, -196.0803, 12.0, 0.0, -8.97, 0.2461},
         {},
         {{1, {607.2616, 253.8545, 0.0, 900.0, 0}},
          {3, {613.322, 253.7339, 81.43, 68.6, 0}},
          {7, {617.482, 259.0715, -439.33, 43.1, 0}},
          {8, {907.2616, 53.8545, 999.0, 30.0, 0}},
          {12, {595.5372, 264.2303, -421.15, 57.1, 0}}},
         0x1.4fc16fc7f2918p+10,
         0x1.225a346028866p+10,
         0},
        {"ChargesNearby",
         {655.2693, 555.3231, 6.9804, -182.2032, -12.0, -12.0, 5.6, 0.0},
         {{0, {632.9173, 553.893, 725.93, 3.69}},
          {5, {663.5591, 552.906, 352.13, 2.07}},
          {20, {655.2693, 555.3231, 0.0, 50.0}},
          {59, {638.3876, 536.4973, -2929.71, 1.27}}},
         {},
         -0x1.7375dbf22f53ap+5,
         -0x1.72ed00733f26dp+4,
         0},
        {"ChargesRegionsAndDrag",
         {662.5091, 272.4666, -129.4509, -23.1736, 12.0, -12.0, 8.353, 0.0726},
         {{2, {662.0867, 274.523, 109.34, 3.15}},
          {9, {658.0838, 285.5636, 1453.11, 3.56}},
          {33, {649.0325, 282.9844, 2981.64, 3.66}}},
         {{0, {654.0265, 272.2187, 441.18, 49.3, 0}}, {4, {678.0843, 270.9246, 166.11, 104.9, 0}}},
         0x1.0c29374453771p+8,
         -0x1.eb4a1ed8a02f8p+9,
         0},
        {"InsideANegativeCharge",
         {485.8462, 569.7958, -170.4648, 136.5932, -12.0, -12.0, -6.288, 0.0},
         {{11, {485.7678, 572.3457, -2434.72, 6.0}}, {12, {513.7959, 540.1606, 2952.75, 3.29}}},
         {{6, {470.7914, 568.8245, -278.7, 80.8, 0}}},
         -0x1.56cfbc1111c18p+7,
         -0x1.4dc41b3a2d394p+11,
         1},
    }),
    [](const testing::TestParamInfo<AccelerationCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace zeph
