#include "run/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/key_script.h"
#include "render/hud.h"
#include "sim/dynamics.h"
#include "sim/thrust.h"
#include "sim/tick.h"
#include "tests/render/recording_surface.h"
#include "tests/support/case_names.h"

namespace zeph {
namespace {

using test::DrawCall;
using test::Ellipse;
using test::LineCall;
using test::Pixel;
using test::RecordingSurface;
using test::Rectangle;
using test::TextCall;
using Calls = std::vector<DrawCall>;

constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kYellow = Rgb(255, 255, 0);

const DrawCall kFieldClear = Rectangle(0, 0, 1000, 750, WHITE, WHITE);
// The goal of the fixture's level at (-5000, -5000), radius 1: the whole scene layer.
const DrawCall kFarGoal = Ellipse(-5001, -5001, -4999, -4999, BLACK, kGreen);
// The start marker and pixel of the default start point (20, 200).
const DrawCall kStartMarker = Ellipse(10, 190, 30, 210, BLACK, WHITE);
const DrawCall kStartPixel = Pixel(20, 200, BLACK);
// The edit-mode marker in point-charge mode.
const DrawCall kChargeMarker = Ellipse(960, 0, 980, 20, BLACK, kBlue);

void Append(Calls& to, const Calls& more) { to.insert(to.end(), more.begin(), more.end()); }

Calls StatusCalls(const StatusTexts& t) {
    return {Rectangle(0, 0, 640, 20, WHITE, WHITE), TextCall(0, 0, t.seconds),
            TextCall(60, 0, t.position), TextCall(240, 0, t.velocity),
            TextCall(420, 0, t.acceleration)};
}

// The tail as it must be drawn from the ring: 256 segments from the oldest point to the newest,
// yellow (255, 255, 0) to blue (0, 0, 255); nothing while the head is 0.
Calls RingCalls(const TrailBuffers& t) {
    Calls out;
    if (t.ring_head <= 0) return out;
    for (int i = 0; i < 256; ++i) {
        const TrailPoint& a = t.ring[static_cast<std::size_t>((t.ring_head + 1 + i) % 257)];
        const TrailPoint& b = t.ring[static_cast<std::size_t>((t.ring_head + 2 + i) % 257)];
        out.push_back(LineCall(a.x, a.y, b.x, b.y, Rgb(255 - i, 255 - i, i)));
    }
    return out;
}

// The yellow path from the reset point through every pushed point.
Calls PathCalls(const TrailBuffers& t) {
    Calls out;
    for (int j = 1; j <= t.path_count; ++j) {
        const TrailPoint& a = t.path[static_cast<std::size_t>(j - 1)];
        const TrailPoint& b = t.path[static_cast<std::size_t>(j)];
        out.push_back(LineCall(a.x, a.y, b.x, b.y, kYellow));
    }
    return out;
}

// Where two call lists part, for a short failure message instead of two long lists.
std::string Difference(const Calls& got, const Calls& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    if (i == got.size() && i == want.size()) return {};
    const auto at = [i](const Calls& calls) {
        std::ostringstream out;
        if (i < calls.size()) test::PrintTo(calls[i], &out);
        return i < calls.size() ? out.str() : std::string("nothing");
    };
    std::ostringstream out;
    out << "calls differ at " << i << " of " << got.size() << " (expected " << want.size()
        << "): got " << at(got) << ", expected " << at(want);
    return out.str();
}

// Records the run's calls of its window in order, each with the number of drawing calls made
// before it, so that a message's place among the drawing shows.
class ScriptedHost final : public RunHost {
  public:
    struct Event {
        enum Kind { SET_TIMER, KILL_TIMER, MESSAGE } kind;
        std::size_t drawn = 0;
        std::string text;
        MessageIcon icon = MessageIcon::Information;
        bool running = false;
        bool timer_active = false;
        bool operator==(const Event&) const = default;
    };
    static Event TimerEvent(Event::Kind kind, std::size_t drawn) {
        return {kind, drawn, {}, MessageIcon::Information, false, false};
    }
    std::vector<Event> events;
    World* world = nullptr;
    RecordingSurface* surface = nullptr;

