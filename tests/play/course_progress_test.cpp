// A course's progress: each level's id, title, par, best clear in the runs store and medal.
#include "play/course_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/scene_file.h"
#include "model/world.h"
#include "render/surface.h"
#include "run/game_run.h"
#include "run/play_session.h"
#include "sim/playback.h"
#include "tests/play/straight_shot.h"
#include "tests/play/temp_folder.h"

namespace zeph {
namespace {

using test::StraightShot;

class CourseProgressTest : public testing::Test {
  protected:
    std::string WriteLevel(const std::string& name, const Scene& scene) {
        const std::string path = folder_ / name;
        EXPECT_TRUE(WriteLevelFile(path, scene, {}).ok) << path;
        return path;
    }
    // Plays `events` on `scene` headlessly and stores the run as the window's recorder would;
    // returns its end box's text.
    std::string RecordPlayedClear(const Scene& scene, std::vector<KeyEvent> events,
                                  int seconds_later, bool hinted = false) {
        const PlayedRun played = PlayFromStart(scene, events, 1000);
        EXPECT_TRUE(played.last.cleared_cleanly());
        const std::string result = ClearMessageText(played.elapsed);
        const KeyScript script{events, {LevelId(scene), {result}, false, played.ticks, hinted}};
        const FinishedRun run{WriteKeyScript(script), true, played.elapsed,
                              kNoon + std::chrono::seconds(seconds_later)};
        EXPECT_EQ(RecordFinishedRun(store_, LevelId(scene), run), std::nullopt);
        return result;
    }
    // The par solution of `level`: a run whose end box read `result`.
    void WritePar(const std::string& level, const std::string& result) {
        test::WriteText(ParSolutionPath(level), "# result " + result + "\n1 right down\n");
    }
    std::optional<Course> ReadTheCourse(const std::string& list) {
        test::WriteText(folder_ / COURSE_LIST_NAME, list);
        std::string error;
        std::optional<Course> course = ReadCourse(folder_.path(), error);
        EXPECT_TRUE(course) << error;
        return course;
    }

