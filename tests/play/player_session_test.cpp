// The player's session without a window: the course cursor's steps and the state machine of runs,
// watched runs, hints and clear reports.
#include "play/player_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "play/course_cursor.h"
#include "run/game_run.h"
#include "sim/playback.h"
#include "tests/play/straight_shot.h"
#include "tests/play/temp_folder.h"

namespace zeph {
namespace {

using test::StraightShot;

// A course folder of levels "01-a" … with a list; the levels named in `broken` are left out of
// the folder (listed but missing), so that they cannot be opened.
class CourseFolder {
  public:
    CourseFolder(int count, const std::vector<int>& broken = {}) {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            const std::string name = "0" + std::to_string(i) + "-level";
            list += name + "\n";
            Scene scene = StraightShot();
            scene.goal.x = 300 + i;  // a level id of its own
            if (std::find(broken.begin(), broken.end(), i) == broken.end()) {
                EXPECT_TRUE(WriteLevelFile(folder_ / name, scene, {}).ok);
            }
        }
        test::WriteText(folder_ / COURSE_LIST_NAME, list);
    }
    Course Read() const {
        std::string error;
        std::optional<Course> course = ReadCourse(folder_.path(), error);
        EXPECT_TRUE(course) << error;
        return course.value_or(Course{});
    }
    std::string Level(int number) const {
        return folder_ / ("0" + std::to_string(number) + "-level");
    }
    std::string Store() const { return folder_ / "runs"; }
    std::string operator/(const std::string& name) const { return folder_ / name; }

  private:
    test::TempFolder folder_;
};

// Where each step leads from each place, with what it passes over.
TEST(CourseCursor, EveryStepPassesOverLevelsThatCannotBeOpened) {
    const CourseFolder folder(5, {2, 5});
    CourseCursor cursor(folder.Read());
    const auto at = [&](const CourseCursor::Step& step) {
        return step.position ? static_cast<int>(*step.position) : -1;
    };

    // Outside the course: next is the first, previous the last that opens; no advance.
    EXPECT_EQ(cursor.position(), std::nullopt);
    EXPECT_EQ(at(cursor.Next()), 0);
    const CourseCursor::Step previous = cursor.Previous();
    EXPECT_EQ(at(previous), 3);
    ASSERT_EQ(previous.skipped.size(), 1u);
    EXPECT_EQ(previous.skipped[0], "course level 05-level: cannot be opened: no such file");
    EXPECT_EQ(at(cursor.AdvanceAfterClear()), -1);

    cursor.Opened(folder.Level(1));
    EXPECT_EQ(cursor.position(), 0u);
    const CourseCursor::Step next = cursor.Next();
    EXPECT_EQ(at(next), 2);
    EXPECT_EQ(next.skipped.size(), 1u);
    EXPECT_EQ(at(cursor.AdvanceAfterClear()), 2);
    EXPECT_EQ(at(cursor.Previous()), 3) << "before the first, the last that opens";

    cursor.Opened(folder.Level(4), 3);
    EXPECT_EQ(at(cursor.Next()), 0) << "after the last that opens, the first";
    EXPECT_EQ(at(cursor.Previous()), 2);
    EXPECT_EQ(at(cursor.GoTo(1)), 2) << "a chosen level that cannot be opened: the next that can";
    EXPECT_EQ(cursor.ProblemAt(1), "no such file");
    EXPECT_EQ(cursor.ProblemAt(0), std::nullopt);

    cursor.Opened(folder / "elsewhere");
    EXPECT_EQ(cursor.position(), std::nullopt);
}

// A course of one level stays on it; a level listed twice is at the place it was opened for; a
// course where nothing opens leads nowhere.
TEST(CourseCursor, OneLevelTwiceListedAndNothingToOpen) {
    const CourseFolder folder(1);
    test::WriteText(folder / COURSE_LIST_NAME, "01-level\n01-level\n");
    CourseCursor twice(folder.Read());
    twice.Opened(folder.Level(1), 1);
    EXPECT_EQ(twice.position(), 1u);
    EXPECT_TRUE(twice.AtLast());
    EXPECT_EQ(twice.Next().position, 0u);
    twice.Opened(folder.Level(1));
    EXPECT_EQ(twice.position(), 1u) << "the same file again keeps its place";

    const CourseFolder none(2, {1, 2});
    const CourseCursor cursor(none.Read());
    const CourseCursor::Step step = cursor.Next();
    EXPECT_EQ(step.position, std::nullopt);
    EXPECT_EQ(step.skipped.size(), 2u);
}

class PlayerSessionTest : public testing::Test {
  protected:
    PlayerSessionTest() : session_(folder_.Store(), folder_.Read()) {}

