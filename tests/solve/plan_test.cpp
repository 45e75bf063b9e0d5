// Plans as key messages, the run start they are played from, and their headless replay.
#include "solve/plan.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "course/run_command.h"
#include "run/game_run.h"
#include "sim/thrust.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

KeyEvent Down(long long tick, Arrow key) { return {tick, key, true}; }
KeyEvent Up(long long tick, Arrow key) { return {tick, key, false}; }

// Events as a key file's lines, to compare and to show.
std::string Lines(const std::vector<KeyEvent>& events) { return WriteKeyScript({events, {}}); }

struct StepsCase {
    const char* name;
    std::vector<PlanStep> steps;
    std::vector<KeyEvent> events;
};

const StepsCase STEPS_CASES[] = {
    {"NoStepsNoMessages", {}, {}},
    {"ReleasedKeysGiveNothing", {{1, {}}, {5, {}}}, {}},
    {"OneKeyHeld", {{1, Arrow::Right}}, {Down(1, Arrow::Right)}},
    {"DiagonalInKeyOrder",
     {{3, Arrow::Down | Arrow::Left}},
     {Down(3, Arrow::Left), Down(3, Arrow::Down)}},
    {"KeptKeySendsNoSecondDown",
     {{1, Arrow::Up}, {9, Arrow::Up | Arrow::Right}, {12, Arrow::Up}},
     {Down(1, Arrow::Up), Down(9, Arrow::Right), Up(12, Arrow::Right)}},
    {"UpsComeBeforeDowns",
     {{2, Arrow::Right | Arrow::Down}, {7, Arrow::Left | Arrow::Up}},
     {Down(2, Arrow::Right), Down(2, Arrow::Down), Up(7, Arrow::Right), Up(7, Arrow::Down),
      Down(7, Arrow::Left), Down(7, Arrow::Up)}},
    {"ReleaseAll",
     {{1, Arrow::Left}, {4, {}}, {6, {}}},
     {Down(1, Arrow::Left), Up(4, Arrow::Left)}},
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class EventsFromStepsTest : public testing::TestWithParam<StepsCase> {};

TEST_P(EventsFromStepsTest, GivesTheKeyMessagesAKeyboardSends) {
    const StepsCase& c = GetParam();
    EXPECT_EQ(Lines(EventsFromSteps(c.steps)), Lines(c.events));
}

INSTANTIATE_TEST_SUITE_P(Steps, EventsFromStepsTest, testing::ValuesIn(STEPS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReplayCase {
    const char* name;
    const char* level;
    std::vector<KeyEvent> keys;
};

// Runs that clear, crash and run out of ticks, some with messages in the same tick.
const ReplayCase REPLAY_CASES[] = {
    {"CoastsIntoTheGoal", "coast", {}},
    {"OneKeyClears", "one_key", {Down(1, Arrow::Right)}},
    {"StraightIntoTheNegativeCharge", "around_negative", {Down(1, Arrow::Right)}},
    {"OutOfTheFieldAfterAReleasedKey",
     "magnetic",
     {Down(1, Arrow::Up), Down(1, Arrow::Left), Up(30, Arrow::Up), Down(30, Arrow::Down),
      Up(31, Arrow::Down)}},
    {"NoOutcomeWithinTheTicks", "pinpoint", {Down(3, Arrow::Up), Up(3, Arrow::Up)}},
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

Scene Level(const std::string& name) {
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == name) return l.scene;
    }
    ADD_FAILURE() << "no level " << name;
    return {};
}

class PlayPlanTest : public testing::TestWithParam<ReplayCase> {};

TEST_P(PlayPlanTest, EndsAsZephCliRunEnds) {
    const ReplayCase& c = GetParam();
    constexpr long long MAX_TICKS = 400;
    const Scene scene = Level(c.level);
    const PlanOutcome got = PlayPlan(scene, c.keys, MAX_TICKS);

    auto world = MakeWorld();
    world->scene = scene;
    RunOptions options;
    options.keys = c.keys;
    options.max_ticks = MAX_TICKS;
    std::ostringstream out;
    const RunSummary run = RunLevel(*world, options, out);
    EXPECT_EQ(got.goal_reached, world->run.flags.goal_reached) << out.str();
    EXPECT_EQ(got.crashed, world->run.flags.crashed) << out.str();
    EXPECT_EQ(got.ticks, run.recorded.notes.ticks.value_or(-1));
    EXPECT_EQ(got.elapsed, world->run.clock.elapsed);
    if (got.cleared_cleanly()) {
        EXPECT_EQ(out.str(), ClearMessageText(got.elapsed) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayPlanTest, testing::ValuesIn(REPLAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayPlan, TheCasesCoverEveryEnd) {
    int cleared = 0, crashed = 0, open = 0;
    for (const ReplayCase& c : REPLAY_CASES) {
        const PlanOutcome o = PlayPlan(Level(c.level), c.keys, 400);
        cleared += o.cleared_cleanly();
        crashed += o.crashed;
        open += !o.goal_reached && !o.crashed;
    }
    EXPECT_GE(cleared, 2);
    EXPECT_GE(crashed, 2);
    EXPECT_EQ(open, 1);
}

}  // namespace
}  // namespace zeph