    void SetRunTimer() override { events.push_back(TimerEvent(Event::SET_TIMER, Drawn())); }
    void KillRunTimer() override { events.push_back(TimerEvent(Event::KILL_TIMER, Drawn())); }
    void ShowMessage(const std::string& text, MessageIcon icon) override {
        events.push_back({Event::MESSAGE, Drawn(), text, icon, world->run.flags.running,
                          world->run.flags.timer_active});
    }

    int Count(Event::Kind kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    std::vector<Event> Messages() const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.kind == Event::MESSAGE) out.push_back(e);
        return out;
    }

  private:
    std::size_t Drawn() const { return surface ? surface->calls.size() : 0; }
};

void PrintTo(const ScriptedHost::Event& e, std::ostream* os) {
    static const char* const kNames[] = {"SetTimer", "KillTimer", "Message"};
    *os << kNames[e.kind] << " after " << e.drawn << " calls";
    if (e.kind == ScriptedHost::Event::MESSAGE)
        *os << " \"" << e.text << "\" running " << e.running << " timer " << e.timer_active;
}

ScriptedHost::Event Kill(std::size_t drawn) {
    return ScriptedHost::TimerEvent(ScriptedHost::Event::KILL_TIMER, drawn);
}
// A message of the first outcome of a tick: the run still in progress, its timer killed.
ScriptedHost::Event Message(std::size_t drawn, std::string text, MessageIcon icon) {
    return {ScriptedHost::Event::MESSAGE, drawn, std::move(text), icon, true, false};
}

// An empty level: no charges, no regions, a small goal far outside, particle at rest on the
// default start point. Editing is unlocked in point-charge mode, so every repaint outside a run
// ends with the edit-mode marker.
struct GameRunFixture : testing::Test {
    std::unique_ptr<World> world = MakeWorld();
    RecordingSurface surface;
    ScriptedHost host;
    void SetUp() override {
        world->scene.goal = {-5000, -5000, 0, 1};
        world->edit_lock = 0;
        world->edit_mode = MODE_CHARGE;
        host.world = world.get();
        host.surface = &surface;
    }
    Particle& p() { return world->scene.particle; }
    void Start() { OnGameStart(*world, surface, host); }
    void Tick() { RunTick(*world, surface, host); }
    void Forget() {
        surface.calls.clear();
        host.events.clear();
    }
    int FieldClears() const {
        int n = 0;
        for (const DrawCall& c : surface.calls) n += c == kFieldClear;
        return n;
    }
};

TEST_F(GameRunFixture, StartSetsUpTheRunAndDrawsOnlyTheScene) {
    p().launch.start_x = 300;
    p().launch.start_y = 400;
    p().launch.start_vx = 7;
    p().launch.start_vy = -2;
    p().x = 1;
    p().ax = 5;
    world->run.flags.crashed = true;
    world->run.flags.goal_reached = true;
    world->run.clock.elapsed = 9;
    world->run.clock.whole_seconds = 9;
    world->scene.charges[0] = {500, 500, 1000, 3};
    world->trails.Reset({1, 2});
    world->trails.PushRing({3, 4});
    world->trails.PushPath({3, 4});
    Start();
    EXPECT_EQ(host.events, (std::vector<ScriptedHost::Event>{
                               ScriptedHost::TimerEvent(ScriptedHost::Event::SET_TIMER, 0)}));
    EXPECT_TRUE(world->run.flags.timer_active);
    EXPECT_TRUE(world->run.flags.running);
    EXPECT_FALSE(world->run.flags.crashed);
    EXPECT_FALSE(world->run.flags.goal_reached);
    EXPECT_EQ(p().x, 300);
    EXPECT_EQ(p().y, 400);
    EXPECT_EQ(p().vx, 7);
    EXPECT_EQ(p().vy, -2);
    EXPECT_EQ(p().ax, 0);
    EXPECT_EQ(world->run.clock.elapsed, 0.0);
    EXPECT_EQ(world->run.clock.millis, 0);
    EXPECT_EQ(world->run.clock.whole_seconds, 9);  // until the first tick
    EXPECT_EQ(world->trails.path[0], (TrailPoint{300, 400}));
    EXPECT_EQ(world->trails.ring_head, 0);
    EXPECT_EQ(world->trails.path_count, 0);
    // The scene on white: no start marker, particle, status line, trails or mode marker.
    const Calls expected = {kFieldClear, Ellipse(497, 497, 503, 503, BLACK, kBlue), kFarGoal};
    EXPECT_EQ(surface.calls, expected);
}

TEST_F(GameRunFixture, FirstTickRefreshesWithMillis49) {
    Start();
    Forget();
    Tick();
    EXPECT_EQ(world->run.clock.whole_seconds, 0);
    EXPECT_EQ(world->run.clock.millis, 49);
    const Calls texts = surface.Of(DrawCall::TEXT);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], TextCall(0, 0, "       0"));
    EXPECT_EQ(texts[1], TextCall(60, 0, "(20.,200.)"));
    EXPECT_EQ(texts[2], TextCall(240, 0, "(0.,0.)"));
    EXPECT_EQ(texts[3], TextCall(420, 0, "(0.,0.)"));
    EXPECT_EQ(surface.Of(DrawCall::ELLIPSE), Calls{kFarGoal});  // the scene was drawn
    EXPECT_EQ(world->trails.ring_head, 1);
    EXPECT_EQ(world->trails.path_count, 1);
    EXPECT_TRUE(host.events.empty());

    // The next ticks until the next whole second draw only the particle's pixel.
    Forget();
    Tick();
    EXPECT_EQ(world->run.clock.millis, 100);
    EXPECT_EQ(surface.calls, Calls{kStartPixel});
}

