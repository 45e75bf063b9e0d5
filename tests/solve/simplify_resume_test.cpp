// The simplification that resumes each changed plan's replay against the one that replays every
// plan from tick 0: the same plan key for key and the same ticks and clear time bit for bit, on
// the course's plans and on random scenes with random plans, with one job and with two (two
// groups of replays on two threads).
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stop_token>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/scene_file.h"
#include "sim/playback.h"
#include "solve/plan.h"
#include "solve/search.h"
#include "solve/simplify.h"
#include "tests/sim/random_scenes.h"
#include "tests/sim/substep_paths.h"

namespace zeph {
namespace {

// The events as a key file's lines, to compare and to show.
std::string Text(const std::vector<KeyEvent>& events) { return WriteKeyScript({events, {}}); }

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The simplification of `found` from tick 0 against the resumed one with one job and two.
void ExpectSameSimplification(const Scene& scene, const FoundPlan& found, long long max_ticks) {
    const FoundPlan slow = SimplifyPlan(found, ClearsWithin(scene, found, max_ticks));
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        const FoundPlan fast = SimplifyClearing(scene, found, max_ticks, {}, jobs);
        EXPECT_EQ(Text(fast.events), Text(slow.events));
        EXPECT_EQ(fast.ticks, slow.ticks);
        EXPECT_EQ(Bits(fast.elapsed), Bits(slow.elapsed));
    }
}

// A course level as the build makes it, and its plan: `keys` beside it.
struct CoursePlan {
    std::string stem;
    std::string keys;  // ".keys": the par solution, ".easy.keys": the forgiving one
};

void PrintTo(const CoursePlan& p, std::ostream* os) { *os << p.stem << p.keys; }

std::vector<CoursePlan> CoursePlans() {
    std::vector<CoursePlan> plans;
    std::istringstream course(FileText(std::string(ZEPH_LEVELS_DIR) + "/course.txt"));
    for (std::string stem; std::getline(course, stem);) {
        if (stem.empty()) continue;
        plans.push_back({stem, ".keys"});
        plans.push_back({stem, ".easy.keys"});
    }
    return plans;
}

class ResumeOnCourse : public testing::TestWithParam<CoursePlan> {};

TEST_P(ResumeOnCourse, GivesWhatReplayingFromTheStartGives) {
    const std::string path = std::string(ZEPH_LEVELS_DIR) + "/" + GetParam().stem;
    const OpenResult opened = ReadLevelFile(path);
    ASSERT_TRUE(opened.level && opened.level->has_scene) << path << ": " << opened.error;
    std::string error;
    const auto script = ReadKeyScript(FileText(path + GetParam().keys), error);
    ASSERT_TRUE(script) << error;
    const Scene& scene = opened.level->scene;
    SolveOptions options;
    const PlanOutcome played = PlayPlan(scene, script->events, options.max_ticks);
    ASSERT_TRUE(played.cleared_cleanly());
    ExpectSameSimplification(scene, {script->events, played.ticks, played.elapsed},
                             options.max_ticks);
}

INSTANTIATE_TEST_SUITE_P(Levels, ResumeOnCourse, testing::ValuesIn(CoursePlans()),
                         [](const testing::TestParamInfo<CoursePlan>& info) {
                             std::string name = info.param.stem + info.param.keys;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Random key messages over `ticks` ticks, as a keyboard sends them, from every key free.
std::vector<KeyEvent> RandomPlan(test::SceneMaker& maker, long long ticks) {
    std::vector<KeyEvent> events;
    Arrows held;
    for (long long t = 1; t <= ticks; ++t) {
        if (!maker.Chance(0.08)) continue;
        const Arrow a = ALL_ARROWS[maker.Below(4)];
        events.push_back({t, a, !held.Has(a)});
        held.Set(a, !held.Has(a));
    }
    return events;
}

// On every sub-step path: the resumed replays are played on the lane tick, four changed plans at
// once in each group, or one after the other, as the path and the level make it pay.
class ResumeOnRandomScenes : public test::OnEverySubstepPath {};

TEST_P(ResumeOnRandomScenes, GivesWhatReplayingFromTheStartGives) {
    // A calm scene launched from its particle's place, with a plan of random holds, and the goal
    // put where that plan takes the particle: a clear the simplification can shorten.
    test::SceneMaker maker(20270103);
    constexpr long long MAX_TICKS = 400;
    int cleared = 0;
    for (int i = 0; i < 30; ++i) {
        Scene scene = maker.Make(0, true);
        LaunchSettings& launch = scene.particle.launch;
        launch.start_x = scene.particle.x;
        launch.start_y = scene.particle.y;
        launch.start_vx = scene.particle.vx / 4;
        launch.start_vy = scene.particle.vy / 4;
        launch.thrust_ax = 12;
        launch.thrust_ay = 12;
        scene.goal = {0, 0, 0, 0};
        const long long ticks = 20 + maker.Below(60);
        const std::vector<KeyEvent> events = RandomPlan(maker, ticks);
        const PlayedRun run = PlayFromStart(scene, events, ticks);
        if (run.last.ended()) continue;
        scene.goal = {run.particle.x, run.particle.y, 0, 6};
        const PlanOutcome clear = PlayPlan(scene, events, MAX_TICKS);
        if (!clear.cleared_cleanly()) continue;
        ++cleared;
        SCOPED_TRACE("scene " + std::to_string(i) + "\n" + Text(events));
        ExpectSameSimplification(scene, {events, clear.ticks, clear.elapsed}, MAX_TICKS);
    }
    EXPECT_GE(cleared, 10);
}

INSTANTIATE_TEST_SUITE_P(Paths, ResumeOnRandomScenes, test::EVERY_SUBSTEP_PATH,
                         test::SubstepPathTestName);

// A particle drifting out over the left edge, and a plan holding Right from the start that
// turns it round to the goal. Without the key it leaves the field in tick 7; pressed before tick
// 7, the key still saves it. The plan without its hold is refused at tick 7, and the down moved
// later by half the plan (to tick 13) plays as that plan past tick 7: refused without a replay.
// Moved by a quarter, to tick 7, it plays as that plan only up to tick 6, and clears.
TEST(SimplifyClearing, APlanThatPlaysAsARefusedOneOnlyBeforeItsLastTickIsReplayed) {
    Scene scene;
    LaunchSettings& launch = scene.particle.launch;
    launch.start_x = 20.9;
    launch.start_y = 300;
    launch.start_vx = -60;
    launch.start_vy = 0;
    launch.thrust_ax = 1300;
    launch.drag = 0;
    scene.goal = {950, 300, 0, 20};
    const PlanOutcome drifting = PlayPlan(scene, {}, 400);
    ASSERT_TRUE(drifting.crashed);
    ASSERT_EQ(drifting.ticks, 7);
    const std::vector<KeyEvent> from_start = {{1, Arrow::Right, true}};
    const PlanOutcome clear = PlayPlan(scene, from_start, 400);
    ASSERT_TRUE(clear.cleared_cleanly());
    ASSERT_EQ(clear.ticks, 25);
    const std::vector<KeyEvent> at_seven = {{7, Arrow::Right, true}};
    const PlanOutcome late = PlayPlan(scene, at_seven, 400);
    ASSERT_TRUE(late.cleared_cleanly());
    ASSERT_LE(late.elapsed, SIMPLIFY_SLOWDOWN * clear.elapsed);
    const FoundPlan found{from_start, clear.ticks, clear.elapsed};
    EXPECT_EQ(Text(SimplifyPlan(found, ClearsWithin(scene, found, 400)).events), Text(at_seven));
    ExpectSameSimplification(scene, found, 400);
}

TEST(SimplifyClearing, AStopBeforeItGivesThePlanBack) {
    test::SceneMaker maker(7);
    Scene scene = maker.Make(0, true);
    scene.particle.launch.start_x = 300;
    scene.particle.launch.start_y = 300;
    scene.particle.launch.start_vx = 0;
    scene.particle.launch.start_vy = 0;
    scene.goal = {340, 300, 0, 8};
    const std::vector<KeyEvent> events = {
        {1, Arrow::Right, true}, {5, Arrow::Up, true}, {6, Arrow::Up, false}};
    const PlanOutcome clear = PlayPlan(scene, events, 2000);
    ASSERT_TRUE(clear.cleared_cleanly());
    const FoundPlan found{events, clear.ticks, clear.elapsed};
    std::stop_source stop;
    stop.request_stop();
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        const FoundPlan kept = SimplifyClearing(scene, found, 2000, stop.get_token(), jobs);
        EXPECT_EQ(Text(kept.events), Text(events));
        EXPECT_EQ(kept.ticks, found.ticks);
        const FoundPlan simplified = SimplifyClearing(scene, found, 2000, {}, jobs);
        EXPECT_LT(simplified.events.size(), events.size());
    }
}

}  // namespace
}  // namespace zeph
