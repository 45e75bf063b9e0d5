/*
 * Checks that edits made through a DesignDocument reach the World's scene as single undo steps,
 * and that undo and redo bring back the exact scene bytes, the selection and the overlap pixels.
 * The document works directly on the World held by the fixture, so the tests compare copies of the
 * scene taken before and after an edit. A parameterised test puts each kind of edit through the
 * same step, undo and redo sequence. The remaining tests cover drags, clicks, refused edits and
 * test runs, where the stack must often stay untouched. Tests that place objects in the scene by
 * hand call Reset before they go on.
 */
#include "edit/design/design_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "edit/design/hit_test.h"
#include "tests/edit/design/design_test_support.h"

namespace zeph {
namespace {

using test::EmptyScene;
using test::PlaceCharge;
using test::PlaceRegion;

using test::Charge;
using test::Region;

bool SameBytes(const Scene& a, const Scene& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the world's overlap pixels are those of its scene.
bool OverlapCurrent(const World& world) {
    // Rebuilding from nothing gives a reference that does not depend on how the world's own pixels
    // were updated, so an undo that forgets to refresh them is noticed.
    OverlapPixels fresh;
    fresh.Rebuild(world.scene);
    return world.overlap_pixels.pixels == fresh.pixels;
}

// Charge 1 is so weak that its radius is 0, and charge 2 holds 111000, more than the accepted
// maximum, so edits have to cope with both. The regions are placed with the larger radius first,
// and their centres are only 20 pixels apart, so they overlap. With the start point and the goal
// there are seven objects.
Scene Fixture() {
    Scene scene = EmptyScene();
    PlaceCharge(scene, 0, 100, 100, 1000);
    PlaceCharge(scene, 1, 200, 100, 10);
    PlaceCharge(scene, 2, 300, 100, 111000);
    PlaceRegion(scene, 0, 500, 400, 100, 80);
    PlaceRegion(scene, 1, 520, 400, -300, 40);
    return scene;
}

class DesignDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world_ = MakeWorld();
        // SameBytes also sees padding, so the memory gets a known content before the fields are
        // assigned.
        std::memset(static_cast<void*>(&world_->scene), 0, sizeof world_->scene);
        world_->scene = Fixture();
        document_ = std::make_unique<DesignDocument>(*world_);
        // Comes after the scene is filled, so that the document starts from the fixture's objects
        // with an empty, clean stack.
        document_->Reset();
    }

    // Declared before document_, and therefore destroyed after it, because the document works on
    // this world.
    std::unique_ptr<World> world_;
    std::unique_ptr<DesignDocument> document_;
};

struct StepCase {
    std::string name;
    Selection selection;  // selected before the step
    std::function<void(DesignDocument&)> step;
};

// GoogleTest finds this by argument lookup and prints the name of a failing case; without it the
// case would appear as a dump of bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class DesignStepTest : public DesignDocumentTest, public ::testing::WithParamInterface<StepCase> {};

// Records scene and selection on both sides of the step, then goes back and forward once. The
// overlap pixels are checked after each move along the stack, since they are derived from the
// scene and are not covered by the byte comparison.
TEST_P(DesignStepTest, OneCommandUndoneAndRedoneToTheExactBytes) {
    document_->SetSelection(GetParam().selection);
    const Scene before = world_->scene;
    const Selection selection_before = document_->CurrentSelection();
    GetParam().step(*document_);
    const Scene after = world_->scene;
    const Selection selection_after = document_->CurrentSelection();
    ASSERT_EQ(document_->UndoStack()->count(), 1);
    // A step that changed nothing would let the undo and redo checks below pass without proving
    // anything.
    ASSERT_FALSE(SameBytes(before, after));
    EXPECT_FALSE(document_->UndoStack()->isClean());

    document_->UndoStack()->undo();
    EXPECT_TRUE(SameBytes(world_->scene, before));
    EXPECT_TRUE(OverlapCurrent(*world_));
    EXPECT_EQ(document_->CurrentSelection(), selection_before);
    // The clean state is the one before the step, so undoing must reach it again and not merely
    // restore the bytes.
    EXPECT_TRUE(document_->UndoStack()->isClean());
    document_->UndoStack()->redo();
    EXPECT_TRUE(SameBytes(world_->scene, after));
    EXPECT_TRUE(OverlapCurrent(*world_));
    EXPECT_EQ(document_->CurrentSelection(), selection_after);
}

// Each case starts from the fixture scene. Delete selects all seven objects, although the start
// point and goal cannot be removed. SetProperty raises region 1 from 40 to 200, past region 0's
// 80, so the regions trade slots and both undo and redo must bring the matching selection back.
const StepCase STEP_CASES[] = {
    {"Nudge", Selection({Charge(0), START_REF}), [](DesignDocument& d) { d.Nudge(10, 0); }},
    {"Drag", Selection({Charge(0)}),
     [](DesignDocument& d) {
         d.BeginDrag(100, 100);
         d.DragTo(150, 130);
         d.EndDrag();
     }},
    {"AddCharge", Selection({Charge(2)}), [](DesignDocument& d) { d.AddCharge(700, 600, -2000); }},
    {"AddRegion", Selection({Region(1)}), [](DesignDocument& d) { d.AddRegion(700, 600, 50, 60); }},
    {"Delete",
     Selection({Charge(0), Charge(1), Charge(2), Region(0), Region(1), START_REF, GOAL_REF}),
     [](DesignDocument& d) { d.Delete(); }},
    {"Duplicate", Selection({Charge(1), Region(0)}), [](DesignDocument& d) { d.Duplicate(); }},
    {"SetProperty", Selection({Region(1)}),
     [](DesignDocument& d) { d.SetProperty(Property::RegionRadius, "200"); }},
};

// The case name becomes part of the test name, so names must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Steps, DesignStepTest, ::testing::ValuesIn(STEP_CASES),
                         [](const auto& info) { return info.param.name; });

