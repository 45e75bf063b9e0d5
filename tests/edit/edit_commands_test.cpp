#include "edit/edit_commands.h"

#include <gtest/gtest.h>

#include "edit/scene_slots.h"
#include "edit_test_support.h"
#include "resources/command_ids.h"

namespace zeph {
namespace {

using test::RecordingSurface;
using test::ScriptedHost;

constexpr int kGatedCommands[] = {ID_EDIT_UNDO, ID_EDIT_CHARGE, ID_EDIT_FIELD, ID_EDIT_START,
                                  ID_EDIT_GOAL};

struct ModeCase {
    int id;
    std::int32_t mode;
};
constexpr ModeCase kModes[] = {{ID_EDIT_CHARGE, MODE_CHARGE},
                               {ID_EDIT_FIELD, MODE_REGION},
                               {ID_EDIT_START, MODE_START},
                               {ID_EDIT_GOAL, MODE_GOAL}};

class EditCommandsTest : public ::testing::Test {
  protected:
    std::unique_ptr<World> world = test::EditableWorld();
    ScriptedHost host;
    RecordingSurface surface;

    bool Run(int id) { return RunEditCommand(*world, surface, host, id); }
    CommandState Query(int id) {
        const auto state = QueryEditCommand(*world, id);
        EXPECT_TRUE(state.has_value()) << id;
        return state.value_or(CommandState{});
    }
    // An undoable charge edit, so that a working undo would show.
    void PrepareUndo() {
        world->scene.charges[0] = {100, 100, 5000, ChargeRadius(5000)};
        world->undo.kind = UNDO_CHARGE;
        world->undo.index = 0;
        world->undo.point_charge = {};
    }
};

struct BlockCase {
    const char* name;
    int lock;
    int running;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockedCommandsTest : public EditCommandsTest,
                            public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedCommandsTest, FiveCommandsAreGreyAndDoNothingTheLockStillToggles) {
    PrepareUndo();
    world->edit_lock = GetParam().lock;
    world->run.flags.running = GetParam().running;
    world->edit_mode = MODE_GOAL;
    for (int id : kGatedCommands) {
        EXPECT_FALSE(Query(id).enabled) << id;
        EXPECT_FALSE(Run(id)) << id;
    }
    EXPECT_EQ(world->edit_mode, MODE_GOAL);
    EXPECT_EQ(world->scene.charges[0].charge, 5000);
    EXPECT_EQ(surface.calls, 0);

    const CommandState lock = Query(ID_EDIT_LOCK);
    EXPECT_TRUE(lock.enabled);
    EXPECT_EQ(lock.check, GetParam().lock);
    EXPECT_FALSE(Run(ID_EDIT_LOCK));
    EXPECT_EQ(world->edit_lock, 1 - GetParam().lock);
    EXPECT_EQ(Query(ID_EDIT_LOCK).check, 1 - GetParam().lock);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedCommandsTest,
                         ::testing::Values(BlockCase{"Locked", 1, 0}, BlockCase{"Running", 0, 1},
                                           BlockCase{"LockedAndRunning", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditCommandsTest, ExactlyTheCurrentModeIsChecked) {
    for (const ModeCase& current : kModes) {
        world->edit_mode = current.mode;
        int checked = 0;
        for (const ModeCase& m : kModes) {
            const CommandState s = Query(m.id);
            EXPECT_TRUE(s.enabled);
            ASSERT_TRUE(s.check.has_value());
            EXPECT_EQ(*s.check, m.mode == current.mode ? 1 : 0);
            checked += *s.check;
        }
        EXPECT_EQ(checked, 1);
    }
    EXPECT_FALSE(Query(ID_EDIT_UNDO).check.has_value());
    EXPECT_TRUE(Query(ID_EDIT_UNDO).enabled) << "enabled even with nothing saved";
}

TEST_F(EditCommandsTest, ModeCommandSetsTheModeAndRedrawsWithoutClearing) {
    for (const ModeCase& m : kModes) {
        for (int repeat = 0; repeat < 2; ++repeat) {  // the current mode redraws as well
            surface.Forget();
            EXPECT_FALSE(Run(m.id));
            EXPECT_EQ(world->edit_mode, m.mode);
            EXPECT_TRUE(surface.Drew());
            EXPECT_EQ(surface.FieldClears(), 0);
            ASSERT_FALSE(surface.ellipses.empty());
            EXPECT_EQ(surface.ellipses.back(), (RecordingSurface::Box{960, 0, 980, 20}));
        }
    }
}

TEST_F(EditCommandsTest, LockInvalidatesAndClearsTheMarkerBox) {
    EXPECT_FALSE(Run(ID_EDIT_LOCK));
    EXPECT_EQ(world->edit_lock, 1);
    EXPECT_EQ(host.invalidations, 1);
    ASSERT_EQ(surface.rectangles.size(), 1u);
    EXPECT_EQ(surface.rectangles[0], (RecordingSurface::Box{960, 0, 980, 20}));
    EXPECT_EQ(surface.calls, 1);
    EXPECT_FALSE(Query(ID_EDIT_CHARGE).enabled);
    Run(ID_EDIT_LOCK);
    EXPECT_EQ(world->edit_lock, 0);
    EXPECT_EQ(host.invalidations, 2);
}

TEST_F(EditCommandsTest, UndoRunsThroughTheGate) {
    PrepareUndo();
    EXPECT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(world->scene.charges[0].charge, 0);
    EXPECT_EQ(surface.FieldClears(), 1);
    world->undo.kind = UNDO_NOTHING;
    EXPECT_FALSE(Run(ID_EDIT_UNDO)) << "nothing exchanged: the scene is unchanged";
}

TEST_F(EditCommandsTest, SpaceTogglesOnlyInRegionModeOutsideARun) {
    EXPECT_TRUE(Query(ID_TOGGLE_OVERLAY).enabled);
    for (std::int32_t mode : {MODE_CHARGE, MODE_START, MODE_GOAL}) {
        world->edit_mode = mode;
        EXPECT_FALSE(Run(ID_TOGGLE_OVERLAY));
        EXPECT_EQ(world->region_click_mode, REGION_CLICK_EDITS);
    }
    EXPECT_EQ(surface.calls, 0);

    world->edit_mode = MODE_REGION;
    Run(ID_TOGGLE_OVERLAY);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_ADDS);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0], "重ね");
    EXPECT_EQ(surface.FieldClears(), 0);
    Run(ID_TOGGLE_OVERLAY);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_EDITS);
    EXPECT_EQ(surface.texts.back(), "上書");