// The ticks of a run from elapsed 0 whose split clock has millis below 50, and those of them
// whose whole seconds are a multiple of 16, from an independent sum of 250 sub-steps of 0.0002
// per tick. From 5 to 11 s the refresh falls on a tick with millis 0, followed by one with 50.
constexpr int kLastTick = 661;
const std::vector<int> kRefreshTicks = {1,   21,  41,  61,  81,  100, 120, 140, 160, 180, 200, 220,
                                        241, 261, 281, 301, 321, 341, 361, 381, 401, 421, 441, 461,
                                        481, 501, 521, 541, 561, 581, 601, 621, 641, 661};
const std::vector<int> kSceneTicks = {1, 321, 641};

struct SplitAt {
    int tick;
    std::int32_t whole_seconds, millis;
};
constexpr SplitAt kSplits[] = {{1, 0, 49},    {2, 0, 100},  {20, 0, 999}, {21, 1, 49},
                               {99, 4, 950},  {100, 5, 0},  {101, 5, 50}, {320, 15, 999},
                               {321, 16, 49}, {641, 32, 49}};

// Tick by tick: the particle's pixel at the live position, then on the refresh ticks the scene
// and the path (every 16 s), the status line and the tail, in this order; nothing else, and
// never the edit-mode marker. The trail points are the live position truncated.
TEST_F(GameRunFixture, EveryTickDrawsInOrderAndPushesTheLivePoint) {
    p().launch.start_x = 20.7;
    p().launch.start_y = 200.3;
    p().launch.start_vx = 23.3;
    p().launch.start_vy = 7.7;
    Start();
    std::vector<int> refresh_ticks, scene_ticks;
    int mismatches = 0;
    for (int tick = 1; tick <= kLastTick; ++tick) {
        Forget();
        const double x_before = p().x;
        Tick();
        ASSERT_TRUE(host.events.empty()) << "tick " << tick;
        ASSERT_NE(std::trunc(p().x), std::trunc(x_before)) << "the fixture moves a pixel a tick";
        const TrailPoint live{static_cast<std::int32_t>(std::trunc(p().x)),
                              static_cast<std::int32_t>(std::trunc(p().y))};
        const TrailBuffers& trails = world->trails;
        ASSERT_EQ(trails.path_count, tick);
        ASSERT_EQ(trails.ring_head, tick % 257);
        ASSERT_EQ(trails.path[static_cast<std::size_t>(tick)], live) << "tick " << tick;
        ASSERT_EQ(trails.ring[static_cast<std::size_t>(tick % 257)], live) << "tick " << tick;

        for (const SplitAt& s : kSplits) {
            if (s.tick != tick) continue;
            EXPECT_EQ(world->run.clock.whole_seconds, s.whole_seconds) << "tick " << tick;
            EXPECT_EQ(world->run.clock.millis, s.millis) << "tick " << tick;
        }

        if (!surface.Of(DrawCall::TEXT).empty()) refresh_ticks.push_back(tick);
        if (!surface.Of(DrawCall::ELLIPSE).empty()) scene_ticks.push_back(tick);

        Calls expected = {Pixel(live.x, live.y, BLACK)};
        const bool refresh =
            std::find(kRefreshTicks.begin(), kRefreshTicks.end(), tick) != kRefreshTicks.end();
        const bool scene =
            std::find(kSceneTicks.begin(), kSceneTicks.end(), tick) != kSceneTicks.end();
        if (refresh) {
            if (scene) {
                expected.push_back(kFarGoal);
                Append(expected, PathCalls(trails));
            }
            Append(expected, StatusCalls(MakeStatusTexts(*world)));
            Append(expected, RingCalls(trails));
        }
        const std::string difference = Difference(surface.calls, expected);
        if (!difference.empty() && ++mismatches <= 3)
            ADD_FAILURE() << "tick " << tick << ": " << difference;
    }
    EXPECT_EQ(refresh_ticks, kRefreshTicks);
    EXPECT_EQ(scene_ticks, kSceneTicks);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(world->run.clock.whole_seconds, 33);
}