// The grab point is one pixel off the centre of charge 0 and that offset is kept: the pointer goes
// from (101, 99) to (141, 119), a move of 40 and 20, which takes the charge from (100, 100) to
// (140, 120).
TEST_F(DesignDocumentTest, ADragIsOneCommandHoweverManyMoves) {
    const Scene before = world_->scene;
    ASSERT_TRUE(document_->BeginDrag(101, 99));
    for (int i = 1; i <= 40; ++i) document_->DragTo(101 + i, 99 + i / 2);
    document_->EndDrag();
    EXPECT_EQ(document_->UndoStack()->count(), 1);
    EXPECT_EQ(world_->scene.charges[0].x, 140);
    EXPECT_EQ(world_->scene.charges[0].y, 120);

    // A second drag of the same charge must not merge into the first command, so the stack grows
    // to two and needs two undos.
    ASSERT_TRUE(document_->BeginDrag(140, 120));
    document_->DragTo(145, 120);
    document_->EndDrag();
    EXPECT_EQ(document_->UndoStack()->count(), 2);

    document_->UndoStack()->undo();
    document_->UndoStack()->undo();
    EXPECT_TRUE(SameBytes(world_->scene, before));
}

TEST_F(DesignDocumentTest, ADragBackToItsStartLeavesNoStep) {
    ASSERT_TRUE(document_->BeginDrag(100, 100));
    document_->DragTo(100.4, 100.9);
    document_->EndDrag();
    EXPECT_EQ(document_->UndoStack()->count(), 0);
    ASSERT_TRUE(document_->BeginDrag(100, 100));
    document_->DragTo(130, 100);
    document_->DragTo(100, 100);
    document_->EndDrag();
    EXPECT_EQ(document_->UndoStack()->count(), 0);
    EXPECT_EQ(world_->scene.charges[0].x, 100);
}

// The object's new position is snapped, not the distance moved. From 103 the pointer moves 14,
// giving 117, and the nearest multiple of 25 is 125; snapping the 14 itself would have given 128.
// In y, 104 goes back to 100.
TEST_F(DesignDocumentTest, DragSnapsTheGrabbedObject) {
    world_->scene.charges[0].x = 103;
    document_->Reset();
    document_->SetSnapGrid(25);
    ASSERT_TRUE(document_->BeginDrag(103, 100));
    document_->DragTo(117, 104);
    document_->EndDrag();
    EXPECT_EQ(world_->scene.charges[0].x, 125);
    EXPECT_EQ(world_->scene.charges[0].y, 100);
}

// The click lands 3 and 2 pixels off the centre, outside a radius of 0, so it only hits because
// small charges have a minimum reach. Deleting also takes the charge out of the selection.
TEST_F(DesignDocumentTest, AChargeWithNoSizeIsClickedAndDeleted) {
    ASSERT_EQ(world_->scene.charges[1].radius, 0);
    EXPECT_EQ(document_->ClickAt(203, 102, false), Charge(1));
    EXPECT_EQ(document_->CurrentSelection(), Selection({Charge(1)}));
    EXPECT_EQ(document_->Delete(), EditStatus::Done);
    EXPECT_TRUE(IsFree(world_->scene.charges[1]));
    EXPECT_TRUE(document_->CurrentSelection().empty());
}

