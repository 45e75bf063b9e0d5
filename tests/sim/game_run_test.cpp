/*
 * Drives whole runs through start, timer ticks and stop, and checks what they leave in the World,
 * draw and tell the player. The real window is replaced by a surface that records drawing calls
 * and a host that counts timer calls and collects messages. A test prepares the World first, since
 * Start copies the start values into the live particle, and then ticks by hand. Ticks advance the
 * physics by many sub-steps, but no real time passes. The closing tests check splitting the clock
 * and wording the clear message on their own.
 */
#include "sim/game_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/dynamics.h"
#include "sim/thrust.h"

namespace zeph {
namespace {

// Records what the run draws: texts with their positions, full-field clears, disc and segment
// counts.
class RecordingSurface final : public Surface {
public:
    struct TextCall {
        int x, y;
        std::string text;
    };
    std::vector<TextCall> texts;
    int field_clears = 0;
    int ellipses = 0;
    int pixels = 0;

    void FilledEllipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color,
                       Color) override {
        ++ellipses;
    }
    void FilledRectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color,
                         Color) override {
        // Just a rectangle covering the whole 1000 by 750 field counts as a clear. Smaller ones,
        // such as those behind status texts, are ignored.
        if (l == 0 && t == 0 && r == 1000 && b == 750) ++field_clears;
    }
    void SetPixel(std::int32_t, std::int32_t, Color) override { ++pixels; }
    void Line(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color) override {}
    void Text(std::int32_t x, std::int32_t y, std::string_view utf8) override {
        // The text is copied because the view may point to storage that is gone once the call
        // returns.
        texts.push_back({x, y, std::string(utf8)});
    }
    void SetTransparentText() override {}
    void ResetTextMode() override {}

    // Assigning a fresh object drops all recorded calls at once, so a test can look at the next
    // tick alone.
    void Forget() { *this = RecordingSurface{}; }
};

class ScriptedHost final : public RunHost {
public:
    int timers_set = 0;
    int timers_killed = 0;
    std::vector<std::string> messages;
    std::vector<MessageIcon> icons;
    World* world = nullptr;
    // The running flag as it stood while each message was showing, which could not be recovered
    // after the tick has ended.
    std::vector<int> running_during_message;

    void SetRunTimer() override { ++timers_set; }
    void KillRunTimer() override { ++timers_killed; }
    void ShowMessage(const std::string& text, MessageIcon icon) override {
        messages.push_back(text);
        icons.push_back(icon);
        // Not owned. Without a world the messages are still recorded, but not the flag.
        if (world) running_during_message.push_back(world->flags.running);
    }
};

// An empty level: no charges, no regions, a small goal far outside, particle at rest.
struct GameRunFixture : testing::Test {
    std::unique_ptr<World> world = MakeWorld();
    RecordingSurface surface;
    ScriptedHost host;
    void SetUp() override {
        // With the goal out of reach and no charges, a run ends only if a test arranges it.
        world->scene.goal = {-5000, -5000, 0, 1};
        host.world = world.get();
    }
    Particle& p() { return world->scene.particle; }
    void Start() { OnGameStart(*world, surface, host); }
    void Tick() { OnTimer(*world, surface, host); }
};

TEST_F(GameRunFixture, StartSetsUpTheRunAndDrawsOnlyTheScene) {
    p().start_x = 300;
    p().start_y = 400;
    p().start_vx = 7;
    p().start_vy = -2;
    // From here on, leftovers of an earlier run are planted, so that the checks after Start can
    // tell what it resets from what it leaves.
    p().x = 1;
    p().ax = 5;
    world->flags.crashed = 1;
    world->flags.goal_reached = 1;
    world->clock.elapsed = 9;
    world->clock.whole_seconds = 9;
    world->scene.charges[0] = {500, 500, 1000, 3};
    Start();
    EXPECT_EQ(host.timers_set, 1);
    EXPECT_EQ(world->flags.timer_active, 1);
    EXPECT_EQ(world->flags.running, 1);
    EXPECT_EQ(world->flags.crashed, 0);
    EXPECT_EQ(world->flags.goal_reached, 0);
    EXPECT_EQ(p().x, 300);
    EXPECT_EQ(p().y, 400);
    EXPECT_EQ(p().vx, 7);
    EXPECT_EQ(p().vy, -2);
    EXPECT_EQ(p().ax, 0);
    EXPECT_EQ(world->clock.elapsed, 0.0);
    EXPECT_EQ(world->clock.millis, 0);
    EXPECT_EQ(world->clock.whole_seconds, 9);  // until the first tick
    EXPECT_EQ(world->trails.path[0], (TrailPoint{300, 400}));
    EXPECT_EQ(surface.field_clears, 1);
    EXPECT_EQ(surface.ellipses, 2);  // the charge and the goal; no start marker
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(surface.pixels, 0);
}

