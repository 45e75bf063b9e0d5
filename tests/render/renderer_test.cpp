#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/world.h"
#include "render/image_surface.h"
#include "render/scene_renderer.h"

namespace zeph {
namespace {

constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kYellow = Rgb(255, 255, 0);
constexpr Color kLightGreen = Rgb(192, 255, 192);
constexpr Color kRegionA = Rgb(200, 100, 50);
constexpr Color kRegionB = Rgb(50, 100, 200);

TEST(BoxOfCircle, EachEdgeTruncatedSeparately) {
    EXPECT_EQ(BoxOfCircle(10.7, 20, 3.5), (CircleBox{7, 16, 14, 23}));
    EXPECT_EQ(BoxOfCircle(-1, 0.5, 1.5), (CircleBox{-2, -1, 0, 2}));  // toward zero, not floor
    EXPECT_EQ(BoxOfCircle(100, 100, 0), (CircleBox{100, 100, 100, 100}));
    EXPECT_EQ(BoxOfCircle(0, 0, std::numeric_limits<double>::quiet_NaN()), (CircleBox{0, 0, 0, 0}));
}

struct Probe {
    int x, y;
    Color color;
};

struct SceneCase {
    const char* name;
    std::function<void(World&)> setup;
    std::vector<Probe> probes;
};

MagneticRegion Region(double x, double y, double strength, double radius, Color color) {
    return MagneticRegion{x, y, strength, radius, color};
}

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class SceneDraw : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneDraw, Pixels) {
    auto world = MakeWorld();
    world->edit_lock = 1;  // no mode marker unless a case unlocks editing
    world->scene.particle.launch.start_x = 900;
    world->scene.particle.launch.start_y = 700;
    GetParam().setup(*world);
    ImageSurface surface;
    OnDraw(*world, surface);
    for (const Probe& p : GetParam().probes)
        EXPECT_EQ(surface.PixelAt(p.x, p.y), p.color) << "(" << p.x << "," << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDraw,
    ::testing::Values(SceneCase{"FreeSlotsAreNotDrawn",
                                [](World& w) {
                                    w.scene.charges[0] = PointCharge{100, 100, 0.0, 10};
                                    w.scene.regions[0] = Region(200, 200, 0.0, 30, kRegionA);
                                    w.scene.charges[59] = PointCharge{300, 100, 5, 10};
                                    w.scene.regions[14] = Region(400, 200, -5, 30, kRegionB);
                                },
                                {{100, 100, WHITE},
                                 {200, 200, WHITE},
                                 {300, 100, kBlue},
                                 {400, 200, kRegionB},
                                 {370, 200, kRegionB},
                                 {369, 200, WHITE}}},
                      SceneCase{"ChargeColoursAndOutline",
                                [](World& w) {
                                    w.scene.charges[3] = PointCharge{100, 100, 1000, 10};
                                    w.scene.charges[4] = PointCharge{200, 100, -1000, 10};
                                },
                                {{100, 100, kBlue},
                                 {90, 100, BLACK},
                                 {109, 100, BLACK},
                                 {110, 100, WHITE},
                                 {100, 90, BLACK},
                                 {100, 110, WHITE},
                                 {200, 100, kRed},
                                 {190, 100, BLACK}}},
                      SceneCase{"BoxFromUntruncatedCentreAndRadius",
                                [](World& w) {
                                    w.scene.charges[0] = PointCharge{10.7, 20, 1, 3.5};
                                },
                                {{7, 19, BLACK}, {13, 19, BLACK}, {14, 19, WHITE}, {6, 19, WHITE}}},
                      SceneCase{"ClippedAtTheFieldEdge",
                                [](World& w) {
                                    w.scene.charges[0] = PointCharge{-2.5, 300, 1, 10};
                                },
                                {{0, 300, kBlue}, {6, 300, BLACK}, {7, 300, WHITE}}},
                      SceneCase{"GoalAlwaysDrawnRadiusZeroInvisible",
                                [](World& w) {
                                    w.scene.goal = GoalZone{500, 500, 0, 0};
                                    w.scene.charges[0] = PointCharge{500, 500, 1, 5};
                                },
                                {{500, 500, kBlue}}},
                      SceneCase{"StartMarkerOutsideARun",
                                [](World& w) {
                                    w.scene.particle.launch.start_x = 20;
                                    w.scene.particle.launch.start_y = 200;
                                },
                                {{10, 200, BLACK},
                                 {29, 200, BLACK},
                                 {30, 200, WHITE},
                                 {20, 190, BLACK},
                                 {20, 209, BLACK},
                                 {20, 210, WHITE},
                                 {15, 200, WHITE},
                                 {20, 200, BLACK},
                                 {21, 200, WHITE}}},
                      SceneCase{"StartMarkerCentreTruncatedFirst",
                                [](World& w) {
                                    w.scene.particle.launch.start_x = 20.9;
                                    w.scene.particle.launch.start_y = 200.9;
                                },
                                {{10, 200, BLACK},
                                 {29, 200, BLACK},
                                 {30, 200, WHITE},
                                 {20, 200, BLACK},
                                 {21, 201, WHITE}}},
                      SceneCase{"DuringARunNoMarkerAndTrails",
                                [](World& w) {
                                    w.run.flags.running = true;
                                    w.scene.particle.x = 600.5;
                                    w.scene.particle.y = 300.5;
                                    w.trails.Reset({590, 300});
                                    w.trails.PushRing({600, 300});
                                    w.trails.PushPath({600, 300});
                                },
                                {{900, 700, WHITE},
                                 {890, 700, WHITE},
                                 {600, 300, BLACK},
                                 {595, 300, kBlue},
                                 {589, 300, WHITE}}},
                      SceneCase{"HigherRegionSlotOnTopWithoutOverlap",
                                [](World& w) {
                                    w.scene.regions[2] = Region(280, 300, 100, 40, kRegionA);
                                    w.scene.regions[9] = Region(320, 300, 200, 40, kRegionB);
                                },
                                {{300, 300, kRegionB}, {250, 300, kRegionA}, {350, 300, kRegionB}}},
                      SceneCase{"StackingOrder",
                                [](World& w) {
                                    w.scene.regions[2] = Region(280, 300, 100, 40, kRegionA);
                                    w.scene.regions[9] = Region(320, 300, 200, 40, kRegionB);
                                    w.overlap_pixels.Rebuild(w.scene);
                                    w.scene.charges[0] = PointCharge{300, 320, 1, 6};
                                    w.scene.goal = GoalZone{300, 320, 0, 3};
                                    w.scene.particle.launch.start_x = 300;
                                    w.scene.particle.launch.start_y = 280;
                                },
                                {{250, 300, kRegionA},
                                 {350, 300, kRegionB},
                                 {300, 300, RegionColor(300)},
                                 {300, 315, kBlue},
                                 {300, 320, kGreen},
                                 {300, 317, BLACK},
                                 {300, 280, BLACK},
                                 {303, 280, WHITE},
                                 {300, 289, BLACK},
                                 {300, 290, RegionColor(300)}}},
                      SceneCase{"LockedShowsNoMarker",
                                [](World& w) { w.edit_mode = MODE_CHARGE; },
                                {{970, 10, WHITE}, {960, 10, WHITE}, {970, 0, WHITE}}},
                      SceneCase{"ChargeModeMarker",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = MODE_CHARGE;
                                },
                                {{970, 10, kBlue},
                                 {960, 10, BLACK},
                                 {979, 10, BLACK},
                                 {980, 10, WHITE},
                                 {970, 0, BLACK},
                                 {970, 19, BLACK},
                                 {970, 20, WHITE}}},
                      SceneCase{"StartModeMarker",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = MODE_START;
                                },
                                {{970, 10, WHITE}, {960, 10, BLACK}, {979, 10, BLACK}}},
                      SceneCase{"GoalModeMarker",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = MODE_GOAL;
                                },
                                {{970, 10, kGreen}, {960, 10, BLACK}, {979, 10, BLACK}}},
                      // The marker's band (955, 0, 1000, 20) is cleared over the scene: the
                      // charge's part inside it goes, the part below stays. The disc is probed
                      // below the glyphs.
                      SceneCase{"RegionModeMarkerOverTheScene",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = MODE_REGION;
                                    w.region_click_mode = REGION_CLICK_ADDS;
                                    w.scene.charges[0] = PointCharge{992, 14, 1, 8};
                                },
                                {{996, 14, WHITE},
                                 {992, 19, WHITE},
                                 {992, 20, kBlue},
                                 {970, 19, kLightGreen},
                                 {962, 14, kLightGreen}}},
                      SceneCase{"OtherModeValueDrawsNoMarker",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = 5;
                                    w.scene.charges[0] = PointCharge{992, 14, 1, 8};
                                },
                                {{970, 10, WHITE}, {960, 10, WHITE}, {996, 14, kBlue}}},
                      SceneCase{"DuringARunNoChargeModeMarker",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = MODE_CHARGE;
                                    w.run.flags.running = true;
                                },
                                {{970, 10, WHITE}, {960, 10, WHITE}, {970, 0, WHITE}}},
                      SceneCase{"DuringARunNoRegionModeMarker",
                                [](World& w) {
                                    w.edit_lock = 0;
                                    w.edit_mode = MODE_REGION;
                                    w.run.flags.running = true;
                                    w.scene.charges[0] = PointCharge{992, 14, 1, 8};
                                },
                                {{996, 14, kBlue}, {992, 19, kBlue}, {970, 19, WHITE}}}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// What a drawing could change: every field of the particle bit for bit, and the run state.
