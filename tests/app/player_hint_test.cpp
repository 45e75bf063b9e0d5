// ヒント in the player's window: a course level's forgiving plan, or a plan searched for any other
// level while the window goes on, shown as a path with a mark for each key message; the run after
// it is kept as hinted and earns bronze at most.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <fstream>

#include "app/player/player_window.h"
#include "app/player/widgets/clear_dialog.h"
#include "app/player/widgets/course_strip.h"
#include "modal_script.h"
#include "model/runs_store.h"
#include "play/level_info.h"
#include "player_fixture.h"
#include "solve/search.h"
#include "solve/simplify.h"

namespace zeph::test {
namespace {

// The particle starts at (100, 375) moving right at 200 px/s past a positive charge that bends
// its path, and reaches the goal at (700, 375) after about three seconds, with or without keys.
Scene BentShot() {
    Scene scene;
    LaunchSettings& launch = scene.particle.launch;
    launch.start_x = 100;
    launch.start_y = 375;
    launch.start_vx = 200;
    scene.charges[0] = PointCharge{400, 300, 2000, 6};
    scene.goal = GoalZone{700, 375, 0, 40};
    return scene;
}

const QString HINTED_LINE = QString::fromUtf8("ヒントを見た走りです（メダルは銅まで）");

class PlayerHintTest : public PlayerFixture {
  protected:
    // A course of one level, 01-level, whose par of 10 s any clear beats, with a forgiving plan
    // of an up arrow held for four ticks.
    void WriteCourse() {
        ASSERT_TRUE(QDir(dir_.path()).mkpath("levels"));
        const std::string path = LocalPath(Path("levels/01-level"));
        ASSERT_TRUE(WriteLevelFile(path, BentShot(), {}).ok);
        std::ofstream(ParSolutionPath(path)) << "# result " << ClearMessageText(10) << "\n";
        std::ofstream(ForgivingPlanPath(path)) << "1 up down\n5 up up\n";
        std::ofstream(LocalPath(Path("levels/course.txt"))) << "01-level\n";
    }
    // A clear as PlayerFixture's, with ヒント grey during the run.
    QString ClearAndClose() {
        return PlayerFixture::ClearAndClose([this] {
            EXPECT_FALSE(app_->QueryCommand(ID_COURSE_HINT)->enabled) << "ヒント during a run";
        });
    }
};

// A course level's hint is its forgiving plan: its path as the run plays it, a mark where each
// key message arrives. The run after it is kept with the note and earns bronze; the next earns the
// par medal.
TEST_F(PlayerHintTest, ACourseLevelsHintIsItsForgivingPlan) {
    WriteCourse();
    Start(1, {"--course"});
    ASSERT_EQ(player().hint(), nullptr);
    app_->OnCommand(ID_COURSE_HINT);
    ASSERT_NE(player().hint(), nullptr);
    const std::vector<KeyEvent> plan = {{1, Arrow::Up, true}, {5, Arrow::Up, false}};
    const Track expected = TrackOfRun(world().scene, plan, 72000);
    ASSERT_EQ(player().hint()->points.size(), expected.points.size());
    EXPECT_EQ(player().hint()->points.back().y, expected.points.back().y);
    EXPECT_NE(expected.points.back().y, TrackOfRun(world().scene, {}, 72000).points.back().y);
    const std::vector<PlayerLayer::HintMark>& marks = player().layer().hint_marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].at.x, expected.At(0).x);
    EXPECT_TRUE(marks[0].down);
    EXPECT_EQ(marks[1].at.x, expected.At(4).x);
    EXPECT_EQ(marks[1].arrow, Arrow::Up);
    EXPECT_FALSE(marks[1].down);

    const QString hinted = ClearAndClose();
    EXPECT_TRUE(hinted.contains(HINTED_LINE)) << hinted.toStdString();
    EXPECT_TRUE(hinted.contains(QString::fromUtf8("今回: 銅"))) << hinted.toStdString();
    EXPECT_EQ(player().hint(), nullptr) << "the hint was for that run";
    EXPECT_EQ(player().progress().medal, Medal::Bronze);
    ASSERT_TRUE(player().progress().best);
    EXPECT_TRUE(player().progress().best->hinted);

