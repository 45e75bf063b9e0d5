#include <QMessageBox>

#include "app_fixture.h"
#include "modal_script.h"

namespace zeph::test {
namespace {

class RunTest : public AppFixture {};

// Whether anything is drawn in the band of the status line.
bool BandHasInk(const ImageSurface& surface) {
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (surface.PixelAt(x, y) != WHITE) return true;
        }
    }
    return false;
}

TEST_F(RunTest, LeavingTheFieldShowsGameOverWithTheFieldDrawnBehindIt) {
    Start();
    world().scene.particle.launch.start_x = 999.5;
    world().scene.particle.launch.start_vx = 100;
    ModalScript script;
    script.Expect<QMessageBox>([this](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "Game Over");
        EXPECT_EQ(box->windowTitle().toStdString(), "Zeph");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        // The run is over but not yet ended: its status line is on the field.
        EXPECT_TRUE(world().run.flags.running);
        EXPECT_FALSE(world().run.flags.timer_active);
        EXPECT_FALSE(view()->RunTimerActive());
        EXPECT_TRUE(BandHasInk(view()->surface()));
        box->accept();
    });
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    Settle();
    EXPECT_FALSE(world().run.flags.running);
    // Cleared and redrawn in edit state: the status line is gone.
    EXPECT_FALSE(BandHasInk(view()->surface()));
}

TEST_F(RunTest, StartInsideTheGoalShowsClearWithItsTime) {
    Start();
    world().scene.goal = GoalZone{20, 200, 0, 5};
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "Clear! おめでとう  ﾀｲﾑ : 2.e-004秒");
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->accept();
    });
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    Settle();
    EXPECT_FALSE(world().run.flags.running);
}

}  // namespace
}  // namespace zeph::test