struct WorldState {
    std::array<std::uint64_t, sizeof(Particle) / sizeof(double)> particle;
    RunFlags flags;
    RunClock clock;
    std::int32_t ring_head, path_count;
    explicit WorldState(const World& w)
        : flags(w.run.flags),
          clock(w.run.clock),
          ring_head(w.trails.ring_head),
          path_count(w.trails.path_count) {
        static_assert(sizeof(Particle) == 17 * sizeof(double));
        std::memcpy(particle.data(), &w.scene.particle, sizeof(Particle));
    }
    bool operator==(const WorldState& o) const {
        return particle == o.particle && flags.goal_reached == o.flags.goal_reached &&
               flags.crashed == o.flags.crashed && flags.running == o.flags.running &&
               flags.timer_active == o.flags.timer_active && clock.elapsed == o.clock.elapsed &&
               clock.whole_seconds == o.clock.whole_seconds && clock.millis == o.clock.millis &&
               ring_head == o.ring_head && path_count == o.path_count;
    }
};

// Outside a run the marker and the pixel are drawn on the start point, wherever the live position
// is; during a run the pixel follows the live position. Neither changes the world.
TEST(DrawParticle, DrawsFromTheStartPointOutsideARunAndChangesNothing) {
    auto world = MakeWorld();
    Particle& p = world->scene.particle;
    p.launch.start_x = 20.9;
    p.launch.start_y = 200.9;
    p.x = 55;
    p.y = 66;
    const WorldState before(*world);

    ImageSurface idle;
    DrawParticle(*world, idle);
    EXPECT_TRUE(WorldState(*world) == before);
    EXPECT_EQ(idle.PixelAt(20, 200), BLACK);
    EXPECT_EQ(idle.PixelAt(21, 201), WHITE);
    EXPECT_EQ(idle.PixelAt(10, 200), BLACK);  // the marker's outline, box (10, 190, 30, 210)
    EXPECT_EQ(idle.PixelAt(30, 200), WHITE);
    EXPECT_EQ(idle.PixelAt(55, 66), WHITE);

    world->run.flags.running = true;
    const WorldState running(*world);
    ImageSurface run;
    DrawParticle(*world, run);
    EXPECT_TRUE(WorldState(*world) == running);
    EXPECT_EQ(run.PixelAt(55, 66), BLACK);
    EXPECT_EQ(run.PixelAt(20, 200), WHITE);
    EXPECT_EQ(run.PixelAt(10, 200), WHITE);
}