// Goal on the start point: the first sub-step reaches it, the particle is still integrated once
// (1 px to the right), then the tick draws its pixel and refresh, and the outcome draws the final
// status line and the tail before the message, and clears and repaints after it.
TEST_F(GameRunFixture, GoalDrawsTheFinalStatusLineAndTailBeforeClear) {
    p().launch.start_x = 20.5;
    p().launch.start_vx = 5000;
    world->scene.goal = {20.5, 200, 0, 3};
    Start();
    Forget();
    Tick();

    const TrailBuffers& trails = world->trails;
    EXPECT_EQ(trails.path[1], (TrailPoint{21, 200}));
    EXPECT_EQ(trails.ring[1], (TrailPoint{21, 200}));
    const DrawCall goal = Ellipse(17, 197, 23, 203, BLACK, kGreen);
    const Calls status = StatusCalls({"       0", "(21.5,200.)", "(5000.,0.)", "(0.,0.)"});
    Calls expected = {Pixel(21, 200, BLACK), goal, LineCall(20, 200, 21, 200, kYellow)};
    Append(expected, status);
    Append(expected, RingCalls(trails));
    const std::size_t kill_at = expected.size();
    Append(expected, status);
    Append(expected, RingCalls(trails));
    const std::size_t message_at = expected.size();
    Append(expected, {kFieldClear, goal, kStartMarker, kStartPixel, kChargeMarker});
    EXPECT_EQ(Difference(surface.calls, expected), "");
    EXPECT_EQ(RingCalls(trails).back(), LineCall(20, 200, 21, 200, kBlue));

    const std::vector<ScriptedHost::Event> events = {
        Kill(0), Kill(kill_at),
        Message(message_at, "Clear! おめでとう  ﾀｲﾑ : 2.e-004秒", MessageIcon::Information)};
    EXPECT_EQ(host.events, events);
    EXPECT_FALSE(world->run.flags.running);
    EXPECT_FALSE(world->run.flags.timer_active);
}

