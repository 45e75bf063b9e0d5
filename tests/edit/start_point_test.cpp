// Between runs the live position stays on the start point through every edit of it: the stop
// command's status line, drawn with no run active, shows the start point as it now is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit/pointer_edit.h"
#include "edit/undo.h"
#include "edit_test_support.h"
#include "model/world.h"
#include "render/hud.h"
#include "run/game_run.h"

namespace zeph {
namespace {

using test::Ok;
using test::RecordingSurface;
using test::ScriptedHost;

class QuietRunHost final : public RunHost {
  public:
    void SetRunTimer() override {}
    void KillRunTimer() override {}
    void ShowMessage(const std::string&, MessageIcon) override {}
};

struct StartPointFixture {
    std::unique_ptr<World> world = test::EditableWorld();
    ScriptedHost host;
    RecordingSurface surface;
    QuietRunHost run_host;

    // A miss of the start point in start mode, confirmed: the start point moves to the click.
    void MoveStart(int x, int y) {
        world->edit_mode = MODE_START;
        host.start.answers.push_back(Ok<StartDlgData>());
        ASSERT_TRUE(OnLButtonDown(*world, host, surface, x, y));
    }
    void Undo() { ASSERT_TRUE(OnEditUndo(*world, surface)); }
    // The position text of the status line the stop command draws.
    std::string EscPosition() {
        surface.Forget();
        OnGameStop(*world, surface, run_host);
        return surface.texts.size() >= 2 ? surface.texts[1] : "no status line";
    }
};

struct StartPointCase {
    const char* name;
    std::function<void(StartPointFixture&)> steps;
    const char* shown;
};

void PrintTo(const StartPointCase& c, std::ostream* os) { *os << c.name; }

class StartPointBetweenRuns : public testing::TestWithParam<StartPointCase> {};

TEST_P(StartPointBetweenRuns, EscShowsTheStartPoint) {
    StartPointFixture f;
    GetParam().steps(f);
    EXPECT_EQ(f.EscPosition(), GetParam().shown);
    EXPECT_TRUE(f.host.AllAnswersUsed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPointBetweenRuns,
    testing::Values(StartPointCase{"MovedByTheStartDialog",
                                   [](StartPointFixture& f) { f.MoveStart(700, 500); },
                                   "(700.,500.)"},
                    StartPointCase{"MovedBackByUndo",
                                   [](StartPointFixture& f) {
                                       f.MoveStart(700, 500);
                                       f.Undo();
                                   },
                                   "(20.,200.)"},
                    StartPointCase{"MovedAgainByRedo",
                                   [](StartPointFixture& f) {
                                       f.MoveStart(700, 500);
                                       f.Undo();
                                       f.Undo();
                                   },
                                   "(700.,500.)"},
                    StartPointCase{"MovedAfterARun",
                                   [](StartPointFixture& f) {
                                       f.world->scene.particle.launch.start_vx = 40;
                                       OnGameStart(*f.world, f.surface, f.run_host);
                                       for (int i = 0; i < 10; ++i)
                                           RunTick(*f.world, f.surface, f.run_host);
                                       OnGameStop(*f.world, f.surface, f.run_host);
                                       f.MoveStart(300, 600);
                                   },
                                   "(300.,600.)"},
                    StartPointCase{"ResetByNew",
                                   [](StartPointFixture& f) {
                                       f.MoveStart(700, 500);
                                       NewDocumentReset(*f.world);
                                   },
                                   "(20.,200.)"}),
    [](const testing::TestParamInfo<StartPointCase>& info) {
        return std::string(info.param.name);
    });

// During a run the live position is the run's: an undo of the start point leaves it.
TEST(StartPointInARun, UndoLeavesTheLivePosition) {
    StartPointFixture f;
    f.MoveStart(700, 500);
    f.world->scene.particle.launch.start_vx = 40;
    OnGameStart(*f.world, f.surface, f.run_host);
    for (int i = 0; i < 10; ++i) RunTick(*f.world, f.surface, f.run_host);
    const double x = f.world->scene.particle.x;
    ASSERT_NE(x, 700);
    f.Undo();
    EXPECT_EQ(f.world->scene.particle.launch.start_x, 20);
    EXPECT_EQ(f.world->scene.particle.x, x);
}

}  // namespace
}  // namespace zeph
