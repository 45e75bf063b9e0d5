#include "render/tick_draw.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/hud.h"
#include "render/scene_renderer.h"
#include "render/trails_draw.h"
#include "tests/render/recording_surface.h"

namespace zeph {
namespace {

using test::DrawCall;
using test::RecordingSurface;
using Calls = std::vector<DrawCall>;

// A run after a few ticks: a charge and the goal in the scene, trail points pushed.
std::unique_ptr<World> RunAfterSomeTicks() {
    auto world = MakeWorld();
    world->edit_lock = 0;  // a mode marker would show if the drawing took the run for ended
    world->scene.charges[2] = {400, 300, -1000, 5};
    world->scene.goal = {800, 300, 0, 10};
    Particle& p = world->scene.particle;
    p.launch.start_x = 100;
    p.launch.start_y = 300;
    p.x = 130.75;
    p.y = 310.5;
    p.vx = 12;
    world->trails.Reset({100, 300});
    for (int i = 1; i <= 3; ++i) {
        world->trails.PushRing({100 + 10 * i, 300 + 3 * i});
        world->trails.PushPath({100 + 10 * i, 300 + 3 * i});
    }
    world->run.clock.elapsed = 16.0499;
    world->run.clock.whole_seconds = 16;
    world->run.clock.millis = 49;
    world->run.flags.running = true;
    world->run.flags.timer_active = true;
    return world;
}

Calls Of(const std::function<void(Surface&)>& draw) {
    RecordingSurface surface;
    draw(surface);
    return surface.calls;
}

struct TickDrawCase {
    const char* name;
    bool refresh, scene;
    // The layers expected, in order: p particle, s scene, t path, h status line, r ring.
    const char* layers;
};

void PrintTo(const TickDrawCase& c, std::ostream* os) { *os << c.name; }

class DrawTickLayers : public testing::TestWithParam<TickDrawCase> {};

TEST_P(DrawTickLayers, InOrderAndWithoutChangingTheWorld) {
    const TickDrawCase& c = GetParam();
    auto world = RunAfterSomeTicks();
    const World& w = *world;
    Calls expected;
    for (const char* layer = c.layers; *layer != '\0'; ++layer) {
        Calls more;
        switch (*layer) {
            case 'p':
                more = Of([&](Surface& s) { DrawParticle(w, s); });
                break;
            case 's':
                more = Of([&](Surface& s) { DrawScene(w, s); });
                break;
            case 't':
                more = Of([&](Surface& s) { DrawPath(w.trails, s); });
                break;
            case 'h':
                more = Of([&](Surface& s) { DrawStatus(w, s); });
                break;
            case 'r':
                more = Of([&](Surface& s) { DrawRing(w.trails, s); });
                break;
        }
        ASSERT_FALSE(more.empty()) << *layer;
        expected.insert(expected.end(), more.begin(), more.end());
    }
    const double x = world->scene.particle.x;
    const std::int32_t ring_head = world->trails.ring_head;

    RecordingSurface surface;
    TickOutcome outcome;
    outcome.refresh_due = c.refresh;
    outcome.scene_redraw_due = c.scene;
    DrawTick(*world, outcome, surface);
    EXPECT_EQ(surface.calls, expected);
    EXPECT_EQ(surface.calls.front(), test::Pixel(130, 310, BLACK));
    EXPECT_EQ(world->scene.particle.x, x);
    EXPECT_EQ(world->trails.ring_head, ring_head);
    EXPECT_TRUE(world->run.flags.running);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTickLayers,
    testing::Values(TickDrawCase{"OrdinaryTickOnlyThePixel", false, false, "p"},
                    TickDrawCase{"RefreshStatusLineAndTail", true, false, "phr"},
                    TickDrawCase{"SceneRedrawFirstSceneAndPath", true, true, "psthr"}),
    [](const testing::TestParamInfo<TickDrawCase>& info) { return std::string(info.param.name); });

TEST(DrawStatusAndTail, StatusLineThenRing) {
    auto world = RunAfterSomeTicks();
    const World& w = *world;
    Calls expected = Of([&](Surface& s) { DrawStatus(w, s); });
    const Calls ring = Of([&](Surface& s) { DrawRing(w.trails, s); });
    ASSERT_EQ(ring.size(), 256u);
    expected.insert(expected.end(), ring.begin(), ring.end());
    EXPECT_EQ(Of([&](Surface& s) { DrawStatusAndTail(w, s); }), expected);
}

}  // namespace
}  // namespace zeph