TEST(OnDraw, ChangesNothingInOrBetweenRuns) {
    auto world = MakeWorld();
    world->edit_lock = 0;
    world->scene.charges[0] = PointCharge{100, 100, 1, 10};
    Particle& p = world->scene.particle;
    p.launch.start_x = 300;
    p.launch.start_y = 400;
    p.x = 310.5;
    p.y = 420.25;
    p.vx = 3;
    p.ax = -1;
    world->run.clock.elapsed = 2.5;
    world->trails.Reset({300, 400});
    world->trails.PushRing({310, 420});
    world->trails.PushPath({310, 420});
    for (const bool running : {false, true}) {
        world->run.flags.running = running;
        const WorldState before(*world);
        ImageSurface surface;
        ClearAndRedraw(*world, surface);
        EXPECT_TRUE(WorldState(*world) == before) << "running " << running;
        EXPECT_EQ(surface.PixelAt(290, 400), running == 1 ? WHITE : BLACK);  // marker outline
        EXPECT_EQ(surface.PixelAt(310, 420), running == 1 ? BLACK : WHITE);
    }
}

TEST(OnDraw, DoesNotClearAndEndsWithTheModeMarker) {
    auto world = MakeWorld();
    world->edit_lock = 0;
    world->edit_mode = MODE_REGION;
    world->region_click_mode = REGION_CLICK_ADDS;
    world->scene.charges[0] = PointCharge{100, 100, 1, 10};
    ImageSurface surface;
    OnDraw(*world, surface);
    world->scene.charges[0] = PointCharge{};
    surface.SetPixel(999, 19, kYellow);
    surface.ResetTextMode();
    OnDraw(*world, surface);
    EXPECT_EQ(surface.PixelAt(100, 100), kBlue);  // freed since, never cleared
    EXPECT_EQ(surface.PixelAt(999, 19), WHITE);   // the marker's band was cleared
    EXPECT_TRUE(surface.TransparentText());       // and the surface left transparent
    int light_green = 0, black = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 955; x < 1000; ++x) {
            light_green += surface.PixelAt(x, y) == Rgb(192, 255, 192);
            black += surface.PixelAt(x, y) == BLACK;
        }
    }
    EXPECT_GT(light_green, 50);  // the disc shows between the glyphs
    EXPECT_GT(black, 20);

    ClearField(surface);
    for (int y = 0; y < 750; y += 7)
        for (int x = 0; x < 1000; x += 7) ASSERT_EQ(surface.PixelAt(x, y), WHITE);
}

}  // namespace
}  // namespace zeph
