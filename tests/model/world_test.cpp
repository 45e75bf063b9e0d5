#include "model/world.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

void ExpectDefaultLaunch(const LaunchSettings& l) {
    EXPECT_EQ(l.start_x, 20);
    EXPECT_EQ(l.start_y, 200);
    EXPECT_EQ(l.start_vx, 0);
    EXPECT_EQ(l.start_vy, 0);
    EXPECT_EQ(l.thrust_ax, 12);
    EXPECT_EQ(l.thrust_ay, 12);
    EXPECT_EQ(l.charge, 10);
    EXPECT_EQ(l.drag, 0);
}

void ExpectDefaultParticle(const Particle& p) {
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 200);
    EXPECT_EQ(p.vx, 0);
    EXPECT_EQ(p.vy, 0);
    EXPECT_EQ(p.ax, 0);
    EXPECT_EQ(p.ay, 0);
    EXPECT_EQ(p.thrust_x, 0);
    EXPECT_EQ(p.thrust_y, 0);
    ExpectDefaultLaunch(p.launch);
    EXPECT_EQ(p.radius, 10);
}

TEST(WorldTest, ProgramStartValues) {
    auto world = MakeWorld();
    ExpectDefaultParticle(world->scene.particle);
    ExpectDefaultLaunch(world->undo.launch);
    EXPECT_EQ(world->edit_mode, 1);
    EXPECT_EQ(world->edit_lock, 1);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_EDITS);
    EXPECT_EQ(world->undo.kind, 0);
    EXPECT_EQ(world->overlap_pixels.pixel_count, 0);
    EXPECT_EQ(world->defaults.charge, 1000);
    EXPECT_EQ(world->defaults.goal_radius, 3);
    EXPECT_EQ(world->defaults.region_strength, 100);
    EXPECT_EQ(world->defaults.region_radius, 50);
    for (const auto& c : world->scene.charges) EXPECT_TRUE(IsFree(c));
    for (const auto& r : world->scene.regions) EXPECT_TRUE(IsFree(r));
}

// A level with something in every table, and editing state that the reset must keep.
std::unique_ptr<World> EditedWorld() {
    auto world = MakeWorld();
    Scene& s = world->scene;
    s.charges[3] = {100, 110, -500, 2};
    s.charges[59] = {7, 8, 30, 1};
    s.regions[0] = {300, 300, 100, 50, 0x123456};
    s.regions[1] = {320, 300, 200, 60, 0x654321};
    s.goal = {900, 400, 5, 10};
    Particle& p = s.particle;
    p.launch.start_x = 500;
    p.launch.start_y = 600;
    p.launch.start_vx = 3;
    p.launch.thrust_ax = 40;
    p.launch.charge = -7;
    p.launch.drag = 0.05;
    p.x = 123;
    p.vx = 9;
    world->overlap_pixels.Rebuild(s);
    world->edit_mode = MODE_GOAL;
    world->edit_lock = 0;
    world->region_click_mode = REGION_CLICK_ADDS;
    world->defaults.charge = -42;
    world->undo.kind = UNDO_CHARGE;
    world->run.flags.running = true;
    world->run.clock.elapsed = 3.5;
    world->run.held.Set(Arrow::Left, true);
    world->trails.Reset({5, 6});
    world->trails.PushPath({7, 8});
    return world;
}

TEST(NewDocumentResetTest, FreesEverySlotAndKeepsEditingState) {
    auto world = EditedWorld();
    ASSERT_GT(world->overlap_pixels.pixel_count, 0);
    NewDocumentReset(*world);
    const Scene& s = world->scene;
    for (const auto& c : s.charges) {
        EXPECT_EQ(c.charge, 0);
        EXPECT_EQ(c.radius, 0);
    }
    for (const auto& r : s.regions) {
        EXPECT_EQ(r.strength, 0);
        EXPECT_EQ(r.radius, 0);
        EXPECT_EQ(r.color, 0u);
    }
    // Positions of freed slots and the goal's centre stay.
    EXPECT_EQ(s.charges[3].x, 100);
    EXPECT_EQ(s.charges[3].y, 110);
    EXPECT_EQ(s.regions[1].x, 320);
    EXPECT_EQ(s.goal.x, 900);
    EXPECT_EQ(s.goal.y, 400);
    EXPECT_EQ(s.goal.unused, 5);
    EXPECT_EQ(s.goal.radius, 0);
    ExpectDefaultParticle(s.particle);

    EXPECT_EQ(world->overlap_pixels.pixel_count, 0);
    EXPECT_TRUE(world->overlap_pixels.pixels.empty());
    EXPECT_EQ(world->undo.kind, 0);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_EDITS);

    EXPECT_EQ(world->edit_mode, MODE_GOAL);
    EXPECT_EQ(world->edit_lock, 0);
    EXPECT_EQ(world->defaults.charge, -42);
    EXPECT_TRUE(world->run.flags.running);
    EXPECT_EQ(world->run.clock.elapsed, 3.5);
    EXPECT_TRUE(world->run.held.Has(Arrow::Left));
    EXPECT_EQ(world->trails.path_count, 1);
    EXPECT_EQ(world->trails.path[1], (TrailPoint{7, 8}));
}

TEST(SceneTest, FreeSlotIsExactlyZero) {
    EXPECT_TRUE(IsFree(PointCharge{5, 5, 0.0, 3}));
    EXPECT_TRUE(IsFree(PointCharge{5, 5, -0.0, 3}));
    EXPECT_FALSE(IsFree(PointCharge{0, 0, -1e-300, 0}));
    EXPECT_TRUE(IsFree(MagneticRegion{1, 2, 0.0, 40, 7}));
    EXPECT_FALSE(IsFree(MagneticRegion{1, 2, -3, 0, 0}));
}

}  // namespace
}  // namespace zeph