    surface.Forget();
    world->run.flags.running = true;
    EXPECT_TRUE(Query(ID_TOGGLE_OVERLAY).enabled);
    Run(ID_TOGGLE_OVERLAY);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_EDITS);
    EXPECT_EQ(surface.calls, 0);
}

TEST_F(EditCommandsTest, SpaceUnderTheLockChangesTheValueWithoutDrawing) {
    world->edit_mode = MODE_REGION;
    world->edit_lock = 1;
    Run(ID_TOGGLE_OVERLAY);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_ADDS);
    EXPECT_EQ(surface.calls, 0);
    Run(ID_EDIT_LOCK);
    surface.Forget();
    Run(ID_EDIT_FIELD);
    ASSERT_FALSE(surface.texts.empty());
    EXPECT_EQ(surface.texts.back(), "重ね");
}

TEST_F(EditCommandsTest, OtherIdsAreNotTheEditors) {
    for (int id :
         {int{ID_GAME_START}, int{ID_GAME_STOP}, int{ID_FILE_SAVE}, int{ID_APP_ABOUT}, 0}) {
        EXPECT_FALSE(QueryEditCommand(*world, id).has_value()) << id;
        EXPECT_FALSE(Run(id));
    }
    EXPECT_EQ(surface.calls, 0);
}

}  // namespace
}  // namespace zeph
