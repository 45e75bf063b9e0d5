// The force on the particle shown on its marker: the field arrows' force plus q v x B of the
// regions holding it.
#include "play/particle_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "sim/dynamics.h"
#include "sim/substep.h"

namespace zeph {
namespace {

// A positive and a negative charge, regions of strengths 100 and -40 overlapping at (500, 400),
// the particle (charge 10, thrust and drag set, which the force leaves out) moving at (120, -80).
Scene TwoRegions() {
    Scene scene;
    scene.charges[0] = {300, 300, 2000, 10};
    scene.charges[2] = {700, 500, -1500, 12};
    scene.regions[1] = {480, 400, 100, 60, 1};
    scene.regions[3] = {540, 400, -40, 50, 2};
    scene.goal = {900, 100, 0, 30};
    Particle& p = scene.particle;
    p.launch.charge = 10;
    p.launch.drag = 0.3;
    p.thrust_x = 12;
    p.thrust_y = -12;
    return scene;
}

constexpr double VX = 120;
constexpr double VY = -80;

struct ForceCase {
    const char* name;
    double x, y;
    std::vector<int> holding;  // the region slots that hold (x, y), in slot order
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceOnTheParticle : public testing::TestWithParam<ForceCase> {};

// On every sub-step path, bit for bit: FieldAt, then each holding region's term as the sub-step
// forms it.
TEST_P(ForceOnTheParticle, IsFieldAtPlusTheHoldingRegionsTerms) {
    const ForceCase& c = GetParam();
    const Scene scene = TwoRegions();
    const SubstepPath before = ActiveSubstepPath();
    for (const SubstepPath path : AvailableSubstepPaths()) {
        ASSERT_TRUE(SetSubstepPath(path));
        FieldVector expected = FieldAt(scene, c.x, c.y);
        const double q = scene.particle.launch.charge;
        for (const int slot : c.holding) {
            const double b = scene.regions[static_cast<std::size_t>(slot)].strength;
            expected.ax = expected.ax - ((VY * b) * q) * MAGNETIC_FACTOR;
            expected.ay = expected.ay + ((VX * b) * q) * MAGNETIC_FACTOR;
        }
        const FieldVector force = ForceOnParticle(scene, c.x, c.y, VX, VY);
        EXPECT_EQ(force.ax, expected.ax) << SubstepPathName(path);
        EXPECT_EQ(force.ay, expected.ay) << SubstepPathName(path);
        if (!c.holding.empty()) {
            EXPECT_NE(force.ax, FieldAt(scene, c.x, c.y).ax) << "the region's term shows";
        }
    }
    SetSubstepPath(before);
}

INSTANTIATE_TEST_SUITE_P(Points, ForceOnTheParticle,
                         testing::Values(ForceCase{"NoRegion", 200, 600, {}},
                                         ForceCase{"OneRegion", 440, 400, {1}},
                                         ForceCase{"TwoRegions", 510, 400, {1, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForceOnTheParticle, IsNoneForANeutralParticle) {
    Scene scene = TwoRegions();
    scene.particle.launch.charge = 0;
    const FieldVector force = ForceOnParticle(scene, 510, 400, VX, VY);
    EXPECT_EQ(force.ax, 0.0);
    EXPECT_EQ(force.ay, 0.0);
}

}  // namespace
}  // namespace zeph