    void Attach(int number, std::optional<std::size_t> position = std::nullopt) {
        const OpenResult opened = ReadLevelFile(folder_.Level(number));
        ASSERT_TRUE(opened.level);
        scene_ = opened.level->scene;
        session_.LevelAttached(folder_.Level(number), scene_, LevelId(scene_), position);
    }
    // A run of `ticks` ticks along a straight line.
    void Run(bool replay, int ticks) {
        session_.RunStarted(scene_, replay);
        for (int t = 1; t <= ticks; ++t) session_.TickDone(100 + t, 375);
    }
    // The level's par run beside it, clearing at `time`.
    void WritePar(int number, double time) {
        test::WriteText(ParSolutionPath(folder_.Level(number)),
                        "# result " + ClearMessageText(time) + "\n");
    }
    // A clear of the player's in the store.
    void StoreClear(double time, bool hinted = false) {
        const KeyScript script{{}, {LevelId(scene_), {ClearMessageText(time)}, false, 20, hinted}};
        const FinishedRun run{WriteKeyScript(script), true, time,
                              std::chrono::system_clock::now() + std::chrono::seconds(++clock_)};
        ASSERT_EQ(RecordFinishedRun(folder_.Store(), LevelId(scene_), run), std::nullopt);
    }

    CourseFolder folder_{3};
    PlayerSession session_;
    Scene scene_;
    int clock_ = 0;
};

// A watched run is no attempt of the player's and no step through the course: after watching the
// par of the last level its Clear has no 次へ and completes nothing, and it leaves no last
// attempt, also when Esc ends it.
TEST_F(PlayerSessionTest, AWatchedRunLeavesNoAttemptAndCompletesNothing) {
    Attach(3, 2);
    ASSERT_TRUE(session_.cursor()->AtLast());
    for (const RunKind kind : {RunKind::Par, RunKind::Best, RunKind::Replay}) {
        if (kind != RunKind::Replay) session_.WatchNext(kind);
        Run(true, 5);
        EXPECT_EQ(session_.run_kind(), kind);
        const ClearReport report = session_.ReportClear(1.5, false);
        EXPECT_TRUE(report.watched);
        EXPECT_FALSE(report.has_next);
        EXPECT_FALSE(session_.CompletesCourse(report));
        session_.RunOver();
        EXPECT_TRUE(session_.last_attempt().empty());
    }
    // The player's own clear of the last level does complete the course.
    Run(false, 5);
    EXPECT_EQ(session_.run_kind(), RunKind::Own);
    const ClearReport own = session_.ReportClear(1.5, false);
    EXPECT_TRUE(own.has_next);
    EXPECT_TRUE(session_.CompletesCourse(own));
    session_.RunOver();
    EXPECT_EQ(session_.last_attempt().points.size(), 6u);
}

// A hint that arrives during a run waits for its end: it neither marks nor shows over the run
// under way, and marks the next run of the player's, which it was shown before.
TEST_F(PlayerSessionTest, AHintArrivingDuringARunWaitsUntilItIsOver) {
    Attach(1, 0);
    const std::vector<KeyEvent> plan = {{1, Arrow::Right, true}, {4, Arrow::Right, false}};
    EXPECT_FALSE(session_.RunStarted(scene_, false));
    EXPECT_TRUE(session_.HintFound(session_.level_count(), plan));
    EXPECT_EQ(session_.hint(), nullptr);
    EXPECT_FALSE(session_.NextRunHinted());
    EXPECT_FALSE(session_.ReportClear(1.5, false).hinted);
    session_.RunOver();
    ASSERT_NE(session_.hint(), nullptr);
    EXPECT_TRUE(session_.NextRunHinted());
    ASSERT_EQ(session_.hint_marks().size(), 2u);
    EXPECT_EQ(session_.hint_marks()[1].down, false);

    // Watching leaves the hint for the player's next run; that run uses it up.
    session_.WatchNext(RunKind::Par);
    EXPECT_FALSE(session_.RunStarted(scene_, true));
    session_.RunOver();
    EXPECT_NE(session_.hint(), nullptr);
    EXPECT_TRUE(session_.RunStarted(scene_, false));
    EXPECT_EQ(session_.ReportClear(1.5, false).run_medal, Medal::Bronze);
    session_.RunOver();
    EXPECT_EQ(session_.hint(), nullptr);

    // A plan for a level left meanwhile is dropped.
    const unsigned before = session_.level_count();
    Attach(2, 1);
    EXPECT_FALSE(session_.HintFound(before, plan));
    EXPECT_EQ(session_.hint(), nullptr);
}

// The report of a clear, against the best before the run even once the store holds the run: a
// time equal to the par earns the par medal, a record only below the best, this run's medal and the
// best medal after it apart.
TEST_F(PlayerSessionTest, AClearIsReportedAgainstTheBestBeforeItsRun) {
    WritePar(1, 2.0);
    Attach(1, 0);
    StoreClear(1.9, true);  // hinted: bronze, however fast
    session_.RunKept();
    EXPECT_EQ(session_.progress().medal, Medal::Bronze);

    Run(false, 3);
    StoreClear(2.4);
    session_.RunKept();  // kept while the Clear is still to show
    ClearReport report = session_.ReportClear(2.4, true);
    EXPECT_EQ(report.previous_best, 1.9);
    EXPECT_FALSE(report.record());
    EXPECT_EQ(report.run_medal, Medal::Silver);
    EXPECT_EQ(report.medal, Medal::Silver);
    EXPECT_TRUE(report.touched_red);
    EXPECT_EQ(report.par, 2.0);
    session_.RunOver();

    Run(false, 3);
    report = session_.ReportClear(2.0, false);
    EXPECT_EQ(report.run_medal, Medal::Par) << "at the par to the digit";
    EXPECT_EQ(report.medal, Medal::Par);
    report = session_.ReportClear(2.06, false);
    EXPECT_EQ(report.run_medal, Medal::Gold) << "within 1.05 x the par";
    Run(false, 3);  // a restart: reported against the same best
    StoreClear(1.5);
    session_.RunKept();
    EXPECT_EQ(session_.progress().best_time(), 1.5);
    report = session_.ReportClear(1.5, false);
    EXPECT_TRUE(report.record());
    EXPECT_EQ(report.previous_best, 1.9);
    session_.RunOver();
    EXPECT_EQ(session_.last_attempt().points.size(), 4u);
}

// A stepped or slowed run of the player's is capped as a hinted one, this run only; a watched run
// is never the player's to cap.
TEST_F(PlayerSessionTest, AnAssistedRunIsCappedAsAHintedOne) {
    WritePar(1, 2.0);
    Attach(1, 0);
    Run(false, 3);
    session_.MarkRunAssisted();
    ClearReport report = session_.ReportClear(2.0, false);
    EXPECT_TRUE(report.assisted);
    EXPECT_FALSE(report.hinted);
    EXPECT_EQ(report.run_medal, Medal::Bronze);
    session_.RunOver();
    EXPECT_FALSE(session_.run_assisted());

    Run(false, 3);
    report = session_.ReportClear(2.0, false);
    EXPECT_FALSE(report.assisted);
    EXPECT_EQ(report.run_medal, Medal::Par);
    session_.MarkRunAssisted();
    Run(false, 3);  // a restart is a run of its own
    EXPECT_FALSE(session_.ReportClear(2.0, false).assisted);
    session_.RunOver();

    session_.WatchNext(RunKind::Par);
    Run(true, 3);
    session_.MarkRunAssisted();
    EXPECT_FALSE(session_.run_assisted());
    EXPECT_FALSE(session_.ReportClear(2.0, false).assisted);
}

// A level played alone has the par beside it as a course's level has; a course opened later
// takes the open level in only when a step opens one of its levels.
TEST(PlayerSessionAlone, HasTheParBesideItsLevelAndTakesACourseLater) {
    const CourseFolder folder(2);
    test::WriteText(ParSolutionPath(folder.Level(1)), "# result " + ClearMessageText(2.5) + "\n");
    PlayerSession session(folder.Store(), std::nullopt);
    const OpenResult opened = ReadLevelFile(folder.Level(1));
    ASSERT_TRUE(opened.level);
    const Scene& scene = opened.level->scene;
    session.LevelAttached(folder.Level(1), scene, LevelId(scene));
    EXPECT_EQ(session.cursor(), nullptr);
    EXPECT_EQ(session.progress().par, 2.5);
    EXPECT_EQ(session.ReportClear(2.5, false).run_medal, Medal::Par);
    EXPECT_FALSE(session.ReportClear(2.5, false).has_next);

    session.SetCourse(folder.Read());
    ASSERT_NE(session.cursor(), nullptr);
    EXPECT_FALSE(session.InCourse());
    EXPECT_EQ(session.cursor()->Next().position, 0u);
    session.LevelAttached(folder.Level(2), scene, LevelId(scene), 1);
    EXPECT_TRUE(session.InCourse());
    EXPECT_EQ(session.cursor()->position(), 1u);
    EXPECT_EQ(session.progress().par, std::nullopt);
}

}  // namespace
}  // namespace zeph