// Out of the field on the second tick, which has no refresh: the pixel, then the final status
// line and the tail, "Game Over", the clear and the repaint. The live position x = -0.3 gives
// the trail point 0 (truncation toward zero).
TEST_F(GameRunFixture, CrashDrawsTheFinalStatusLineAndTailBeforeGameOver) {
    p().launch.start_x = 0.7;
    p().launch.start_y = 300;
    p().launch.start_vx = -10;
    Start();
    Tick();
    ASSERT_TRUE(world->run.flags.running);
    Forget();
    Tick();

    EXPECT_EQ(world->trails.path[2], (TrailPoint{0, 300}));
    EXPECT_EQ(world->trails.ring[2], (TrailPoint{0, 300}));
    Calls expected = {Pixel(0, 300, BLACK)};
    Append(expected, StatusCalls({"       0", "(-0.3,300.)", "(-10.,0.)", "(0.,0.)"}));
    Append(expected, RingCalls(world->trails));
    const std::size_t message_at = expected.size();
    Append(expected, {kFieldClear, kFarGoal, Ellipse(-10, 290, 10, 310, BLACK, WHITE),
                      Pixel(0, 300, BLACK), kChargeMarker});
    EXPECT_EQ(Difference(surface.calls, expected), "");

    const std::vector<ScriptedHost::Event> events = {
        Kill(1), Message(message_at, "Game Over", MessageIcon::Warning)};
    EXPECT_EQ(host.events, events);
    EXPECT_FALSE(world->run.flags.running);
    EXPECT_FALSE(world->run.flags.timer_active);
}

// Reaching the goal on the field's edge, the extra integration carries the particle out: both
// outcomes, "Clear!" first. The crash outcome comes after the goal's repaint, which has put the
// particle back on its start point, so its status line shows the start point.
TEST_F(GameRunFixture, GoalThenCrashDrawBothEndingsInOrder) {
    p().launch.start_x = 999.9;
    p().launch.start_y = 300;
    p().launch.start_vx = 5000;
    world->scene.goal = {999.9, 300, 0, 3};
    Start();
    Forget();
    Tick();

    const TrailBuffers& trails = world->trails;
    const DrawCall goal = Ellipse(996, 297, 1002, 303, BLACK, kGreen);
    const Calls repaint = {kFieldClear, goal, Ellipse(989, 290, 1009, 310, BLACK, WHITE),
                           Pixel(999, 300, BLACK), kChargeMarker};
    const Calls live_status = StatusCalls({"       0", "(1000.9,300.)", "(5000.,0.)", "(0.,0.)"});
    Calls expected = {Pixel(1000, 300, BLACK), goal, LineCall(999, 300, 1000, 300, kYellow)};
    Append(expected, live_status);
    Append(expected, RingCalls(trails));
    const std::size_t first_kill = expected.size();
    Append(expected, live_status);
    Append(expected, RingCalls(trails));
    const std::size_t clear_at = expected.size();
    Append(expected, repaint);
    const std::size_t second_kill = expected.size();
    Append(expected, StatusCalls({"       0", "(999.9,300.)", "(5000.,0.)", "(0.,0.)"}));
    Append(expected, RingCalls(trails));
    const std::size_t game_over_at = expected.size();
    Append(expected, repaint);
    EXPECT_EQ(Difference(surface.calls, expected), "");

    const std::vector<ScriptedHost::Event> events = {
        Kill(0),
        Kill(first_kill),
        Message(clear_at, "Clear! おめでとう  ﾀｲﾑ : 2.e-004秒", MessageIcon::Information),
        Kill(second_kill),
        {ScriptedHost::Event::MESSAGE, game_over_at, "Game Over", MessageIcon::Warning, false,
         false}};
    EXPECT_EQ(host.events, events);
}

