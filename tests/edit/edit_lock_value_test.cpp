// The edit lock as the settings file can leave it: any 32-bit value. The rules compare it with 1
// and with 0 apart, so a value that is neither lets clicks edit while the edit commands stay
// grey and the marker and the cursor read-out stay hidden.
#include <gtest/gtest.h>

#include "edit/edit_commands.h"
#include "edit/pointer_edit.h"
#include "edit_test_support.h"
#include "render/hud.h"
#include "resources/command_ids.h"

namespace zeph {
namespace {

using test::Ok;
using test::RecordingSurface;
using test::ScriptedHost;

TEST(EditLockValueTest, NeitherZeroNorOneAllowsClicksButGreysCommandsAndHidesTheMarker) {
    for (const std::int32_t lock : {5, -1}) {
        auto world = MakeWorld();
        world->edit_lock = lock;
        ScriptedHost host;
        RecordingSurface surface;

        host.charge.answers.push_back(Ok<ChargeDlgData>());
        EXPECT_TRUE(OnLButtonDown(*world, host, surface, 100, 100)) << lock;
        EXPECT_EQ(host.charge.shown.size(), 1u) << lock;
        EXPECT_FALSE(IsFree(world->scene.charges[0])) << lock;

        EXPECT_TRUE(OnRButtonDown(*world, surface, 100, 100)) << lock;
        EXPECT_TRUE(IsFree(world->scene.charges[0])) << lock;

        for (const int id :
             {ID_EDIT_UNDO, ID_EDIT_CHARGE, ID_EDIT_FIELD, ID_EDIT_START, ID_EDIT_GOAL}) {
            EXPECT_FALSE(QueryEditCommand(*world, id)->enabled) << lock << " " << id;
        }
        EXPECT_EQ(QueryEditCommand(*world, ID_EDIT_LOCK)->check, lock);

        surface.Forget();
        DrawModeMarker(*world, surface);
        EXPECT_EQ(surface.calls, 0) << lock;
        EXPECT_TRUE(DrawCursorReadout(*world, surface, 5, 6)) << lock;
        EXPECT_TRUE(surface.texts.empty()) << lock;
    }
}

}  // namespace
}  // namespace zeph
