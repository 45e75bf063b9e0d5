#include "edit/undo.h"

#include <gtest/gtest.h>

#include <functional>

#include "edit/pointer_edit.h"
#include "edit/scene_slots.h"
#include "edit_test_support.h"

namespace zeph {
namespace {

using test::Cancel;
using test::Ok;
using test::RecordingSurface;
using test::ScriptedHost;

class UndoTest : public ::testing::Test {
  public:
    std::unique_ptr<World> world = test::EditableWorld();
    ScriptedHost host;
    RecordingSurface surface;

    bool Left(std::int32_t mode, int x, int y) {
        world->edit_mode = mode;
        return OnLButtonDown(*world, host, surface, x, y);
    }
    bool Right(std::int32_t mode, int x, int y) {
        world->edit_mode = mode;
        return OnRButtonDown(*world, surface, x, y);
    }
    bool Undo() { return OnEditUndo(*world, surface); }

    void SetUp() override {
        // A small level to edit: two charges, two overlapping regions, a goal, a start point.
        Scene& s = world->scene;
        s.charges[0] = {100, 100, 5000, ChargeRadius(5000)};
        s.charges[1] = {200, 100, -3000, ChargeRadius(-3000)};
        s.regions[0] = {400, 400, 200, 80, RegionColor(200)};
        s.regions[1] = {460, 400, -100, 60, RegionColor(-100)};
        s.goal = {900, 600, 0, 15};
        s.particle.launch.start_x = 50;
        s.particle.launch.start_y = 300;
        world->overlap_pixels.Rebuild(s);
    }
    void TearDown() override { EXPECT_TRUE(host.AllAnswersUsed()); }
};

// Undo exchanges: the first brings back the scene before the edit, the second the edit itself.
struct EditCase {
    const char* name;
    std::function<void(UndoTest&)> edit;
    std::int32_t kind;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class UndoTwiceTest : public UndoTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UndoTwiceTest, FirstUndoRestoresSecondRedoes) {
    const Scene before = world->scene;
    GetParam().edit(*this);
    const Scene after = world->scene;
    ASSERT_FALSE(test::SameScene(before, after));
    ASSERT_EQ(world->undo.kind, GetParam().kind);

    surface.Forget();
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(test::SameScene(world->scene, before));
    EXPECT_EQ(surface.FieldClears(), 1);
    EXPECT_TRUE(surface.Drew());
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(test::SameScene(world->scene, after));
    EXPECT_EQ(world->undo.kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoTwiceTest,
    ::testing::Values(
        EditCase{"PlaceCharge",
                 [](UndoTest& t) {
                     t.host.charge.answers.push_back(Ok<ChargeDlgData>());
                     t.Left(MODE_CHARGE, 600, 100);
                 },
                 UNDO_CHARGE},
        EditCase{"EditCharge",
                 [](UndoTest& t) {
                     t.host.charge.answers.push_back(
                         Ok<ChargeDlgData>([](ChargeDlgData& d) { d.m_charge = 90000; }));
                     t.Left(MODE_CHARGE, 101, 100);
                 },
                 UNDO_CHARGE},
        EditCase{"DeleteCharge", [](UndoTest& t) { t.Right(MODE_CHARGE, 200, 101); }, UNDO_CHARGE},
        EditCase{"MoveStart",
                 [](UndoTest& t) {
                     t.host.start.answers.push_back(Ok<StartDlgData>([](StartDlgData& d) {
                         d.m_vx = 5;
                         d.m_vy = -6;
                         d.m_charge = -40;
                         d.m_ax = 100;
                         d.m_ay = 200;
                         d.m_drag = 7;
                     }));
                     t.Left(MODE_START, 700, 500);
                 },
                 UNDO_START},
        EditCase{"MoveGoal",
                 [](UndoTest& t) {
                     t.host.goal.answers.push_back(
                         Ok<GoalDlgData>([](GoalDlgData& d) { d.m_radius = 44; }));
                     t.Left(MODE_GOAL, 100, 600);
                 },
                 UNDO_GOAL},
        EditCase{"EditRegion",
                 [](UndoTest& t) {
                     t.host.region.answers.push_back(
                         Ok<RegionDlgData>([](RegionDlgData& d) { d.m_strength = -5000; }));
                     t.Left(MODE_REGION, 380, 400);
                 },
                 UNDO_REGION},
        EditCase{"DeleteRegion", [](UndoTest& t) { t.Right(MODE_REGION, 500, 400); }, UNDO_REGION}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, NothingSavedOnlyRedraws) {
    const Scene before = world->scene;
    EXPECT_FALSE(Undo());
    EXPECT_TRUE(test::SameScene(world->scene, before));
    EXPECT_EQ(surface.FieldClears(), 1);
    EXPECT_TRUE(surface.Drew());
}

TEST_F(UndoTest, PlacedChargeIsFreedAndComesBackWithItsRadius) {
    host.charge.answers.push_back(Ok<ChargeDlgData>([](ChargeDlgData& d) { d.m_charge = 1000; }));
    Left(MODE_CHARGE, 600, 100);
    ASSERT_EQ(world->undo.index, 2);
    Undo();
    EXPECT_EQ(world->scene.charges[2].charge, 0);
    EXPECT_EQ(FirstFreeCharge(world->scene), 2);
    Undo();
    EXPECT_EQ(world->scene.charges[2].charge, 1000);
    EXPECT_EQ(world->scene.charges[2].radius, ChargeRadius(1000));
}

TEST_F(UndoTest, UndoTouchesOnlyTheLaunchSettings) {
    host.start.answers.push_back(Ok<StartDlgData>([](StartDlgData& d) { d.m_vx = 5; }));
    Left(MODE_START, 700, 500);
    world->scene.particle.x = 123;  // live state, as a run leaves it
    world->scene.particle.vx = 4;
    // Undo redraws, which puts the live position on the start point; the velocity stays.
    Undo();
    EXPECT_EQ(world->scene.particle.launch.start_x, 50);
    EXPECT_EQ(world->scene.particle.x, 50);
    EXPECT_EQ(world->scene.particle.vx, 4);
}

TEST_F(UndoTest, RegionReorderedUndoActsOnItsNewSlot) {
    Scene& s = world->scene;
    s.regions[0] = {100, 100, 100, 50, RegionColor(100)};
    s.regions[1] = {300, 100, 200, 40, RegionColor(200)};
    s.regions[2] = {500, 100, 300, 30, RegionColor(300)};
    s.regions[3] = {};
    s.regions[4] = {};
    host.region.answers.push_back(Ok<RegionDlgData>([](RegionDlgData& d) {
        d.m_strength = 400;
        d.m_radius = 45;
    }));
    Left(MODE_REGION, 700, 300);
    ASSERT_EQ(s.regions[1].radius, 45);
    const Scene placed = s;

    EXPECT_TRUE(Undo());
    EXPECT_EQ(s.regions[1].strength, 0);
    EXPECT_EQ(CountUsedRegions(s), 3);
    for (int i : {0, 2, 3}) EXPECT_TRUE(test::SameRegion(s.regions[i], placed.regions[i]));
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(test::SameRegion(s.regions[1], placed.regions[1]));
}

TEST_F(UndoTest, RegionUndoUpdatesTheOverlapPixelsButDoesNotReorder) {
    const int lens = world->overlap_pixels.pixel_count;
    ASSERT_GT(lens, 0);
    host.region.answers.push_back(Ok<RegionDlgData>([](RegionDlgData& d) { d.m_radius = 10; }));
    Left(MODE_REGION, 380, 400);  // region 0 shrinks to 10 and is sorted behind region 1
    ASSERT_EQ(world->scene.regions[0].radius, 60);
    ASSERT_EQ(world->scene.regions[1].radius, 10);
    EXPECT_LT(world->overlap_pixels.pixel_count, lens);

    Undo();
    EXPECT_EQ(world->scene.regions[1].radius, 80) << "back in its new slot, not re-ordered";
    EXPECT_EQ(world->scene.regions[0].radius, 60);
    EXPECT_EQ(world->overlap_pixels.pixel_count, lens);
}

TEST_F(UndoTest, OnlyTheSecondOfTwoEditsAlternates) {
    host.charge.answers.push_back(Ok<ChargeDlgData>());
    Left(MODE_CHARGE, 600, 100);
    host.goal.answers.push_back(Ok<GoalDlgData>());
    Left(MODE_GOAL, 100, 600);
    const Scene after = world->scene;
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(world->scene.charges[2].charge, 1000) << "the first edit stays";
    EXPECT_EQ(world->scene.goal.x, 900);
    Undo();
    EXPECT_TRUE(test::SameScene(world->scene, after));
}

TEST_F(UndoTest, CancelledDialogBetweenKeepsTheSnapshot) {
    host.charge.answers.push_back(Ok<ChargeDlgData>([](ChargeDlgData& d) { d.m_charge = 777; }));
    Left(MODE_CHARGE, 101, 100);
    host.goal.answers.push_back(Cancel<GoalDlgData>());
    EXPECT_FALSE(Left(MODE_GOAL, 100, 600));
    host.region.answers.push_back(Cancel<RegionDlgData>());
    EXPECT_FALSE(Left(MODE_REGION, 400, 400));
    EXPECT_TRUE(Undo());
    EXPECT_EQ(world->scene.charges[0].charge, 5000);
}

TEST_F(UndoTest, PrefillsAfterUndoAreTheLastConfirmedValues) {
    host.charge.answers.push_back(Ok<ChargeDlgData>([](ChargeDlgData& d) { d.m_charge = 2500; }));
    Left(MODE_CHARGE, 600, 100);
    host.start.answers.push_back(Ok<StartDlgData>([](StartDlgData& d) { d.m_drag = 12; }));
    Left(MODE_START, 700, 500);
    Undo();
    host.start.answers.push_back(Cancel<StartDlgData>());
    Left(MODE_START, 300, 700);  // not on the restored start (50, 300)
    EXPECT_EQ(host.start.shown.back().m_drag, 12 * 0.01 * 100);
    host.charge.answers.push_back(Cancel<ChargeDlgData>());
    Left(MODE_CHARGE, 800, 100);
    EXPECT_EQ(host.charge.shown.back().m_charge, 2500);
}

}  // namespace
}  // namespace zeph