    // 2026-12-20 06:35:12 UTC.
    const std::chrono::system_clock::time_point kNoon =
        std::chrono::system_clock::from_time_t(1797748512);
    test::TempFolder folder_;
    const std::string store_ = folder_ / "store";
};

TEST_F(CourseProgressTest, FollowsTheClearsOfEachLevelAndSumsTheBestsOnceAllAreCleared) {
    const Scene fast = StraightShot(200);
    const Scene slow = StraightShot(100);
    const std::string a = WriteLevel("01-fast-shot", fast);
    const std::string b = WriteLevel("02-slow-shot", slow);
    const std::optional<Course> course = ReadTheCourse("01-fast-shot\n02-slow-shot\n");
    ASSERT_TRUE(course);

    // Level 01's par is its clear without keys; level 02's is a tenth faster than it can be.
    const double fast_time = PlayFromStart(fast, {}, 1000).elapsed;
    const double slow_time = PlayFromStart(slow, {}, 1000).elapsed;
    WritePar(a, ClearMessageText(fast_time));
    WritePar(b, ClearMessageText(slow_time / 1.1));
    const std::optional<double> par_a = ClearTimeOfResult(ClearMessageText(fast_time));
    const std::optional<double> par_b = ClearTimeOfResult(ClearMessageText(slow_time / 1.1));
    ASSERT_TRUE(par_a && par_b);

    const std::optional<std::string> no_store;
    for (const std::optional<std::string>& store : {no_store, std::optional(store_)}) {
        const CourseProgress before = ReadCourseProgress(*course, store);
        ASSERT_EQ(before.levels.size(), 2u);
        EXPECT_EQ(before.levels[0].path, a);
        EXPECT_EQ(before.levels[0].level_id, LevelId(fast));
        EXPECT_EQ(before.levels[1].level_id, LevelId(slow));
        EXPECT_EQ(before.levels[0].title.number, "01");
        EXPECT_EQ(before.levels[1].title.title, "slow shot");
        EXPECT_EQ(before.levels[0].par, par_a);
        EXPECT_EQ(before.levels[1].par, par_b);
        for (const LevelProgress& level : before.levels) {
            EXPECT_FALSE(level.cleared());
            EXPECT_EQ(level.best_time(), std::nullopt);
            EXPECT_EQ(level.medal, Medal::None);
        }
        EXPECT_EQ(before.CountCleared(), 0u);
        EXPECT_EQ(before.SumOfBests(), std::nullopt);
    }

    const std::string cleared_a = RecordPlayedClear(fast, {}, 0);
    const CourseProgress one = ReadCourseProgress(*course, store_);
    ASSERT_TRUE(one.levels[0].best);
    EXPECT_EQ(one.levels[0].best_time(), ClearTimeOfResult(cleared_a));
    EXPECT_EQ(one.levels[0].medal, Medal::Par);
    EXPECT_FALSE(one.levels[1].cleared());
    EXPECT_EQ(one.CountCleared(), 1u);
    EXPECT_EQ(one.SumOfBests(), std::nullopt);

    // Level 02 cleared twice: without keys, then later and slower against a held left arrow.
    const std::string cleared_b = RecordPlayedClear(slow, {}, 10);
    const std::string slower_b = RecordPlayedClear(slow, {{1, Arrow::Left, true}}, 20);
    ASSERT_GT(ClearTimeOfResult(slower_b), ClearTimeOfResult(cleared_b));
    const CourseProgress both = ReadCourseProgress(*course, store_);
    EXPECT_EQ(both.levels[1].best_time(), ClearTimeOfResult(cleared_b));
    EXPECT_EQ(both.levels[1].medal, Medal::Silver);
    EXPECT_EQ(both.CountCleared(), 2u);
    ASSERT_TRUE(both.SumOfBests());
    EXPECT_DOUBLE_EQ(*both.SumOfBests(),
                     *ClearTimeOfResult(cleared_a) + *ClearTimeOfResult(cleared_b));
}

// What the window's run timer needs of its window: nothing is shown.
class QuietHost final : public RunHost {
  public:
    void SetRunTimer() override {}
    void KillRunTimer() override {}
    void ShowMessage(const std::string&, MessageIcon) override {}
};

// A clear as the window records it keeps the end's time exactly: when its key file is the par
// solution and the run is stored, the par, the best and the run's time are the same number, and
// the clear earns the par medal, whatever six digits would round it to.
TEST_F(CourseProgressTest, AClearAsFastAsTheParIsAtPar) {
    const std::string level = WriteLevel("01-shot", StraightShot(150));
    const OpenResult opened = ReadLevelFile(level);
    ASSERT_TRUE(opened.level);
    const std::unique_ptr<World> world = MakeWorld();
    ApplyLoadedLevel(*world, *opened.level);
    struct Kept : PlayObserver {
        std::optional<FinishedRecording> run;
        void RunRecorded(const FinishedRecording& finished) override { run = finished; }
    } kept;
    PlaySession session;
    session.AddObserver(&kept);
    NullSurface surface;
    QuietHost host;
    session.Start(*world, surface, host);
    for (int tick = 0; tick < 1000 && world->run.flags.running; ++tick) {
        session.Tick(*world, surface, host);
    }
    std::optional<FinishedRecording> finished = kept.run;
    ASSERT_TRUE(finished);
    ASSERT_TRUE(finished->run.cleared);
    const double time = finished->run.simulated_time;
    ASSERT_NE(ClearTimeOfResult(ClearMessageText(time)), time) << "a time six digits hold";

    test::WriteText(ParSolutionPath(level), finished->run.key_file_text);
    ASSERT_EQ(RecordFinishedRun(store_, finished->level_id, finished->run), std::nullopt);
    const LevelProgress progress = ReadLevelProgress(level, store_, true);
    EXPECT_EQ(progress.par, time);
    EXPECT_EQ(progress.best_time(), time);
    EXPECT_EQ(progress.medal, Medal::Par);
}

// A clear that followed a hint earns bronze at most, also when it is the fastest: the medal is the
// best any clear earns, the best time the fastest clear's whatever its medal.
TEST_F(CourseProgressTest, AHintedClearEarnsBronzeAtMost) {
    const Scene shot = StraightShot(200);
    const std::string level = WriteLevel("01-shot", shot);
    const std::optional<Course> course = ReadTheCourse("01-shot\n");
    ASSERT_TRUE(course);
    // The par: the clear with the right arrow held; without keys it is a little slower.
    const std::vector<KeyEvent> pushed = {{1, Arrow::Right, true}};
    const double fast = PlayFromStart(shot, pushed, 1000).elapsed;
    WritePar(level, ClearMessageText(fast));

    const std::string hinted = RecordPlayedClear(shot, pushed, 0, true);
    CourseProgress progress = ReadCourseProgress(*course, store_);
    EXPECT_EQ(progress.levels[0].best_time(), ClearTimeOfResult(hinted));
    EXPECT_TRUE(progress.levels[0].best->hinted);
    EXPECT_EQ(progress.levels[0].medal, Medal::Bronze);

    const std::string own = RecordPlayedClear(shot, {}, 10);
    ASSERT_GT(ClearTimeOfResult(own), ClearTimeOfResult(hinted));
    progress = ReadCourseProgress(*course, store_);
    EXPECT_EQ(progress.levels[0].best_time(), ClearTimeOfResult(hinted));
    EXPECT_EQ(progress.levels[0].medal, Medal::Gold) << "within 1.05 x the par";

    const std::string own_fast = RecordPlayedClear(shot, pushed, 20);
    progress = ReadCourseProgress(*course, store_);
    EXPECT_EQ(progress.levels[0].medal, Medal::Par);
}

// A level outside the course has no par, so its clear is bronze; an edited level is a level of
// its own; a file that is not a level has no id and no best.
TEST_F(CourseProgressTest, OutsideTheCourseEditedOrUnreadableLevels) {
    const Scene shot = StraightShot(200);
    const std::string path = WriteLevel("01-fast-shot", shot);
    WritePar(path, ClearMessageText(100));
    RecordPlayedClear(shot, {}, 0);

    const LevelProgress outside = ReadLevelProgress(path, store_, false);
    EXPECT_EQ(outside.par, std::nullopt);
    EXPECT_TRUE(outside.cleared());
    EXPECT_EQ(outside.medal, Medal::Bronze);
    EXPECT_EQ(ReadLevelProgress(path, store_, true).medal, Medal::Par);
    EXPECT_FALSE(ReadLevelProgress(path, std::nullopt, true).cleared());

    Scene edited = shot;
    edited.goal.radius = 21;
    const LevelProgress other = LevelProgressOf(path, LevelId(edited), store_, true);
    EXPECT_EQ(other.level_id, LevelId(edited));
    EXPECT_FALSE(other.cleared());
    EXPECT_EQ(other.par, 100.0);
    EXPECT_EQ(LevelProgressOf(path, LevelId(shot), store_, true).medal, Medal::Par);

    const std::string junk = folder_ / "02-junk";
    test::WriteText(junk, "not a level\n");
    const std::string missing = folder_ / "03-missing";
    for (const std::string& unreadable : {junk, missing}) {
        const LevelProgress level = ReadLevelProgress(unreadable, store_, true);
        EXPECT_EQ(level.level_id, "") << unreadable;
        EXPECT_FALSE(level.cleared()) << unreadable;
        EXPECT_EQ(level.medal, Medal::None) << unreadable;
    }
    EXPECT_EQ(ReadLevelProgress(missing, store_, true).title.title, "missing");
}

// What lies beside a level, each file present or not, its own or another level's: the par, the
// forgiving plan, the shown title in either language and the notes of key files not used.
struct Beside {
    const char* name;
    const char* keys;  // nullptr: no file; "OWN"/"OTHER" in a "# level" note stand for the ids
    const char* plan;
    const char* about;
    std::optional<double> par;
    bool others_par;
    bool others_plan;
    const char* ja;
    const char* en;
};

void PrintTo(const Beside& c, std::ostream* os) { *os << c.name; }

const Beside BESIDE[] = {
    {"Nothing", nullptr, nullptr, nullptr, std::nullopt, false, false, "fast shot", "fast shot"},
    {"OwnFiles", "# level OWN\n# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n", "# level OWN\n",
     "[ja]\ntitle = 速い一発\n[en]\ntitle = A fast shot\n", 2.5, false, false, "速い一発",
     "A fast shot"},
    {"NoLevelNote", "# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n", "1 up down\n", nullptr, 2.5, false,
     false, "fast shot", "fast shot"},
    {"AnotherLevelsKeys", "# level OTHER\n# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n",
     "# level OWN\n", nullptr, std::nullopt, true, false, "fast shot", "fast shot"},
    {"AnotherLevelsPlan", "# level OWN\n# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n",
     "# level OTHER\n1 up down\n", nullptr, 2.5, false, true, "fast shot", "fast shot"},
    {"OnlyAJapaneseTitle", nullptr, nullptr, "[ja]\ntitle = 速い一発\nnote = 押すだけ\n",
     std::nullopt, false, false, "速い一発", "速い一発"},
    {"ADamagedAboutFile", nullptr, nullptr, "title = outside a section\n", std::nullopt, false,
     false, "fast shot", "fast shot"},
};

class BesideALevel : public CourseProgressTest, public testing::WithParamInterface<Beside> {};

std::string WithIds(std::string text, const std::string& own, const std::string& other) {
    for (const auto& [from, to] : {std::pair{std::string("OWN"), own}, {"OTHER", other}}) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

TEST_P(BesideALevel, IsUsedOnlyWhenItIsTheLevelsOwn) {
    const Beside& c = GetParam();
    const Scene shot = StraightShot(200);
    const std::string path = WriteLevel("01-fast-shot", shot);
    const std::string own = LevelId(shot);
    const std::string other = LevelId(StraightShot(100));
    if (c.keys) test::WriteText(ParSolutionPath(path), WithIds(c.keys, own, other));
    if (c.plan) test::WriteText(ForgivingPlanPath(path), WithIds(c.plan, own, other));
    if (c.about) test::WriteText(AboutPath(path), c.about);

    // Beside a level played alone as beside a course's.
    const LevelProgress level = ReadLevelProgress(path, store_, true);
    EXPECT_EQ(level.par, c.par);
    EXPECT_EQ(level.others_par, c.others_par);
    EXPECT_EQ(level.others_plan, c.others_plan);
    EXPECT_EQ(ReadForgivingPlan(path, own).has_value(), c.plan != nullptr && !c.others_plan);
    EXPECT_EQ(level.ShownTitle(false), c.ja);
    EXPECT_EQ(level.ShownTitle(true), c.en);
    EXPECT_EQ(level.NumberedTitle(true), std::string("01 ") + c.en);

    const LevelProgress untitled = ReadLevelProgress(path, store_, false);
    EXPECT_EQ(untitled.par, std::nullopt);
    EXPECT_FALSE(untitled.about);
    EXPECT_FALSE(untitled.others_par || untitled.others_plan);
}

INSTANTIATE_TEST_SUITE_P(Files, BesideALevel, testing::ValuesIn(BESIDE),
                         [](const testing::TestParamInfo<Beside>& info) {
                             return std::string(info.param.name);
                         });

TEST(PositionText, CountsFromOne) {
    EXPECT_EQ(PositionText(0, 20), "1/20");
    EXPECT_EQ(PositionText(2, 20), "3/20");
    EXPECT_EQ(PositionText(19, 20), "20/20");
}

}  // namespace
}  // namespace zeph
