#include "sim/tick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "model/convert.h"
#include "sim/dynamics.h"

namespace zeph {
namespace {

// A run as the start command leaves it: running, timer set, particle on its start point with its
// start velocity, trails reset there, clock at zero. The goal is far outside.
std::unique_ptr<World> RunningWorld(double x, double y, double vx) {
    auto world = MakeWorld();
    world->scene.goal = {-5000, -5000, 0, 1};
    Particle& p = world->scene.particle;
    p.launch.start_x = x;
    p.launch.start_y = y;
    p.launch.start_vx = vx;
    MoveToStart(p);
    p.vx = vx;
    world->trails.Reset({TruncToInt32(x), TruncToInt32(y)});
    world->run.flags.running = true;
    world->run.flags.timer_active = true;
    return world;
}

std::string Describe(const TickOutcome& o) {
    std::ostringstream os;
    os << "{goal " << o.goal_reached << ", crashed " << o.crashed << ", stopped early "
       << o.stopped_early << ", refresh " << o.refresh_due << ", scene redraw "
       << o.scene_redraw_due << ", touched charge " << o.touched_charge << "}";
    return os.str();
}

bool Same(const TickOutcome& a, const TickOutcome& b) {
    return a.goal_reached == b.goal_reached && a.crashed == b.crashed &&
           a.stopped_early == b.stopped_early && a.refresh_due == b.refresh_due &&
           a.scene_redraw_due == b.scene_redraw_due && a.touched_charge == b.touched_charge;
}

// Which ticks of a quiet run are due for the refresh and the scene redraw. The refresh comes when
// the split clock's millis are below 50: tick 100 splits to 5 s 0 ms and gets it, tick 101 to
// 5 s 50 ms does not. The scene redraw only on the refreshes of 0, 16 and 32 s.
struct DueAt {
    int tick;
    bool refresh, scene;
};
constexpr DueAt kDue[] = {{1, true, true},     {2, false, false},  {20, false, false},
                          {21, true, false},   {100, true, false}, {101, false, false},
                          {320, false, false}, {321, true, true},  {322, false, false},
                          {341, true, false},  {641, true, true}};

TEST(AdvanceTick, RefreshAndSceneRedrawFallDueOnTheirTicks) {
    auto world = RunningWorld(500, 375, 0);
    std::size_t next = 0;
    for (int tick = 1; tick <= 641; ++tick) {
        const TickOutcome outcome = AdvanceTick(*world);
        ASSERT_FALSE(outcome.goal_reached || outcome.crashed || outcome.stopped_early);
        if (next < std::size(kDue) && kDue[next].tick == tick) {
            EXPECT_EQ(outcome.refresh_due, kDue[next].refresh) << "tick " << tick;
            EXPECT_EQ(outcome.scene_redraw_due, kDue[next].scene) << "tick " << tick;
            ++next;
        }
        ASSERT_TRUE(outcome.refresh_due || !outcome.scene_redraw_due) << "tick " << tick;
    }
    EXPECT_EQ(next, std::size(kDue));
    EXPECT_TRUE(world->run.flags.timer_active);
    EXPECT_TRUE(world->run.flags.running);
}

// 250 sub-steps of clock and physics, then one trail point on the live position, truncated.
TEST(AdvanceTick, StepsTheFullTickAndPushesOneTrailPoint) {
    auto world = RunningWorld(20.7, 200.3, 23.3);
    world->scene.charges[0] = {300, 260, 2000, 3};
    AdvanceTick(*world);
    AdvanceTick(*world);

    Scene scene = world->scene;
    scene.particle.x = 20.7;
    scene.particle.y = 200.3;
    scene.particle.vx = 23.3;
    scene.particle.vy = 0;
    scene.particle.ax = scene.particle.ay = 0;
    RunFlags flags;
    RunClock clock;
    for (int step = 0; step < 2 * SUBSTEPS_PER_TICK; ++step) {
        AdvanceClock(clock);
        ComputeAcceleration(scene, flags);
        Integrate(scene.particle);
    }
    const Particle& p = world->scene.particle;
    EXPECT_EQ(p.x, scene.particle.x);
    EXPECT_EQ(p.y, scene.particle.y);
    EXPECT_EQ(p.vx, scene.particle.vx);
    EXPECT_EQ(p.ay, scene.particle.ay);
    EXPECT_EQ(world->run.clock.elapsed, clock.elapsed);
    EXPECT_EQ(world->run.clock.millis, 100);
    EXPECT_EQ(world->trails.path_count, 2);
    EXPECT_EQ(world->trails.ring_head, 2);
    const TrailPoint live{static_cast<std::int32_t>(std::trunc(p.x)),
                          static_cast<std::int32_t>(std::trunc(p.y))};
    EXPECT_EQ(world->trails.path[2], live);
    EXPECT_EQ(world->trails.ring[2], live);
}

// How a tick ends: a flag raised in a sub-step stops the sub-steps after that sub-step's
// integration and clears timer_active; the field test after the sub-steps raises crashed without
// stopping them.
struct EndCase {
    const char* name;
    double x, vx;
    double charge_x;  // a negative charge on the path, or none at 0
    double goal_x;    // the goal on the path, or far outside at 0
    int ticks;
    TickOutcome last;
    int substeps;  // run in all, each with its integration
    bool timer_active;
    double y = 300, vy = 0;  // the start point's height and the start velocity's down part
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Equal, or both not a number.
bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

class AdvanceTickEnd : public testing::TestWithParam<EndCase> {};

TEST_P(AdvanceTickEnd, ReportsWhatHappened) {
    const EndCase& c = GetParam();
    auto world = RunningWorld(c.x, c.y, c.vx);
    world->scene.particle.launch.start_vy = c.vy;
    world->scene.particle.vy = c.vy;
    if (c.charge_x != 0) world->scene.charges[7] = {c.charge_x, 300, -1000, 4};
    if (c.goal_x != 0) world->scene.goal = {c.goal_x, 300, 0, 3};
    Scene scene = world->scene;
    TickOutcome outcome;
    for (int tick = 1; tick <= c.ticks; ++tick) {
        outcome = AdvanceTick(*world);
        if (tick < c.ticks) {
            ASSERT_FALSE(outcome.crashed || outcome.goal_reached) << tick;
        }
    }
    EXPECT_TRUE(Same(outcome, c.last)) << Describe(outcome);
    EXPECT_EQ(world->run.flags.timer_active, c.timer_active);
    EXPECT_TRUE(world->run.flags.running);  // ending the run is not the tick's part
    EXPECT_EQ(world->run.flags.crashed, c.last.crashed);
    EXPECT_EQ(world->run.flags.goal_reached, c.last.goal_reached);

    RunFlags flags;
    RunClock clock;
    for (int step = 0; step < c.substeps; ++step) {
        AdvanceClock(clock);
        ComputeAcceleration(scene, flags);
        Integrate(scene.particle);
    }
    EXPECT_EQ(world->run.clock.elapsed, clock.elapsed);
    EXPECT_TRUE(SameNumber(world->scene.particle.x, scene.particle.x)) << world->scene.particle.x;
    EXPECT_TRUE(SameNumber(world->scene.particle.y, scene.particle.y)) << world->scene.particle.y;
    EXPECT_EQ(world->scene.particle.vx, scene.particle.vx);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceTickEnd,
    testing::Values(
        // The goal on the start point: the first sub-step reaches it and still moves 1 px.
        EndCase{"GoalInTheFirstSubStep", 20.5, 5000, 0, 20.5, 1,
                TickOutcome{true, false, true, true, true}, 1, false},
        // Into a negative charge's radius in the first sub-step.
        EndCase{"ChargeInTheFirstSubStep", 500, 10, 501, 0, 1,
                TickOutcome{false, true, true, true, true, true}, 1, false},
        // Out of the field on the second tick, which is no refresh: every sub-step runs and the
        // timer stays set.
        EndCase{"OutOfTheField", 0.7, -10, 0, 0, 2, TickOutcome{false, true, false, false, false},
                2 * SUBSTEPS_PER_TICK, true},
        // Reached on the field's edge, the extra integration leaves the field: both.
        EndCase{"GoalThenOutOfTheField", 999.9, 5000, 0, 999.9, 1,
                TickOutcome{true, true, true, true, true}, 1, false},
        // Over the top and under the bottom edge as over the left one.
        EndCase{"AboveTheField", 500, 0, 0, 0, 2, TickOutcome{false, true, false, false, false},
                2 * SUBSTEPS_PER_TICK, true, 0.7, -10},
        EndCase{"BelowTheField", 500, 0, 0, 0, 2, TickOutcome{false, true, false, false, false},
                2 * SUBSTEPS_PER_TICK, true, 749.3, 10},
        // A position that is not a number is outside, in either coordinate: no sub-step sees
        // anything, the field test after them does.
        EndCase{"XNotANumber", NAN, 0, 0, 0, 1, TickOutcome{false, true, false, true, true},
                SUBSTEPS_PER_TICK, true},
        EndCase{"YNotANumber", 500, 0, 0, 0, 1, TickOutcome{false, true, false, true, true},
                SUBSTEPS_PER_TICK, true, NAN, 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(SplitClockTest, Cases) {
    // millis is trunc(elapsed * 1000 - whole * 1000): 1.025 gives 25 where
    // trunc((elapsed - whole) * 1000) gives 24, and 7.05 gives 50 where that gives 49.
    struct Case {
        double elapsed;
        int whole, millis;
    } cases[] = {{0.0, 0, 0},   {0.0499999, 0, 49},        {1.0, 1, 0},          {16.0498, 16, 49},
                 {2.5, 2, 500}, {0.9996, 0, 999},          {1.025, 1, 25},       {16.049, 16, 49},
                 {7.05, 7, 50}, {5.000000000001703, 5, 0}, {3599.999, 3599, 999}};
    for (const Case& c : cases) {
        RunClock clock;
        clock.elapsed = c.elapsed;
        SplitClock(clock);
        EXPECT_EQ(clock.whole_seconds, c.whole) << c.elapsed;
        EXPECT_EQ(clock.millis, c.millis) << c.elapsed;
    }
}

// The field holds its left and top edges (and -0.0) but not its right and bottom ones; a
// coordinate that is not a number, or infinite, is outside.
TEST(OutsideFieldTest, Cases) {
    const double below_zero = std::nextafter(0.0, -1.0);
    struct Case {
        double x, y;
        bool outside;
    } cases[] = {{0, 0, false},
                 {-0.0, -0.0, false},
                 {std::nextafter(1000.0, 0.0), std::nextafter(750.0, 0.0), false},
                 {1000, 300, true},
                 {500, 750, true},
                 {below_zero, 300, true},
                 {500, below_zero, true},
                 {NAN, 300, true},
                 {500, NAN, true},
                 {INFINITY, 300, true},
                 {500, -INFINITY, true}};
    for (const Case& c : cases) {
        Particle p;
        p.x = c.x;
        p.y = c.y;
        EXPECT_EQ(OutsideField(p), c.outside) << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace zeph