    const QString own = ClearAndClose();
    EXPECT_FALSE(own.contains(HINTED_LINE)) << own.toStdString();
    EXPECT_TRUE(own.contains(QString::fromUtf8("今回: パー"))) << own.toStdString();
    EXPECT_TRUE(own.contains(QString::fromUtf8("ベスト: パー"))) << own.toStdString();
    EXPECT_EQ(player().progress().medal, Medal::Par);
}

// A level outside the course is searched on a worker: the window answers meanwhile, the strip
// says so, and the plan found is the hint. A level without a plan says that none was found.
TEST_F(PlayerHintTest, ALevelOutsideTheCourseIsSearched) {
    const QString level = Path("bent");
    ASSERT_TRUE(WriteLevelFile(LocalPath(level), BentShot(), {}).ok);
    Scene walled = BentShot();
    walled.goal = GoalZone{980, 30, 0, 5};
    walled.charges[1] = PointCharge{950, 60, -60000, 30};
    const QString hopeless = Path("hopeless");
    ASSERT_TRUE(WriteLevelFile(LocalPath(hopeless), walled, {}).ok);

    Start(1, {"--course", LocalPath(level)});
    app_->OnCommand(ID_COURSE_HINT);
    player().FinishHintSearch();
    ASSERT_NE(player().hint(), nullptr);
    EXPECT_FALSE(player().strip()->Text().contains(QString::fromUtf8("ヒント")))
        << player().strip()->Text().toStdString();

    ASSERT_EQ(app_->OpenDocumentFile(hopeless), CZephApp::OpenOutcome::Opened);
    EXPECT_EQ(player().hint(), nullptr);
    player().SetHintBudget(1);
    app_->OnCommand(ID_COURSE_HINT);
    EXPECT_TRUE(player().searching_hint());
    EXPECT_FALSE(app_->QueryCommand(ID_COURSE_HINT)->enabled);
    EXPECT_TRUE(player().strip()->Text().contains(QString::fromUtf8("ヒントを探しています")))
        << player().strip()->Text().toStdString();
    // The keys still work while the search runs.
    ASSERT_TRUE(player().view_on(ID_VIEW_COAST));
    Key(Qt::Key_F7);
    EXPECT_FALSE(player().view_on(ID_VIEW_COAST));
    EXPECT_TRUE(player().searching_hint());
    player().FinishHintSearch();
    EXPECT_FALSE(player().searching_hint());
    EXPECT_EQ(player().hint(), nullptr);
    EXPECT_TRUE(
        player().strip()->Text().contains(QString::fromUtf8("ヒントは見つかりませんでした")))
        << player().strip()->Text().toStdString();
}

// The plan searched for is shown simplified, as zeph-cli writes plans: on a copy of level 02
// outside the course, fewer key changes than the search's own plan.
TEST_F(PlayerHintTest, ASearchedHintIsSimplified) {
    const QString copy = Path("one-key");
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEPH_LEVELS_DIR "/02-one-key"), copy));
    Start(1, {"--course", LocalPath(copy)});
    app_->OnCommand(ID_COURSE_HINT);
    player().FinishHintSearch();
    ASSERT_NE(player().hint(), nullptr);

    SolveOptions options;
    options.budget_seconds = 5;
    const SolveResult searched = Solve(world().scene, options);
    ASSERT_TRUE(searched.plan);
    const FoundPlan simple = SimplifyPlan(
        *searched.plan, ClearsWithin(world().scene, *searched.plan, options.max_ticks));
    ASSERT_LT(simple.events.size(), searched.plan->events.size()) << "a plan to simplify";
    const std::vector<PlayerLayer::HintMark>& marks = player().layer().hint_marks();
    ASSERT_EQ(marks.size(), simple.events.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].arrow, simple.events[i].arrow) << i;
        EXPECT_EQ(marks[i].down, simple.events[i].down) << i;
    }
}

}  // namespace
}  // namespace zeph::test
