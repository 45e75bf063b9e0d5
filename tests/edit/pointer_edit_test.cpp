#include "edit/pointer_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "edit/scene_slots.h"
#include "edit_test_support.h"
#include "model/overlap_pixels.h"

namespace zeph {
namespace {

using test::Cancel;
using test::Ok;
using test::RecordingSurface;
using test::ScriptedHost;

class PointerEditTest : public ::testing::Test {
  protected:
    std::unique_ptr<World> world = test::EditableWorld();
    ScriptedHost host;
    RecordingSurface surface;

    void SetCharge(int slot, double x, double y, double charge) {
        world->scene.charges[slot] = {x, y, charge, ChargeRadius(charge)};
    }
    void SetRegion(int slot, double x, double y, double strength, double radius) {
        world->scene.regions[slot] = {x, y, strength, radius, RegionColor(strength)};
    }
    bool Left(int x, int y) { return OnLButtonDown(*world, host, surface, x, y); }
    bool Right(int x, int y) { return OnRButtonDown(*world, surface, x, y); }
    // Places a region through the dialog, as a user would.
    void PlaceRegion(int x, int y, double strength, double radius) {
        world->edit_mode = MODE_REGION;
        host.region.answers.push_back(Ok<RegionDlgData>([=](RegionDlgData& d) {
            d.m_strength = strength;
            d.m_radius = radius;
        }));
        ASSERT_TRUE(Left(x, y));
    }
    std::vector<double> Radii() const {
        std::vector<double> radii;
        for (const MagneticRegion& r : world->scene.regions) radii.push_back(r.radius);
        return radii;
    }
    void TearDown() override { EXPECT_TRUE(host.AllAnswersUsed()); }
};

TEST(ChargeRadiusTest, StepsOfWholeSquareRoots) {
    struct Case {
        double charge;
        double radius;
    };
    const Case cases[] = {
        {1000, std::sqrt(7.0)},
        {-1000, std::sqrt(5.0)},
        {100000, std::sqrt(667.0)},
        {-100000, std::sqrt(665.0)},
        {30, 1},
        {30.9, 1},
        {29, 0},
        {-270, 1},
        {-269, 0},
        {480, 2},
        {10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ChargeRadius(c.charge), c.radius) << c.charge;
}

// A left click on a charge edits it (snapping to its centre, the dialog showing the whole part of
// the charge); elsewhere it prepares a new charge in the first free slot at the click.
struct ChargeClickCase {
    const char* name;
    std::vector<PointCharge> charges;  // slots 0, 1, ...; radius from ChargeRadius
    int px, py;
    double shown;  // the dialog's prefill
    int slot;      // the slot written on OK
    double x, y;   // its position afterwards
};

void PrintTo(const ChargeClickCase& c, std::ostream* os) { *os << c.name; }

class ChargeClickTest : public PointerEditTest,
                        public ::testing::WithParamInterface<ChargeClickCase> {};

TEST_P(ChargeClickTest, LeftClickEditsTheHitChargeOrPlacesANewOne) {
    const ChargeClickCase& c = GetParam();
    for (std::size_t i = 0; i < c.charges.size(); ++i) {
        SetCharge(static_cast<int>(i), c.charges[i].x, c.charges[i].y, c.charges[i].charge);
    }
    const Scene before = world->scene;
    host.charge.answers.push_back(Ok<ChargeDlgData>());

    EXPECT_TRUE(Left(c.px, c.py));

    ASSERT_EQ(host.charge.shown.size(), 1u);
    EXPECT_EQ(host.charge.shown[0].m_charge, c.shown);
    const PointCharge& target = world->scene.charges[c.slot];
    EXPECT_EQ(target.x, c.x);
    EXPECT_EQ(target.y, c.y);
    EXPECT_EQ(target.charge, c.shown);
    EXPECT_EQ(target.radius, ChargeRadius(c.shown));
    EXPECT_EQ(world->defaults.charge, c.shown);
    for (int i = 0; i < MAX_CHARGES; ++i) {
        if (i == c.slot) continue;
        EXPECT_TRUE(test::SameCharge(world->scene.charges[i], before.charges[i])) << i;
    }
    EXPECT_EQ(world->undo.kind, UNDO_CHARGE);
    EXPECT_EQ(world->undo.index, c.slot);
    EXPECT_TRUE(test::SameCharge(world->undo.point_charge, before.charges[c.slot]));
    EXPECT_EQ(surface.FieldClears(), 1);
    EXPECT_TRUE(surface.Drew());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChargeClickTest,
    ::testing::Values(
        // 480 has radius exactly 2: the rim counts.
        ChargeClickCase{"Rim", {{100, 100, 480, 0}}, 102, 100, 480, 0, 100, 100},
        ChargeClickCase{"BeyondRim", {{100, 100, 480, 0}}, 103, 100, 1000, 1, 103, 100},
        ChargeClickCase{"RadiusZeroCentre", {{50, 50, 10, 0}}, 50, 50, 10, 0, 50, 50},
        ChargeClickCase{
            "WholePartAndSnap", {{200.6, 300.9, -1500.7, 0}}, 201, 301, -1500, 0, 200, 300},
        ChargeClickCase{"HigherSlotWins",
                        {{100, 100, 5000, 0}, {103, 100, 5000, 0}},
                        101,
                        100,
                        5000,
                        1,
                        103,
                        100},
        ChargeClickCase{"FirstFreeSlotAfterAGap",
                        {{100, 100, 5000, 0}, {300, 100, 0, 0}, {500, 100, 5000, 0}},
                        700,
                        100,
                        1000,
                        1,
                        700,
                        100}),
    [](const auto& info) { return std::string(info.param.name); });

// A right click deletes only with the strict test; the highest hit slot goes.
struct ChargeDeleteCase {
    const char* name;
    std::vector<PointCharge> charges;
    int px, py;
    int deleted;  // -1: nothing
};

void PrintTo(const ChargeDeleteCase& c, std::ostream* os) { *os << c.name; }

class ChargeDeleteTest : public PointerEditTest,
                         public ::testing::WithParamInterface<ChargeDeleteCase> {};

TEST_P(ChargeDeleteTest, RightClickDeletesTheHighestStrictHit) {
    const ChargeDeleteCase& c = GetParam();
    for (std::size_t i = 0; i < c.charges.size(); ++i) {
        SetCharge(static_cast<int>(i), c.charges[i].x, c.charges[i].y, c.charges[i].charge);
    }
    const Scene before = world->scene;

    EXPECT_EQ(Right(c.px, c.py), c.deleted >= 0);

    for (int i = 0; i < MAX_CHARGES; ++i) {
        const PointCharge& now = world->scene.charges[i];
        if (i == c.deleted) {
            EXPECT_EQ(now.charge, 0);
            EXPECT_EQ(now.radius, 0);
            EXPECT_EQ(now.x, before.charges[i].x);
            EXPECT_EQ(now.y, before.charges[i].y);
        } else {
            EXPECT_TRUE(test::SameCharge(now, before.charges[i])) << i;
        }
    }
    EXPECT_EQ(world->undo.kind, c.deleted >= 0 ? UNDO_CHARGE : UNDO_NOTHING);
    EXPECT_EQ(surface.FieldClears(), 1);
    EXPECT_TRUE(surface.Drew());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChargeDeleteTest,
    ::testing::Values(ChargeDeleteCase{"Rim", {{100, 100, 480, 0}}, 102, 100, -1},
                      ChargeDeleteCase{"Inside", {{100, 100, 480, 0}}, 101, 101, 0},
                      ChargeDeleteCase{"RadiusZero", {{50, 50, 10, 0}}, 50, 50, -1},
                      ChargeDeleteCase{
                          "HigherSlot", {{100, 100, 5000, 0}, {103, 100, 5000, 0}}, 101, 100, 1},
                      ChargeDeleteCase{"Miss", {{100, 100, 5000, 0}}, 300, 300, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEditTest, ChargeZeroFreesTheSlotAtTheClick) {
    host.charge.answers.push_back(Ok<ChargeDlgData>([](ChargeDlgData& d) { d.m_charge = 0; }));
    EXPECT_TRUE(Left(40, 60));
    const PointCharge& c = world->scene.charges[0];
    EXPECT_EQ(c.charge, 0);
    EXPECT_EQ(c.radius, 0);
    EXPECT_EQ(c.x, 40);
    EXPECT_EQ(c.y, 60);
    EXPECT_EQ(FirstFreeCharge(world->scene), 0);
}

TEST_F(PointerEditTest, CancelledChargeDialogChangesNothingButRedraws) {
    SetCharge(0, 100, 100, 480);
    world->undo.kind = UNDO_GOAL;
    const Scene before = world->scene;
    host.charge.answers.push_back(Cancel<ChargeDlgData>());
    EXPECT_FALSE(Left(101, 100));
    EXPECT_TRUE(test::SameScene(world->scene, before));
    EXPECT_EQ(world->undo.kind, UNDO_GOAL);
    EXPECT_EQ(world->defaults.charge, 1000);
    EXPECT_EQ(surface.FieldClears(), 1);
}

TEST_F(PointerEditTest, AllSixtyChargesUsed) {
    for (int i = 0; i < MAX_CHARGES; ++i) SetCharge(i, 10 + 15 * i, 400, 5000);
    const Scene before = world->scene;

    EXPECT_FALSE(Left(500, 600));  // no free slot: no dialog
    EXPECT_EQ(host.Showings(), 0u);
    EXPECT_TRUE(test::SameScene(world->scene, before));
    EXPECT_EQ(surface.FieldClears(), 1);
    EXPECT_TRUE(surface.Drew());

    host.charge.answers.push_back(Ok<ChargeDlgData>([](ChargeDlgData& d) { d.m_charge = -700; }));
    EXPECT_TRUE(Left(10 + 15 * 59, 401));  // still editable
    EXPECT_EQ(world->scene.charges[59].charge, -700);
}

TEST_F(PointerEditTest, AllFifteenRegionsUsed) {
    world->edit_mode = MODE_REGION;
    for (int i = 0; i < MAX_REGIONS; ++i) SetRegion(i, 30 + 60 * i, 400, 100, 25);
    SetRegion(14, 30 + 60 * 13 + 20, 400, 100, 25);  // overlaps slot 13
    world->overlap_pixels.pixels.clear();
    world->overlap_pixels.pixel_count = 0;
    const Scene before = world->scene;

    for (const std::int32_t mode : {REGION_CLICK_EDITS, REGION_CLICK_ADDS}) {
        world->region_click_mode = mode;
        EXPECT_FALSE(Left(500, 700));
        EXPECT_EQ(host.Showings(), 0u);
        EXPECT_TRUE(test::SameScene(world->scene, before));
        EXPECT_GT(world->overlap_pixels.pixel_count, 0)
            << "the rebuild rule applies without a dialog";
    }
    EXPECT_EQ(surface.FieldClears(), 2);

    world->region_click_mode = REGION_CLICK_ADDS;  // adding never edits: no slot, no dialog
    EXPECT_FALSE(Left(30, 400));
    world->region_click_mode = REGION_CLICK_EDITS;
    host.region.answers.push_back(Ok<RegionDlgData>());
    EXPECT_TRUE(Left(30, 400));
    EXPECT_EQ(host.region.shown.size(), 1u);
}

// The start point is hit within 10 pixels, inclusive.
struct StartClickCase {
    const char* name;
    int px, py;
    bool hit;
};

void PrintTo(const StartClickCase& c, std::ostream* os) { *os << c.name; }

class StartClickTest : public PointerEditTest,
                       public ::testing::WithParamInterface<StartClickCase> {};

TEST_P(StartClickTest, HitEditsInPlaceMissMovesWithTheDefaults) {
    const StartClickCase& c = GetParam();
    world->edit_mode = MODE_START;
    Particle& p = world->scene.particle;
    p.launch.start_vx = 3;
    p.launch.start_vy = -4;
    p.launch.charge = -20;
    p.launch.thrust_ax = 7;
    p.launch.thrust_ay = 8;
    p.launch.drag = 0.25;
    world->defaults.start_vx = 1;
    world->defaults.start_vy = 2;
    world->defaults.particle_charge = 30;
    world->defaults.thrust_ax = 40;
    world->defaults.thrust_ay = 50;
    world->defaults.drag = 0.5;
    host.start.answers.push_back(Ok<StartDlgData>([](StartDlgData& d) {
        d.m_vx = 9;
        d.m_drag = 29;
    }));

    EXPECT_TRUE(Left(c.px, c.py));

    ASSERT_EQ(host.start.shown.size(), 1u);
    const StartDlgData& shown = host.start.shown[0];
    if (c.hit) {
        EXPECT_EQ(shown.m_vx, 3);
        EXPECT_EQ(shown.m_vy, -4);
        EXPECT_EQ(shown.m_charge, -20);
        EXPECT_EQ(shown.m_ax, 7);
        EXPECT_EQ(shown.m_ay, 8);
        EXPECT_EQ(shown.m_drag, 25);
        EXPECT_EQ(p.launch.start_x, 20);
        EXPECT_EQ(p.launch.start_y, 200);
    } else {
        EXPECT_EQ(shown.m_vx, 1);
        EXPECT_EQ(shown.m_vy, 2);
        EXPECT_EQ(shown.m_charge, 30);
        EXPECT_EQ(shown.m_ax, 40);
        EXPECT_EQ(shown.m_ay, 50);
        EXPECT_EQ(shown.m_drag, 50);
        EXPECT_EQ(p.launch.start_x, c.px);
        EXPECT_EQ(p.launch.start_y, c.py);
    }
    // Every launch setting and its default take the confirmed values.
    EXPECT_EQ(p.launch.start_vx, 9);
    EXPECT_EQ(world->defaults.start_vx, 9);
    EXPECT_EQ(p.launch.start_vy, shown.m_vy);
    EXPECT_EQ(world->defaults.start_vy, shown.m_vy);
    EXPECT_EQ(p.launch.charge, shown.m_charge);
    EXPECT_EQ(world->defaults.particle_charge, shown.m_charge);
    EXPECT_EQ(p.launch.thrust_ax, shown.m_ax);
    EXPECT_EQ(p.launch.thrust_ay, shown.m_ay);
    EXPECT_EQ(world->defaults.thrust_ax, shown.m_ax);
    EXPECT_EQ(world->defaults.thrust_ay, shown.m_ay);
    EXPECT_EQ(p.launch.drag, 29 * 0.01);
    EXPECT_EQ(world->defaults.drag, 29 * 0.01);
    // The redraw put the live position on the start point.
    EXPECT_EQ(p.x, p.launch.start_x);
    EXPECT_EQ(p.y, p.launch.start_y);
    EXPECT_EQ(world->undo.kind, UNDO_START);
    EXPECT_EQ(world->undo.launch.start_x, 20);
    EXPECT_EQ(world->undo.launch.drag, 0.25);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartClickTest,
                         ::testing::Values(StartClickCase{"DistanceSquared100", 26, 208, true},
                                           StartClickCase{"DistanceSquared113", 28, 207, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEditTest, DragIsShownAndTakenInPercent) {
    world->edit_mode = MODE_START;
    world->scene.particle.launch.drag = 0.05;
    host.start.answers.push_back(Ok<StartDlgData>());
    EXPECT_TRUE(Left(20, 200));
    ASSERT_EQ(host.start.shown.size(), 1u);
    EXPECT_EQ(host.start.shown[0].m_drag, 0.05 * 100);
    EXPECT_EQ(host.start.shown[0].m_drag, 5);
    EXPECT_EQ(world->scene.particle.launch.drag, 5 * 0.01);
    EXPECT_EQ(world->scene.particle.launch.drag, 0.05);
}

TEST_F(PointerEditTest, GoalAfterNewMovesUnlessExactlyOnItsOldCentre) {
    world->edit_mode = MODE_GOAL;
    world->scene.goal = {300, 300, 0, 40};
    NewDocumentReset(*world);
    ASSERT_EQ(world->scene.goal.radius, 0);

    host.goal.answers.push_back(Ok<GoalDlgData>());
    EXPECT_TRUE(Left(301, 300));
    EXPECT_EQ(host.goal.shown.back().m_radius, 3);  // the default
    EXPECT_EQ(world->scene.goal.x, 301);
    EXPECT_EQ(world->scene.goal.radius, 3);

    NewDocumentReset(*world);
    host.goal.answers.push_back(Ok<GoalDlgData>());
    EXPECT_TRUE(Left(301, 300));  // d2 = 0 <= 0: the radius-0 goal is hit
    EXPECT_EQ(host.goal.shown.back().m_radius, 0);
    EXPECT_EQ(world->scene.goal.x, 301);
    EXPECT_EQ(world->undo.kind, UNDO_GOAL);
    EXPECT_EQ(world->undo.goal.radius, 0);
}

TEST_F(PointerEditTest, GoalHitPrefillsItsExactRadiusAndKeepsItsPlace) {
    world->edit_mode = MODE_GOAL;
    world->scene.goal = {500.5, 400.5, 0, 2.5};
    host.goal.answers.push_back(Ok<GoalDlgData>([](GoalDlgData& d) { d.m_radius = 60; }));
    EXPECT_TRUE(Left(502, 401));  // d2 = 2.5 <= 6.25
    EXPECT_EQ(host.goal.shown.back().m_radius, 2.5);
    EXPECT_EQ(world->scene.goal.x, 500.5);
    EXPECT_EQ(world->scene.goal.y, 400.5);
    EXPECT_EQ(world->scene.goal.radius, 60);
    EXPECT_EQ(world->defaults.goal_radius, 60);

    // The hit is judged with the radius before the edit.
    host.goal.answers.push_back(Ok<GoalDlgData>([](GoalDlgData& d) { d.m_radius = 1; }));
    EXPECT_TRUE(Left(550, 400));
    EXPECT_EQ(world->scene.goal.x, 500.5);
    EXPECT_EQ(world->scene.goal.radius, 1);
}

TEST_F(PointerEditTest, RegionHitShowsWholePartsAddModeAlwaysPreparesANewRegion) {
    world->edit_mode = MODE_REGION;
    SetRegion(0, 300.7, 300.2, 150.9, 80.6);
    host.region.answers.push_back(Ok<RegionDlgData>());
    EXPECT_TRUE(Left(310, 310));
    EXPECT_EQ(host.region.shown.back().m_strength, 150);
    EXPECT_EQ(host.region.shown.back().m_radius, 80);
    EXPECT_EQ(world->scene.regions[0].x, 300);
    EXPECT_EQ(world->scene.regions[0].y, 300);
    EXPECT_EQ(world->scene.regions[0].radius, 80);
    EXPECT_EQ(world->scene.regions[0].color, RegionColor(150));
    EXPECT_EQ(world->defaults.region_strength, 150);

    world->region_click_mode = REGION_CLICK_ADDS;
    host.region.answers.push_back(Ok<RegionDlgData>([](RegionDlgData& d) { d.m_radius = 20; }));
    EXPECT_TRUE(Left(310, 310));
    EXPECT_EQ(host.region.shown.back().m_strength, 150);  // last confirmed values
    EXPECT_EQ(host.region.shown.back().m_radius, 80);
    EXPECT_EQ(world->scene.regions[1].x, 310);
    EXPECT_EQ(world->scene.regions[1].radius, 20);
    EXPECT_EQ(CountUsedRegions(world->scene), 2);
    EXPECT_GT(world->overlap_pixels.pixel_count, 0);
}

TEST_F(PointerEditTest, RegionRimIsOutside) {
    world->edit_mode = MODE_REGION;
    SetRegion(0, 300, 300, 100, 50);
    host.region.answers.push_back(Ok<RegionDlgData>());
    EXPECT_TRUE(Left(350, 300));
    EXPECT_EQ(host.region.shown.back().m_radius, 50);  // the default, not the region's
    EXPECT_EQ(CountUsedRegions(world->scene), 2);
    EXPECT_FALSE(Right(300, 250));  // on the first one's rim, outside the second
}

TEST_F(PointerEditTest, RegionInsideARegionIsEditedAndDeleted) {
    PlaceRegion(520, 400, 300, 20);  // placed first, re-ordered behind the large one
    PlaceRegion(500, 400, 100, 100);
    ASSERT_EQ(world->scene.regions[0].radius, 100);
    ASSERT_EQ(world->scene.regions[1].radius, 20);

    struct Case {
        int px, py;
        int slot;
    };
    for (const Case c : {Case{525, 400, 1}, Case{450, 400, 0}}) {
        host.region.answers.push_back(Ok<RegionDlgData>());
        EXPECT_TRUE(Left(c.px, c.py));
        EXPECT_EQ(host.region.shown.back().m_radius, c.slot == 1 ? 20 : 100);
    }
    for (const Case c : {Case{525, 400, 1}, Case{450, 400, 0}}) {
        auto copy = test::EditableWorld();
        *copy = *world;
        RecordingSurface s;
        EXPECT_TRUE(OnRButtonDown(*copy, s, c.px, c.py));
        EXPECT_EQ(copy->scene.regions[c.slot].strength, 0);
        EXPECT_EQ(copy->scene.regions[1 - c.slot].strength,
                  world->scene.regions[1 - c.slot].strength);
        EXPECT_EQ(copy->undo.index, c.slot);
    }
}

TEST_F(PointerEditTest, NewRegionIsSortedInAndUndoFollowsIt) {
    PlaceRegion(100, 100, 100, 50);
    PlaceRegion(300, 100, 200, 40);
    PlaceRegion(500, 100, 300, 30);
    ASSERT_EQ(Radii()[0], 50);
    ASSERT_EQ(Radii()[1], 40);
    ASSERT_EQ(Radii()[2], 30);

    PlaceRegion(700, 300, 400, 45);  // placed in slot 3

    const std::vector<double> radii = Radii();
    EXPECT_EQ((std::vector<double>(radii.begin(), radii.begin() + 4)),
              (std::vector<double>{50, 45, 40, 30}));
    EXPECT_EQ(world->undo.kind, UNDO_REGION);
    EXPECT_EQ(world->undo.index, 1);
}

TEST_F(PointerEditTest, StrengthZeroLeavesTheSlotFreeAndItsColour) {
    world->edit_mode = MODE_REGION;
    world->scene.regions[0].color = 0x123456;
    host.region.answers.push_back(Ok<RegionDlgData>([](RegionDlgData& d) { d.m_strength = 0; }));
    EXPECT_TRUE(Left(400, 400));
    EXPECT_EQ(world->scene.regions[0].strength, 0);
    EXPECT_EQ(world->scene.regions[0].radius, 50);
    EXPECT_EQ(world->scene.regions[0].color, 0x123456u);
    EXPECT_EQ(CountUsedRegions(world->scene), 0);
    EXPECT_EQ(world->defaults.region_strength, 0);
}

TEST_F(PointerEditTest, CancelledRegionDialogStillRebuildsTheOverlapPixels) {
    world->edit_mode = MODE_REGION;
    SetRegion(0, 300, 300, 100, 60);
    const OverlapPixel stale{1, 1, 0x999999};
    world->overlap_pixels.pixels = {stale};
    world->overlap_pixels.pixel_count = 1;
    host.region.answers.push_back(Cancel<RegionDlgData>());
    EXPECT_FALSE(Left(700, 700));
    EXPECT_EQ(world->overlap_pixels.pixel_count, 1) << "one region in use: no rebuild";

    SetRegion(1, 340, 300, 100, 60);
    host.region.answers.push_back(Cancel<RegionDlgData>());
    EXPECT_FALSE(Left(310, 300));
    EXPECT_GT(world->overlap_pixels.pixel_count, 1);
    EXPECT_EQ(world->overlap_pixels.pixels.size(),
              static_cast<std::size_t>(world->overlap_pixels.pixel_count));
    EXPECT_EQ(world->undo.kind, UNDO_NOTHING);
    EXPECT_EQ(surface.FieldClears(), 2);
}

TEST_F(PointerEditTest, DeletingOneOfTwoOverlappingRegionsRebuilds) {
    world->edit_mode = MODE_REGION;
    SetRegion(0, 300, 300, 100, 60);
    SetRegion(1, 340, 300, 100, 60);
    world->overlap_pixels.Rebuild(world->scene);
    ASSERT_GT(world->overlap_pixels.pixel_count, 0);

    EXPECT_TRUE(Right(380, 300));  // only inside slot 1
    EXPECT_EQ(world->scene.regions[1].strength, 0);
    EXPECT_EQ(world->scene.regions[1].radius, 0);
    EXPECT_EQ(world->scene.regions[1].color, 0u);
    EXPECT_EQ(world->scene.regions[1].x, 340);
    EXPECT_EQ(world->overlap_pixels.pixel_count, 0);

    // The very last region goes without a rebuild: the old list stays.
    world->overlap_pixels.pixels = {OverlapPixel{1, 1, 0x999999}};
    world->overlap_pixels.pixel_count = 1;
    EXPECT_TRUE(Right(300, 300));
    EXPECT_EQ(CountUsedRegions(world->scene), 0);
    EXPECT_EQ(world->overlap_pixels.pixel_count, 1);
}

TEST_F(PointerEditTest, RightClickInStartAndGoalModesOnlyRedraws) {
    world->scene.goal = {300, 300, 0, 40};
    SetCharge(0, 20, 200, 5000);
    for (std::int32_t mode : {MODE_START, MODE_GOAL}) {
        world->edit_mode = mode;
        const Scene before = world->scene;
        surface.Forget();
        EXPECT_FALSE(Right(20, 200));
        EXPECT_FALSE(Right(300, 300));
        EXPECT_TRUE(test::SameScene(world->scene, before));
        EXPECT_EQ(surface.FieldClears(), 2);
    }
}

// While editing is locked or a run is active neither button changes or draws anything.
struct BlockedCase {
    int lock;
    int running;
};
std::string BlockedName(const BlockedCase& c) {
    return std::string(c.lock ? "Locked" : "") + (c.lock && c.running ? "And" : "") +
           (c.running ? "Running" : "");
}
void PrintTo(const BlockedCase& c, std::ostream* os) {
    *os << "edit lock " << c.lock << ", running " << c.running;
}

class BlockedClickTest : public PointerEditTest,
                         public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedClickTest, BothButtonsAreIgnored) {
    world->edit_lock = GetParam().lock;
    world->run.flags.running = GetParam().running;
    SetCharge(0, 100, 100, 5000);
    SetRegion(0, 300, 300, 100, 60);
    world->scene.goal = {500, 500, 0, 20};
    const Scene before = world->scene;
    for (std::int32_t mode : {MODE_CHARGE, MODE_START, MODE_GOAL, MODE_REGION}) {
        world->edit_mode = mode;
        for (auto [x, y] : {std::pair{100, 100}, std::pair{300, 300}, std::pair{20, 200},
                            std::pair{500, 500}, std::pair{800, 700}}) {
            EXPECT_FALSE(Left(x, y));
            EXPECT_FALSE(Right(x, y));
        }
    }
    EXPECT_EQ(host.Showings(), 0u);
    EXPECT_EQ(surface.calls, 0);
    EXPECT_TRUE(test::SameScene(world->scene, before));
    EXPECT_EQ(world->undo.kind, UNDO_NOTHING);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedClickTest,
                         ::testing::Values(BlockedCase{1, 0}, BlockedCase{0, 1}, BlockedCase{1, 1}),
                         [](const auto& info) { return BlockedName(info.param); });

TEST(SortRegionsTest, ExchangeSortIsNotStable) {
    Scene scene;
    UndoRecord undo;
    scene.regions[0] = {0, 0, 10, 1, 0};
    scene.regions[1] = {1, 0, 11, 1, 0};
    scene.regions[2] = {2, 0, 12, 2, 0};
    undo.kind = UNDO_REGION;
    undo.index = 0;
    SortRegionsByRadius(scene, undo);
    EXPECT_EQ(scene.regions[0].x, 2);
    EXPECT_EQ(scene.regions[1].x, 1);
    EXPECT_EQ(scene.regions[2].x, 0);
    EXPECT_EQ(scene.regions[2].strength, 10);
    EXPECT_EQ(undo.index, 2);

    undo.kind = UNDO_CHARGE;  // the index of another kind is left alone
    undo.index = 0;
    scene.regions[3] = {3, 0, 13, 5, 0};
    SortRegionsByRadius(scene, undo);
    EXPECT_EQ(scene.regions[0].x, 3);
    EXPECT_EQ(undo.index, 0);
}

TEST(FirstFreeSlotTest, LowestFreeOrMinusOne) {
    Scene scene;
    EXPECT_EQ(FirstFreeCharge(scene), 0);
    EXPECT_EQ(FirstFreeRegion(scene), 0);
    for (auto& c : scene.charges) c.charge = -1;
    for (auto& r : scene.regions) r.strength = 1;
    EXPECT_EQ(FirstFreeCharge(scene), -1);
    EXPECT_EQ(FirstFreeRegion(scene), -1);
    scene.charges[37].charge = 0;
    scene.regions[9].strength = 0;
    EXPECT_EQ(FirstFreeCharge(scene), 37);
    EXPECT_EQ(FirstFreeRegion(scene), 9);
}

}  // namespace
}  // namespace zeph