// Region mode draws the largest marker; none of it may appear while a run is in progress, and
// the repaint after the stop command brings it back.
TEST_F(GameRunFixture, NoModeMarkerDuringARun) {
    world->edit_mode = MODE_REGION;
    world->region_click_mode = REGION_CLICK_ADDS;
    p().launch.start_vx = 30;
    const auto is_marker = [](const DrawCall& c) {
        return c == Rectangle(955, 0, 1000, 20, WHITE, WHITE) || c.kind == DrawCall::TRANSPARENT ||
               (c.kind == DrawCall::ELLIPSE && c.a == 960 && c.b == 0 && c.c == 980 && c.d == 20) ||
               (c.kind == DrawCall::TEXT && c.a == 955);
    };
    Start();
    for (int tick = 0; tick < 45; ++tick) Tick();
    ASSERT_TRUE(world->run.flags.running);
    ASSERT_EQ(surface.Of(DrawCall::TEXT).size(), 3u * 4u);  // three status lines
    for (const DrawCall& c : surface.calls) ASSERT_FALSE(is_marker(c));

    Forget();
    OnGameStop(*world, surface, host);
    const Calls marker = {Rectangle(955, 0, 1000, 20, WHITE, WHITE),
                          {DrawCall::TRANSPARENT, 0, 0, 0, 0, 0, 0, {}},
                          Ellipse(960, 0, 980, 20, Rgb(192, 255, 192), Rgb(192, 255, 192)),
                          TextCall(955, 0, "重ね")};
    ASSERT_GE(surface.calls.size(), marker.size());
    EXPECT_EQ(Calls(surface.calls.end() - 4, surface.calls.end()), marker);
}

// Stop during a run: the status line and the tail as they stand, then the clear and the repaint
// in edit state.
TEST_F(GameRunFixture, StopDrawsStatusAndTailThenRepaints) {
    p().launch.start_vx = 30;
    Start();
    for (int tick = 0; tick < 5; ++tick) Tick();
    Forget();
    OnGameStop(*world, surface, host);
    Calls expected = StatusCalls({"       0", "(27.5,200.)", "(30.,0.)", "(0.,0.)"});
    Append(expected, RingCalls(world->trails));
    Append(expected, {kFieldClear, kFarGoal, kStartMarker, kStartPixel, kChargeMarker});
    EXPECT_EQ(Difference(surface.calls, expected), "");
    EXPECT_EQ(host.events, (std::vector<ScriptedHost::Event>{Kill(0)}));
}

TEST_F(GameRunFixture, StartInsideGoalEndsInFirstSubStep) {
    world->scene.goal = {20, 200, 0, 3};
    Start();
    Tick();
    EXPECT_EQ(world->run.clock.elapsed, 0.0002);
    const std::vector<ScriptedHost::Event> messages = host.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Clear! おめでとう  ﾀｲﾑ : 2.e-004秒");
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages[0].running, 1);
    EXPECT_FALSE(world->run.flags.running);
    EXPECT_FALSE(world->run.flags.timer_active);
    EXPECT_GE(host.Count(ScriptedHost::Event::KILL_TIMER), 1);
}

TEST_F(GameRunFixture, DetectingSubStepStillIntegrates) {
    world->scene.goal = {20, 200, 0, 3};
    p().launch.start_vx = 50;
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
    RunTick(*world, surface, peek);
    EXPECT_EQ(peek.x, 20 + (50 + 0 * DT) * DT);
}

// A window with boxes of its own: each end reaches ShowRunEndBox instead of the message box, after
// the tick's TickDrawn and while the particle is still where the run ended.
TEST_F(GameRunFixture, AWindowMayShowItsOwnEndBoxes) {
    world->scene.goal = {20, 200, 0, 3};
    p().launch.start_vx = 50;
    Start();
    struct OwnBoxes final : RunHost {
        World* w;
        std::vector<std::string> calls;
        explicit OwnBoxes(World* world) : w(world) {}
        void SetRunTimer() override {}
        void KillRunTimer() override {}
        void ShowMessage(const std::string& text, MessageIcon) override {
            calls.push_back("message " + text);
        }
        void ShowRunEndBox(const RunEnd& end) override {
            calls.push_back("end box " + end.text + (w->run.flags.running ? " running" : ""));
            EXPECT_EQ(w->scene.particle.x, 20 + (50 + 0 * DT) * DT);
        }
        void TickDrawn(const TickResult& result) override {
            calls.push_back("tick drawn " + std::to_string(result.ends.size()));
        }
    } host(world.get());
    RunTick(*world, surface, host);
    EXPECT_EQ(
        host.calls,
        (std::vector<std::string>{
            "tick drawn 1", "end box " + ClearMessageText(world->run.clock.elapsed) + " running"}));
    EXPECT_FALSE(world->run.flags.running);
}

