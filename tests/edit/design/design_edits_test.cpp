/*
 * Exercises the functions that edit a Scene directly, without a document or undo stack: moving,
 * adding, deleting, duplicating, sorting regions and snapping to a grid. Objects are named by kind
 * and slot, and regions are kept with the largest radius first, so an edit can shift a region to
 * another slot. Such edits therefore hand back the selection rewritten for the new slots. An
 * addition that does not fit must leave the scene as it was, which the tests check against a copy.
 */
#include "edit/design/design_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/design/design_commands.h"
#include "tests/edit/design/design_test_support.h"

namespace zeph {
namespace {

using test::EmptyScene;
using test::FullOfCharges;
using test::PlaceCharge;
using test::PlaceRegion;

using test::Charge;
using test::Region;

struct MoveCase {
    std::string name;
    double left_x;  // the selection: a charge here and one at 500, both at y 300
    PixelOffset wanted;
    // The offset really applied, which is shorter than the wanted one when an edge stops the
    // selection.
    PixelOffset moved;
};

class MoveSelectionTest : public ::testing::TestWithParam<MoveCase> {};

// The returned offset must match what happened to both selected charges, so that their distance is
// kept. The third charge shows that unselected objects stay put.
TEST_P(MoveSelectionTest, StopsTogetherAtTheFieldsEdge) {
    const MoveCase& c = GetParam();
    Scene scene = EmptyScene();
    PlaceCharge(scene, 0, c.left_x, 300, 1000);
    PlaceCharge(scene, 1, 500, 300, 1000);
    PlaceCharge(scene, 2, 700, 300, 1000);  // not selected
    const Selection selection({Charge(0), Charge(1)});
    EXPECT_EQ(MoveSelection(scene, selection, c.wanted), c.moved);
    EXPECT_EQ(scene.charges[0].x, c.left_x + c.moved.dx);
    EXPECT_EQ(scene.charges[1].x, 500 + c.moved.dx);
    EXPECT_EQ(scene.charges[1].y, 300 + c.moved.dy);
    EXPECT_EQ(scene.charges[2].x, 700);
}

// Positions run from 0 to 999 across and 0 to 749 down. In RightEdgeByTheOther the charge at 500
// has only 499 left, so the one at 100 moves 499 as well instead of 600. From y 300 there are 449
// left downwards. An object already outside at -5 may not go further out, but may move back in by
// the full 7.
const MoveCase MOVE_CASES[] = {
    {"Inside", 100, {-30, 20}, {-30, 20}},
    {"LeftEdgeStopsBoth", 5, {-10, 0}, {-5, 0}},
    {"RightEdgeByTheOther", 100, {600, 0}, {499, 0}},
    {"BottomEdge", 100, {0, 1000}, {0, 449}},
    {"TopEdge", 100, {0, -1000}, {0, -300}},
    {"OutsideNotFurtherOut", -5, {-3, 0}, {0, 0}},
    {"OutsideBackIn", -5, {7, 0}, {7, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoveSelectionTest, ::testing::ValuesIn(MOVE_CASES),
                         [](const auto& info) { return info.param.name; });

// The launch position and the particle's current position must move together, here from (20, 700)
// to (30, 695). Thrust and velocity are not positions and keep their values.
TEST(MoveSelectionTest, StartPointMovesTheLaunchAndParticleNotTheThrust) {
    Scene scene = EmptyScene();
    scene.particle.thrust_x = 7;
    scene.particle.thrust_y = -3;
    scene.particle.vx = 2;
    const Selection selection({START_REF});
    EXPECT_EQ(MoveSelection(scene, selection, {10, -5}), (PixelOffset{10, -5}));
    EXPECT_EQ(scene.particle.launch.start_x, 30);
    EXPECT_EQ(scene.particle.launch.start_y, 695);
    EXPECT_EQ(scene.particle.x, 30);
    EXPECT_EQ(scene.particle.y, 695);
    EXPECT_EQ(scene.particle.thrust_x, 7);
    EXPECT_EQ(scene.particle.thrust_y, -3);
    EXPECT_EQ(scene.particle.vx, 2);
}

// Both arrays are filled first, so either addition finds no free slot. The refusal must come
// before anything is written, and no added object may be reported.
TEST(AddTest, TheSixtyFirstChargeAndSixteenthRegionChangeNothing) {
    Scene scene = FullOfCharges();
    for (int i = 0; i < MAX_REGIONS; ++i) PlaceRegion(scene, i, 50 + 60 * i, 600, 100, 20);
    const Scene before = scene;
    const Selection selection({Charge(3)});
    const AddResult charge = AddCharge(scene, selection, 500, 500, 1000);
    EXPECT_EQ(charge.status, EditStatus::ChargesFull);
    EXPECT_TRUE(charge.added.empty());
    const AddResult region = AddRegion(scene, selection, 500, 500, 100, 50);
    EXPECT_EQ(region.status, EditStatus::RegionsFull);
    EXPECT_TRUE(SameScene(scene, before));
    EXPECT_EQ(CountObjects(scene), (ObjectCounts{60, 15}));
}

TEST(AddTest, ChargeInTheFirstFreeSlotAtAWholeInFieldPixel) {
    // Leaves the last slot free, and the next line frees slot 4 as well, so the test can tell that
    // the lowest free slot is taken.
    Scene scene = FullOfCharges(59);
    FreeSlot(scene.charges[4]);
    // The position is brought into the field and cut to whole pixels: 1200.7 becomes 999 and 30.9
    // becomes 30, not 31.
    const AddResult result = AddCharge(scene, {}, 1200.7, 30.9, -3000);
    ASSERT_EQ(result.status, EditStatus::Done);
    EXPECT_EQ(result.added, Selection({Charge(4)}));
    EXPECT_EQ(scene.charges[4].x, 999);
    EXPECT_EQ(scene.charges[4].y, 30);
    EXPECT_EQ(scene.charges[4].radius, ChargeRadius(-3000));
    // A charge of 0 is refused as a value even though a slot is still free.
    EXPECT_EQ(AddCharge(scene, {}, 1, 1, 0).status, EditStatus::InvalidValue);
}

// A radius of 60 belongs between 80 and 40, so the new region takes slot 1 and the old region 1
// moves to slot 2. The result reports both: the new object, and the former selection under its new
// slot.
TEST(AddTest, RegionTakesItsPlaceByRadiusAndTheSelectionFollows) {
    Scene scene = EmptyScene();
    PlaceRegion(scene, 0, 100, 100, 100, 80);
    PlaceRegion(scene, 1, 200, 100, 200, 40);
    const AddResult result = AddRegion(scene, Selection({Region(1)}), 300, 100, -500, 60);
    ASSERT_EQ(result.status, EditStatus::Done);
    EXPECT_EQ(result.added, Selection({Region(1)}));
    EXPECT_EQ(result.followed, Selection({Region(2)}));
    EXPECT_EQ(scene.regions[1].strength, -500);
    EXPECT_EQ(scene.regions[1].color, RegionColor(-500));
    EXPECT_EQ(scene.regions[2].strength, 200);
}

// The start point and goal are skipped without an error. Alone they make the call Unchanged; mixed
// with others, the rest is still deleted and the status is Done.
TEST(DeleteTest, FreesChargesAndRegionsAndSkipsStartAndGoal) {
    Scene scene = EmptyScene();
    PlaceCharge(scene, 2, 100, 100, 10);
    PlaceRegion(scene, 0, 300, 300, 100, 50);
    const Scene before = scene;
    EXPECT_EQ(DeleteSelection(scene, Selection({START_REF, GOAL_REF})), EditStatus::Unchanged);
    EXPECT_TRUE(SameScene(scene, before));
    EXPECT_EQ(DeleteSelection(scene, Selection({Charge(2), Region(0), GOAL_REF})),
              EditStatus::Done);
    EXPECT_TRUE(IsFree(scene.charges[2]));
    EXPECT_TRUE(IsFree(scene.regions[0]));
    EXPECT_EQ(scene.goal.radius, 10);
}

TEST(DuplicateTest, CopiesOffsetTogetherOrRefusedWhole) {
    // 58 charges leave exactly two free slots, just enough for the two selected ones.
    Scene scene = FullOfCharges(58);
    // At x 995 only 4 pixels remain before 999, and that limits the copies of the charges too: all
    // shift by 4 across, while the 10 downwards is not cut. The group thus keeps its shape.
    PlaceRegion(scene, 0, 995, 300, 100, 50);
    const Selection two({Charge(0), Charge(1), Region(0), START_REF});
    const AddResult result = DuplicateSelection(scene, two);
    ASSERT_EQ(result.status, EditStatus::Done);
    EXPECT_EQ(result.added, Selection({Charge(58), Charge(59), Region(1)}));
    EXPECT_EQ(scene.charges[58].x, scene.charges[0].x + 4);
    EXPECT_EQ(scene.charges[59].y, scene.charges[1].y + 10);
    EXPECT_EQ(scene.regions[1].x, 999);
    // The start point was selected but is neither copied nor moved.
    EXPECT_EQ(scene.particle.launch.start_x, 20);

    const Scene full = scene;
    EXPECT_EQ(DuplicateSelection(scene, Selection({Charge(0)})).status, EditStatus::ChargesFull);
    EXPECT_TRUE(SameScene(scene, full));
}

TEST(SortRegionsTest, SelectionFollowsTheRegionsToTheirNewSlots) {
    Scene scene = EmptyScene();
    PlaceRegion(scene, 0, 100, 100, 1, 80);
    PlaceRegion(scene, 1, 200, 100, 2, 50);
    PlaceRegion(scene, 2, 300, 100, 3, 30);
    // Written past the edit functions to break the order: the radii are now 80, 100 and 30, so the
    // first two must trade places. The strengths 1, 2 and 3 serve to tell the regions apart, and
    // the goal passes through the selection unchanged.
    scene.regions[1].radius = 100;
    const Selection followed = SortRegions(scene, Selection({Region(1), Region(2), GOAL_REF}));
    EXPECT_EQ(scene.regions[0].strength, 2);
    EXPECT_EQ(scene.regions[1].strength, 1);
    EXPECT_EQ(scene.regions[2].strength, 3);
    EXPECT_EQ(followed, Selection({Region(0), Region(2), GOAL_REF}));
}

// With a grid of 25, 37 is 12 away from 25 and 13 away from 50, so it goes down, while 38 goes up.
// A grid of 0 means no snapping and returns the value as it is.
TEST(SnapToGridTest, NearestMultiple) {
    EXPECT_EQ(SnapToGrid(12, 5), 10);
    EXPECT_EQ(SnapToGrid(13, 5), 15);
    EXPECT_EQ(SnapToGrid(37, 25), 25);
    EXPECT_EQ(SnapToGrid(38, 25), 50);
    EXPECT_EQ(SnapToGrid(-4, 10), 0);
    EXPECT_EQ(SnapToGrid(17, 0), 17);
}

}  // namespace
}  // namespace zeph