TEST_F(GameRunFixture, FirstTickRefreshesWithMillis49) {
    Start();
    // Forgets what Start drew, so that the counts below belong to the tick.
    surface.Forget();
    Tick();
    EXPECT_EQ(world->clock.whole_seconds, 0);
    // A tick covers 0.05 s, but adding up DT in floating point ends just below it, and the split
    // cuts off instead of rounding, hence 49 and not 50.
    EXPECT_EQ(world->clock.millis, 49);
    // An ASSERT, because the lines below index into the texts.
    ASSERT_EQ(surface.texts.size(), 4u);
    EXPECT_EQ(surface.texts[0].text, "       0");
    EXPECT_EQ(surface.texts[1].x, 60);
    EXPECT_EQ(surface.texts[1].text, "(20.,200.)");
    EXPECT_EQ(surface.texts[2].x, 240);
    EXPECT_EQ(surface.texts[3].x, 420);
    EXPECT_EQ(surface.ellipses, 1);  // DrawScene ran: the goal's box
    EXPECT_EQ(world->trails.ring_head, 1);
    EXPECT_EQ(world->trails.path_count, 1);
    EXPECT_TRUE(host.messages.empty());

    // The next ticks until the next whole second draw only the particle's pixel.
    surface.Forget();
    Tick();
    // Two ticks end near 0.1 s. The exact millisecond depends on rounding, so the check asks just
    // that the clock has left the first 50 milliseconds of the second.
    EXPECT_GE(world->clock.millis, 50);
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(surface.ellipses, 0);
    EXPECT_EQ(surface.pixels, 1);
}

TEST_F(GameRunFixture, RefreshOncePerSecondAndSceneEverySixteenSeconds) {
    Start();
    int status_lines = 0;
    int scene_draws = 0;
    // Twenty ticks make a second, so this covers 17 seconds. The summed time stays just short of
    // 17, which is why the last whole second is 16.
    for (int tick = 0; tick < 20 * 17; ++tick) {
        surface.Forget();
        Tick();
        if (!surface.texts.empty()) ++status_lines;
        // The level has no charges, so an ellipse can only be the goal, and that means the scene
        // was redrawn.
        if (surface.ellipses > 0) ++scene_draws;
    }
    EXPECT_EQ(world->clock.whole_seconds, 16);
    EXPECT_EQ(status_lines, 17);  // seconds 0 to 16
    EXPECT_EQ(scene_draws, 2);    // seconds 0 and 16
}

TEST_F(GameRunFixture, StartInsideGoalEndsInFirstSubStep) {
    // The default start point is (20, 200), so the particle is in the goal before it moves.
    world->scene.goal = {20, 200, 0, 3};
    Start();
    Tick();
    // The tick breaks off after the sub-step that found the goal, so one DT has passed and not a
    // whole tick.
    EXPECT_EQ(world->clock.elapsed, 0.0002);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Clear! おめでとう  ﾀｲﾑ : 2.e-004秒");
    EXPECT_EQ(host.icons[0], MessageIcon::Information);
    // The message appears while the run still counts as running. The flag drops afterwards.
    EXPECT_EQ(host.running_during_message[0], 1);
    EXPECT_EQ(world->flags.running, 0);
    EXPECT_EQ(world->flags.timer_active, 0);
    EXPECT_GE(host.timers_killed, 1);
}