struct EdgeCase {
    const char* name;
    double x, y;
    bool crashes;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name << ": start at " << test::Shortest(c.x) << ", " << test::Shortest(c.y)
        << (c.crashes ? ", game over" : ", still in the field");
}

class FieldTestCase : public GameRunFixture, public testing::WithParamInterface<EdgeCase> {};

TEST_P(FieldTestCase, BoundsAfterTheTick) {
    p().launch.start_x = GetParam().x;
    p().launch.start_y = GetParam().y;
    Start();
    Tick();
    const std::vector<ScriptedHost::Event> messages = host.Messages();
    EXPECT_EQ(messages.size(), GetParam().crashes ? 1u : 0u) << GetParam().name;
    if (GetParam().crashes) {
        EXPECT_EQ(messages[0].text, "Game Over");
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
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
    const double B = omega / (10 * MAGNETIC_FACTOR);
    world->scene.regions[0] = {990, 320, B, 200, 0};
    p().launch.start_x = 990;
    p().launch.start_y = 300;
    p().launch.start_vx = 20 * omega;
    Start();

    // The fixture really leaves the field within the tick.
    Particle probe = p();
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
    ASSERT_GT(max_x, 1000);
    ASSERT_LT(probe.x, 1000);

    Tick();
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(world->run.flags.running);
}

TEST_F(GameRunFixture, GoalAndCrashInOneTickShowBothClearFirst) {
    world->scene.goal = {20, 200, 0, 5};
    world->scene.charges[4] = {22, 200, -1000, 5};
    Start();
    Tick();
    const std::vector<ScriptedHost::Event> messages = host.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text.rfind("Clear! ", 0), 0u);
    EXPECT_EQ(messages[1].text, "Game Over");
    EXPECT_FALSE(world->run.flags.running);
}

TEST_F(GameRunFixture, NaNPositionEndsWithGameOver) {
    world->scene.charges[0] = {20, 200, 1000, 0};  // on the start point: divides by zero
    Start();
    Tick();
    const std::vector<ScriptedHost::Event> messages = host.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Game Over");
}

TEST_F(GameRunFixture, RestartDuringARunKeepsOneTimer) {
    Start();
    Tick();
    Tick();
    Start();
    EXPECT_EQ(host.Count(ScriptedHost::Event::SET_TIMER), 1);
    EXPECT_TRUE(world->run.flags.timer_active);
    EXPECT_EQ(world->run.clock.elapsed, 0.0);
    EXPECT_EQ(world->trails.path_count, 0);
}

TEST_F(GameRunFixture, StopWithoutARunOnlyRepaints) {
    p().x = 55;
    OnGameStop(*world, surface, host);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(host.Count(ScriptedHost::Event::SET_TIMER), 0);
    EXPECT_FALSE(world->run.flags.running);
    EXPECT_FALSE(world->run.flags.timer_active);
    EXPECT_EQ(FieldClears(), 1);
    EXPECT_EQ(p().x, 20);  // the repaint put the particle back on its start point
}