TEST_F(DesignDocumentTest, TabCyclesFromTheSelectedObject) {
    // Seen from (521, 401), this charge is 1 pixel away, region 1 about 1.4 and region 0 about 21,
    // which is the order the cycle follows before it wraps round.
    PlaceCharge(world_->scene, 3, 520, 401, 10);
    document_->Reset();
    EXPECT_EQ(document_->ClickAt(521, 401, false), Charge(3));
    EXPECT_EQ(document_->CycleAt(521, 401), Region(1));
    EXPECT_EQ(document_->CycleAt(521, 401), Region(0));
    EXPECT_EQ(document_->CycleAt(521, 401), Charge(3));
    EXPECT_EQ(document_->CurrentSelection(), Selection({Charge(3)}));
}

TEST_F(DesignDocumentTest, SelectionCommandsAreNoSteps) {
    document_->SelectAll();
    EXPECT_EQ(document_->CurrentSelection().size(), 7u);
    // With the last argument true a click toggles, so the already selected charge 0 is dropped
    // while the others stay.
    document_->ClickAt(100, 100, true);
    EXPECT_FALSE(document_->CurrentSelection().Contains(Charge(0)));
    document_->SelectRect(90, 90, 210, 110, false);
    EXPECT_EQ(document_->CurrentSelection(), Selection({Charge(0), Charge(1)}));
    document_->ClearSelection();
    EXPECT_TRUE(document_->CurrentSelection().empty());
    EXPECT_EQ(document_->UndoStack()->count(), 0);
}

TEST_F(DesignDocumentTest, TheSixtyFirstChargeIsRefusedWithNothingChanged) {
    // The fixture already uses slots 0 to 2, so filling starts at 3.
    for (int i = 3; i < MAX_CHARGES; ++i) {
        ASSERT_EQ(document_->AddFromPalette(PaletteItem::NegativeCharge, 10 + i * 10, 300),
                  EditStatus::Done);
    }
    const Scene full = world_->scene;
    const int steps = document_->UndoStack()->count();
    EXPECT_EQ(document_->AddFromPalette(PaletteItem::PositiveCharge, 500, 500),
              EditStatus::ChargesFull);
    EXPECT_TRUE(SameBytes(world_->scene, full));
    EXPECT_EQ(document_->UndoStack()->count(), steps);
    EXPECT_EQ(CountObjects(world_->scene).charges, MAX_CHARGES);
}

// Both forms of SetProperty are tried, text above the maximum and a number half a unit below the
// minimum. The stored 111000 is out of range too, yet it must survive the refusal.
TEST_F(DesignDocumentTest, ARefusedValueIsNoStep) {
    document_->SetSelection(Selection({Charge(2)}));
    const ValueCheck check = document_->SetProperty(Property::ChargeValue, "200000");
    EXPECT_FALSE(check.value);
    EXPECT_FALSE(document_->SetProperty(Property::ChargeValue, -100000.5).value);
    EXPECT_EQ(world_->scene.charges[2].charge, 111000);
    EXPECT_EQ(document_->UndoStack()->count(), 0);
}

TEST_F(DesignDocumentTest, ATestRunPutsTheSceneBackAndLeavesTheStack) {
    document_->SetSelection(Selection({Charge(0)}));
    document_->Nudge(1, 0);
    const Scene before = world_->scene;
    document_->BeginTestRun();
    // Edits are turned away while a run is on, so the step count stays at the one nudge made
    // before it.
    EXPECT_EQ(document_->Nudge(1, 0), EditStatus::Unchanged);
    // Writing the particle directly imitates what a running simulation does to the scene, and
    // EndTestRun has to take it back.
    world_->scene.particle.x = 640;
    world_->scene.particle.vx = 35;
    document_->EndTestRun();
    EXPECT_TRUE(SameBytes(world_->scene, before));
    EXPECT_EQ(document_->UndoStack()->count(), 1);
    EXPECT_EQ(document_->CurrentSelection(), Selection({Charge(0)}));
}

// The undo moves the stack at once but leaves the running scene alone. When the run ends, the
// scene shown must be the one without the nudge, not the nudged one that was there when the run
// began.
TEST_F(DesignDocumentTest, AnUndoDuringATestRunShowsWhenTheRunEnds) {
    const Scene opened = world_->scene;
    document_->SetSelection(Selection({Charge(0)}));
    document_->Nudge(0, 5);
    document_->BeginTestRun();
    world_->scene.particle.x = 640;
    const Scene running = world_->scene;
    document_->UndoStack()->undo();
    EXPECT_TRUE(SameBytes(world_->scene, running));
    document_->EndTestRun();
    EXPECT_TRUE(SameBytes(world_->scene, opened));
    EXPECT_EQ(document_->UndoStack()->index(), 0);
}

}  // namespace
}  // namespace zeph
