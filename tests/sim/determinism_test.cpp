#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "sim/dynamics.h"
#include "sim/thrust.h"
#include "tests/sim/substep_paths.h"

namespace zeph {
namespace {

// A fixed level and key script advanced for 10,000 sub-steps; the final state is compared bit
// for bit with values recorded from a checked run, on every sub-step path. Any change of
// operation order, contraction into fused multiply-add or a different constant shows here.
struct Final {
    std::uint64_t x, y, vx, vy, ax, ay;
};

Final RunScript() {
    Scene scene;
    Particle& p = scene.particle;
    p.launch.start_x = p.x = 150;
    p.launch.start_y = p.y = 300;
    p.vx = 20;
    p.vy = -5;
    p.launch.charge = 10;
    p.launch.drag = 0.03;
    p.launch.thrust_ax = 12;
    p.launch.thrust_ay = 9;
    scene.charges[0] = {400, 250, 1000, std::sqrt(7.0)};
    scene.charges[5] = {300, 420, -800, 2};
    scene.charges[11] = {650, 300, 2500, 3};
    scene.charges[20] = {999, 999, 0, 40};  // free, stale
    scene.regions[0] = {350, 320, 150, 120, 0};
    scene.regions[3] = {420, 300, -300, 60, 0};
    scene.goal = {950, 50, 0, 5};

    Arrows keys;
    RunFlags flags;
    RunClock clock;
    struct KeyEvent {
        int at;
        std::uint32_t key;
        bool down;
    };
    const KeyEvent script[] = {{0, VK_RIGHT, true},     {1500, VK_UP, true},
                               {3000, VK_RIGHT, false}, {4200, VK_LEFT, true},
                               {5000, VK_UP, false},    {6500, VK_DOWN, true},
                               {8000, VK_LEFT, false},  {9000, VK_DOWN, false}};
    std::size_t next = 0;
    for (int step = 0; step < 10000; ++step) {
        while (next < std::size(script) && script[next].at == step) {
            if (script[next].down)
                OnKeyDown(keys, p, script[next].key);
            else
                OnKeyUp(keys, p, script[next].key);
            ++next;
        }
        AdvanceClock(clock);
        ComputeAcceleration(scene, flags);
        Integrate(p);
    }
    EXPECT_FALSE(flags.crashed);
    EXPECT_FALSE(flags.goal_reached);
    return {std::bit_cast<std::uint64_t>(p.x),  std::bit_cast<std::uint64_t>(p.y),
            std::bit_cast<std::uint64_t>(p.vx), std::bit_cast<std::uint64_t>(p.vy),
            std::bit_cast<std::uint64_t>(p.ax), std::bit_cast<std::uint64_t>(p.ay)};
}

class DeterminismTest : public test::OnEverySubstepPath {};

TEST_P(DeterminismTest, TenThousandSubStepsBitForBit) {
    const Final f = RunScript();
    EXPECT_EQ(f.x, std::bit_cast<std::uint64_t>(0x1.8233e2a444bcp+7));
    EXPECT_EQ(f.y, std::bit_cast<std::uint64_t>(0x1.1d8eba9bb92c4p+8));
    EXPECT_EQ(f.vx, std::bit_cast<std::uint64_t>(0x1.11983f88e89bcp+4));
    EXPECT_EQ(f.vy, std::bit_cast<std::uint64_t>(-0x1.620234b52fb07p+2));
    EXPECT_EQ(f.ax, std::bit_cast<std::uint64_t>(-0x1.5ff5b8c8a8df2p-1));
    EXPECT_EQ(f.ay, std::bit_cast<std::uint64_t>(0x1.a6bf5d853ab81p-2));
}

INSTANTIATE_TEST_SUITE_P(Paths, DeterminismTest, test::EVERY_SUBSTEP_PATH,
                         test::SubstepPathTestName);

}  // namespace
}  // namespace zeph
