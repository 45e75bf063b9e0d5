// The track of a recorded run: where the particle was after each tick, as the window saw it.
#include "play/ghost.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/world.h"
#include "sim/playback.h"
#include "sim/run_recorder.h"
#include "sim/tick.h"

namespace zeph {
namespace {

enum class End { Goal, Crash, None };

struct TrackCase {
    const char* name;
    End end;
    double start_x;
    double start_vx;
    bool goal_in_reach;
    std::vector<KeyEvent> events;
    long long max_ticks;
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

Scene SceneOf(const TrackCase& c) {
    Scene s;
    s.particle.launch.start_x = c.start_x;
    s.particle.launch.start_y = 375;
    s.particle.launch.start_vx = c.start_vx;
    s.goal = c.goal_in_reach ? GoalZone{300, 375, 0, 20} : GoalZone{-5000, -5000, 0, 1};
    return s;
}

class TrackOfRunTest : public testing::TestWithParam<TrackCase> {};

// The window's run: F5's start, then before each tick the key events of that tick, then the
// tick with its trail points, until a tick ends the run.
TEST_P(TrackOfRunTest, HoldsTheStartAndThePositionTheWindowsTickGivesAtEveryTick) {
    const TrackCase& c = GetParam();
    const Scene scene = SceneOf(c);
    const Track track = TrackOfRun(scene, c.events, c.max_ticks);
    const PlayedRun played = PlayFromStart(scene, c.events, c.max_ticks);
    EXPECT_EQ(played.last.goal_reached, c.end == End::Goal);
    EXPECT_EQ(played.last.crashed, c.end == End::Crash);
    ASSERT_EQ(track.points.size(), static_cast<std::size_t>(played.ticks) + 1);
    EXPECT_EQ(track.points.back().x, played.particle.x);
    EXPECT_EQ(track.points.back().y, played.particle.y);

    auto world = MakeWorld();
    world->scene = scene;
    StartRun(world->scene, world->run);
    EXPECT_EQ(track.At(0).x, c.start_x);
    EXPECT_EQ(track.At(0).y, 375);
    const RunReplayer replayer(c.events);
    long long tick = 0;
    bool ended = false;
    while (!ended && tick < c.max_ticks) {
        ++tick;
        replayer.ApplyBeforeTick(tick, world->run.held, world->scene.particle);
        ended = AdvanceTick(*world).ended();
        EXPECT_EQ(track.At(tick).x, world->scene.particle.x) << "tick " << tick;
        EXPECT_EQ(track.At(tick).y, world->scene.particle.y) << "tick " << tick;
    }
    EXPECT_EQ(tick, played.ticks);
    if (c.max_ticks > 0) {
        EXPECT_GT(tick, 3);  // a path of some length
    }
    // Before the start and after the end the ghost waits at either end of its path.
    EXPECT_EQ(track.At(-1).x, c.start_x);
    EXPECT_EQ(track.At(tick + 7).x, world->scene.particle.x);
    EXPECT_EQ(track.At(tick + 7).y, world->scene.particle.y);
}

// The arrows bend the path in both axes; the clear ends at the goal, the crash beyond the field's
// right edge, the coast at max_ticks.
INSTANTIATE_TEST_SUITE_P(
    Runs, TrackOfRunTest,
    testing::Values(
        TrackCase{"Clear",
                  End::Goal,
                  100,
                  200,
                  true,
                  {{2, Arrow::Up, true},
                   {6, Arrow::Up, false},
                   {6, Arrow::Down, true},
                   {6, Arrow::Right, true},
                   {11, Arrow::Right, false}},
                  1000},
        TrackCase{"Crash", End::Crash, 900, 300, false, {{1, Arrow::Down, true}}, 1000},
        TrackCase{"NoEndWithinMaxTicks", End::None, 100, 200, false, {{3, Arrow::Up, true}}, 12},
        TrackCase{"NoTick", End::None, 100, 200, true, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackAt, OfAnEmptyTrackIsTheOrigin) {
    const Track track;
    EXPECT_TRUE(track.empty());
    EXPECT_EQ(track.At(3).x, 0);
    EXPECT_EQ(track.At(3).y, 0);
}

// Each tick reads its own point; a tick before the start reads the first, and every tick from
// one past the last point on reads the last.
TEST(TrackAt, HoldsTheEndsBeforeTheStartAndFromOnePastTheLastPoint) {
    const Track track{{{1, 2}, {3, 4}, {5, 6}}};
    const struct {
        long long tick;
        TrackPoint at;
    } cases[] = {{-1, {1, 2}}, {0, {1, 2}}, {1, {3, 4}}, {2, {5, 6}}, {3, {5, 6}}, {1000, {5, 6}}};
    for (const auto& c : cases) {
        const TrackPoint p = track.At(c.tick);
        EXPECT_EQ(p.x, c.at.x) << "tick " << c.tick;
        EXPECT_EQ(p.y, c.at.y) << "tick " << c.tick;
    }
}

}  // namespace
}  // namespace zeph