// However a run ends, the particle is back on its start point until the next run: the stop
// command's status line with no run shows it there.
struct EndingCase {
    const char* name;
    double start_x, start_vx;
    GoalZone goal;
    int ticks;        // ticks run after the start at most
    bool stop;        // then the stop command ends the run
    const char* end;  // the message that ended it, or "" for the stop command
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class RunEnding : public GameRunFixture, public testing::WithParamInterface<EndingCase> {};

TEST_P(RunEnding, LeavesTheParticleOnItsStartPoint) {
    const EndingCase& c = GetParam();
    p().launch.start_x = c.start_x;
    p().launch.start_y = 300.5;
    p().launch.start_vx = c.start_vx;
    world->scene.goal = c.goal;
    Start();
    for (int tick = 0; tick < c.ticks && world->run.flags.running; ++tick) Tick();
    if (c.stop) OnGameStop(*world, surface, host);
    const std::vector<ScriptedHost::Event> messages = host.Messages();
    ASSERT_EQ(messages.size(), c.end[0] == '\0' ? 0u : 1u);
    if (!messages.empty()) {
        EXPECT_EQ(messages[0].text.rfind(c.end, 0), 0u) << messages[0].text;
    }
    ASSERT_FALSE(world->run.flags.running);

    Forget();
    OnGameStop(*world, surface, host);
    const Calls texts = surface.Of(DrawCall::TEXT);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, "(" + FormatNumber(c.start_x) + ",300.5)");
    EXPECT_EQ(p().x, c.start_x);
    EXPECT_EQ(p().y, 300.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnding,
    testing::Values(EndingCase{"Stop", 40.25, 30, {-5000, -5000, 0, 1}, 5, true, ""},
                    EndingCase{"GameOver", 0.75, -10, {-5000, -5000, 0, 1}, 2, false, "Game Over"},
                    EndingCase{"Clear", 40.25, 30, {45, 300, 0, 3}, 20, false, "Clear!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRunFixture, StopDuringARunLeavesFlagsAlone) {
    Start();
    Tick();
    world->run.flags.crashed = true;  // as if raised; stop neither clears nor reports it
    OnGameStop(*world, surface, host);
    EXPECT_FALSE(world->run.flags.running);
    EXPECT_FALSE(world->run.flags.timer_active);
    EXPECT_TRUE(world->run.flags.crashed);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(GameRunFixture, KeysHeldAtStartGiveZeroThrust) {
    OnKeyDown(world->run.held, p(), VK_RIGHT);
    ASSERT_EQ(p().thrust_x, 12);
    Start();
    EXPECT_EQ(p().thrust_x, 0);
    EXPECT_FALSE(world->run.held.Has(Arrow::Right));
    OnKeyDown(world->run.held, p(), VK_RIGHT);  // the next auto-repeat brings it back
    EXPECT_EQ(p().thrust_x, 12);
}

TEST(ClearMessageTest, TimeTexts) {
    EXPECT_EQ(ClearMessageText(7), "Clear! おめでとう  ﾀｲﾑ : 7.秒");
    EXPECT_EQ(ClearMessageText(0.05), "Clear! おめでとう  ﾀｲﾑ : 5.e-002秒");
    double five = 0;
    for (int i = 0; i < 25000; ++i) five += DT;
    EXPECT_NE(five, 5.0);
    EXPECT_EQ(ClearMessageText(five), "Clear! おめでとう  ﾀｲﾑ : 5.秒");
}

// The ends a tick hands back, in the order of their boxes, and what the runs store makes of the
// texts it records: the Clear box's text is a clear, Game Over's is not.
TEST(RunEndsOfTest, TheGoalsEndFirstAndOnlyItsTextIsAClear) {
    struct Case {
        bool goal, crash;
        std::vector<RunEnd::Kind> kinds;
    };
    const Case cases[] = {
        {false, false, {}},
        {true, false, {RunEnd::Clear}},
        {false, true, {RunEnd::GameOver}},
        {true, true, {RunEnd::Clear, RunEnd::GameOver}},
    };
    for (const Case& c : cases) {
        TickOutcome outcome;
        outcome.goal_reached = c.goal;
        outcome.crashed = c.crash;
        const std::vector<RunEnd> ends = RunEndsOf(outcome, 4.5);
        std::vector<RunEnd::Kind> kinds;
        for (const RunEnd& e : ends) {
            kinds.push_back(e.kind);
            EXPECT_EQ(IsClearResult(e.text), e.kind == RunEnd::Clear) << e.text;
            EXPECT_EQ(e.icon,
                      e.kind == RunEnd::Clear ? MessageIcon::Information : MessageIcon::Warning);
            // The box of either end can tell what else the tick brought.
            EXPECT_EQ(e.outcome.crashed, c.crash);
            EXPECT_EQ(e.outcome.goal_reached, c.goal);
            EXPECT_EQ(e.elapsed, 4.5);
        }
        EXPECT_EQ(kinds, c.kinds) << c.goal << c.crash;
        EXPECT_EQ(outcome.cleared(), c.goal);
    }
    EXPECT_EQ(RunEndsOf(TickOutcome{true, false, true, true, true}, 4.5)[0].text,
              ClearMessageText(4.5));
}

}  // namespace
}  // namespace zeph