TEST_F(GameRunFixture, DetectingSubStepStillIntegrates) {
    world->scene.goal = {20, 200, 0, 3};
    p().start_vx = 50;
    Start();
    // Capture the state before the outcome's repaint moves the particle back to the start.
    struct Peek final : RunHost {
        World* w;
        double x = 0;
        explicit Peek(World* world) : w(world) {}
        void SetRunTimer() override {}
        void KillRunTimer() override {}
        void ShowMessage(const std::string&, MessageIcon) override { x = w->scene.particle.x; }
    } peek(world.get());
    OnTimer(*world, surface, peek);
    // With no force the particle moves 50 * 0.0002 = 0.01, so x is 20.01 when the message shows. A
    // tick that stopped before integrating would leave it at 20.
    EXPECT_EQ(peek.x, 20 + (50 + 0 * DT) * DT);
}

struct EdgeCase {
    const char* name;
    double x, y;
    bool crashes;
};

class FieldTestCase : public GameRunFixture, public testing::WithParamInterface<EdgeCase> {};

// The particle is at rest and nothing acts on it, so it ends the tick where it started and the
// start point itself is what gets tested. The field takes in 0 but not 1000 or 750.
TEST_P(FieldTestCase, BoundsAfterTheTick) {
    p().start_x = GetParam().x;
    p().start_y = GetParam().y;
    Start();
    Tick();
    EXPECT_EQ(host.messages.size(), GetParam().crashes ? 1u : 0u) << GetParam().name;
    if (GetParam().crashes) {
        EXPECT_EQ(host.messages[0], "Game Over");
        EXPECT_EQ(host.icons[0], MessageIcon::Warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldTestCase,
                         testing::Values(EdgeCase{"x1000", 1000.0, 300, true},
                                         EdgeCase{"y750", 300, 750.0, true},
                                         EdgeCase{"x0", 0.0, 300, false},
                                         EdgeCase{"y0", 300, 0.0, false},
                                         EdgeCase{"justInside", 999.999, 749.999, false},
                                         EdgeCase{"negative", -0.001, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRunFixture, CrossingAndReturningWithinATickDoesNotCrash) {
    // A tight magnetic orbit of one tick's period reaching past x = 1000 and back.
    const double omega = 6.283185307179586 / 0.05;
    // The angular rate of the orbit is q * B * MAGNETIC_FACTOR, with q = 10. Solving for B makes
    // one full turn last exactly 0.05 s.
    const double B = omega / (10 * MAGNETIC_FACTOR);
    world->scene.regions[0] = {990, 320, B, 200, 0};
    p().start_x = 990;
    p().start_y = 300;
    // The orbit's radius is speed / omega = 20. The first push is downwards, so the circle is
    // centred on (990, 320), reaches x of about 1010 and stays well inside the region's radius of
    // 200.
    p().start_vx = 20 * omega;
    Start();

    // The fixture really leaves the field within the tick.
    Particle probe = p();
    // The trial run works on copies, so the world still stands at its start when the real tick
    // comes.
    Scene scene = world->scene;
    RunFlags flags;
    double max_x = 0;
    for (int i = 0; i < SUBSTEPS_PER_TICK; ++i) {
        scene.particle = probe;
        ComputeAcceleration(scene, flags);
        probe = scene.particle;
        Integrate(probe);
        max_x = std::max(max_x, probe.x);
    }
    // If a changed constant kept the orbit inside the field, the test would pass without proving
    // anything. These two lines stop that.
    ASSERT_GT(max_x, 1000);
    ASSERT_LT(probe.x, 1000);

    Tick();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(world->flags.running, 1);
}

TEST_F(GameRunFixture, GoalAndCrashInOneTickShowBothClearFirst) {
    world->scene.goal = {20, 200, 0, 5};
    // The charge is 2 away with a radius of 5, and the goal is centred on the start point, so both
    // are found in the same first sub-step.
    world->scene.charges[4] = {22, 200, -1000, 5};
    Start();
    Tick();
    ASSERT_EQ(host.messages.size(), 2u);
    // A search limited to position 0 is a test for a prefix. The time that follows is not of
    // interest here.
    EXPECT_EQ(host.messages[0].rfind("Clear! ", 0), 0u);
    EXPECT_EQ(host.messages[1], "Game Over");
    EXPECT_EQ(world->flags.running, 0);
}

TEST_F(GameRunFixture, NaNPositionEndsWithGameOver) {
    // A positive charge does not crash the particle by touch, so the end has to come from the
    // field test. NaN compares false with any bound, so that test must treat a position not shown
    // to be inside as outside.
    world->scene.charges[0] = {20, 200, 1000, 0};  // on the start point: divides by zero
    Start();
    Tick();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Game Over");
}

TEST_F(GameRunFixture, RestartDuringARunKeepsOneTimer) {
    Start();
    Tick();
    Tick();
    Start();
    // The timer from the first start is still active and is reused. The clock and the trail do
    // begin again.
    EXPECT_EQ(host.timers_set, 1);
    EXPECT_EQ(world->flags.timer_active, 1);
    EXPECT_EQ(world->clock.elapsed, 0.0);
    EXPECT_EQ(world->trails.path_count, 0);
}

TEST_F(GameRunFixture, StopWithoutARunOnlyRepaints) {
    p().x = 55;
    // No run is active, so there is no outcome to announce, but the field is still cleared and
    // redrawn.
    OnGameStop(*world, surface, host);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.timers_set, 0);
    EXPECT_EQ(world->flags.running, 0);
    EXPECT_EQ(world->flags.timer_active, 0);
    EXPECT_EQ(surface.field_clears, 1);
    EXPECT_EQ(p().x, 20);  // the repaint put the particle back on its start point
}

TEST_F(GameRunFixture, StopDuringARunLeavesFlagsAlone) {
    Start();
    Tick();
    world->flags.crashed = 1;  // as if raised; stop neither clears nor reports it
    OnGameStop(*world, surface, host);
    EXPECT_EQ(world->flags.running, 0);
    EXPECT_EQ(world->flags.timer_active, 0);
    EXPECT_EQ(world->flags.crashed, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GameRunFixture, KeysHeldAtStartGiveZeroThrust) {
    OnKeyDown(world->keys, p(), VK_RIGHT);
    ASSERT_EQ(p().thrust_x, 12);
    Start();
    EXPECT_EQ(p().thrust_x, 0);
    // The key state is cleared along with the thrust, which lets the next key-down event count as
    // a new press.
    EXPECT_EQ(world->keys.right, 0);
    OnKeyDown(world->keys, p(), VK_RIGHT);  // the next auto-repeat brings it back
    EXPECT_EQ(p().thrust_x, 12);
}

TEST(SplitClockTest, Cases) {
    struct Case {
        double elapsed;
        int whole, millis;
    } cases[] = {{0.0, 0, 0}, {0.0499999, 0, 49}, {1.0, 1, 0}, {16.0498, 16, 49}, {2.5, 2, 500}};
    // The fraction is cut off, not rounded: 0.0499999 s is 49.9999 ms and gives 49. The whole
    // seconds come off first, so 16.0498 also gives 49.
    for (const Case& c : cases) {
        RunClock clock;
        clock.elapsed = c.elapsed;
        SplitClock(clock);
        EXPECT_EQ(clock.whole_seconds, c.whole) << c.elapsed;
        EXPECT_EQ(clock.millis, c.millis) << c.elapsed;
    }
}

TEST(ClearMessageTest, TimeTexts) {
    // Whole numbers keep a bare decimal point, and small ones get a three-digit exponent.
    EXPECT_EQ(ClearMessageText(7), "Clear! おめでとう  ﾀｲﾑ : 7.秒");
    EXPECT_EQ(ClearMessageText(0.05), "Clear! おめでとう  ﾀｲﾑ : 5.e-002秒");
    double five = 0;
    for (int i = 0; i < 25000; ++i) five += DT;
    // Shows that the sum of 25000 steps really misses 5, so the next line proves that the text
    // rounds the error away.
    EXPECT_NE(five, 5.0);
    EXPECT_EQ(ClearMessageText(five), "Clear! おめでとう  ﾀｲﾑ : 5.秒");
}

}  // namespace
}  // namespace zeph
