// Plans as key messages, the run start they are played from, and their headless replay.
#include "solve/plan.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/solve_levels.h"
#include "cli/run_command.h"
#include "run/game_run.h"
#include "sim/thrust.h"

namespace zeph {
namespace {

KeyEvent Down(long long tick, std::uint32_t key) { return {tick, key, true}; }
KeyEvent Up(long long tick, std::uint32_t key) { return {tick, key, false}; }

// Events as a key file's lines, to compare and to show.
std::string Lines(const std::vector<KeyEvent>& events) { return WriteKeyScript({events, {}}); }

struct StepsCase {
    const char* name;
    std::vector<PlanStep> steps;
    std::vector<KeyEvent> events;
};

const StepsCase STEPS_CASES[] = {
    {"NoStepsNoMessages", {}, {}},
    {"ReleasedKeysGiveNothing", {{1, 0}, {5, 0}}, {}},
    {"OneKeyHeld", {{1, HOLD_RIGHT}}, {Down(1, VK_RIGHT)}},
    {"DiagonalInKeyOrder", {{3, HOLD_DOWN | HOLD_LEFT}}, {Down(3, VK_LEFT), Down(3, VK_DOWN)}},
    {"KeptKeySendsNoSecondDown",
     {{1, HOLD_UP}, {9, HOLD_UP | HOLD_RIGHT}, {12, HOLD_UP}},
     {Down(1, VK_UP), Down(9, VK_RIGHT), Up(12, VK_RIGHT)}},
    {"UpsComeBeforeDowns",
     {{2, HOLD_RIGHT | HOLD_DOWN}, {7, HOLD_LEFT | HOLD_UP}},
     {Down(2, VK_RIGHT), Down(2, VK_DOWN), Up(7, VK_RIGHT), Up(7, VK_DOWN), Down(7, VK_LEFT),
      Down(7, VK_UP)}},
    {"ReleaseAll", {{1, HOLD_LEFT}, {4, 0}, {6, 0}}, {Down(1, VK_LEFT), Up(4, VK_LEFT)}},
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class EventsFromStepsTest : public testing::TestWithParam<StepsCase> {};

TEST_P(EventsFromStepsTest, GivesTheKeyMessagesAKeyboardSends) {
    const StepsCase& c = GetParam();
    EXPECT_EQ(Lines(EventsFromSteps(c.steps)), Lines(c.events));
}

INSTANTIATE_TEST_SUITE_P(Steps, EventsFromStepsTest, testing::ValuesIn(STEPS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class NoHost final : public RunHost {
  public:
    void SetRunTimer() override {}
    void KillRunTimer() override {}
    void ShowMessage(const std::string&, MessageIcon) override {}
};

TEST(StartRun, LeavesTheStateTheGamesStartLeaves) {
    auto world = MakeWorld();
    Scene& s = world->scene;
    s.particle.launch = {120, 340, -3, 7, 20, 30, -4, 0.05};
    // Everything the start resets holds something else.
    s.particle.x = 1;
    s.particle.y = 2;
    s.particle.vx = 3;
    s.particle.vy = 4;
    s.particle.ax = 5;
    s.particle.ay = 6;
    world->keys = {true, true, false, true};
    UpdateThrust(world->keys, s.particle);
    world->flags = {true, true, false, false};
    world->clock = {9.5, 9, 500};

    Scene copy = s;
    RunFlags flags = world->flags;
    RunClock clock = world->clock;
    ThrustKeys keys = world->keys;
    StartRun(copy, flags, clock, keys);

    NullSurface surface;
    NoHost host;
    OnGameStart(*world, surface, host);
    const Particle& want = world->scene.particle;
    const Particle& got = copy.particle;
    for (const auto field :
         {&Particle::x, &Particle::y, &Particle::vx, &Particle::vy, &Particle::ax, &Particle::ay,
          &Particle::thrust_x, &Particle::thrust_y}) {
        EXPECT_EQ(got.*field, want.*field);
    }
    EXPECT_EQ(got.launch, want.launch);
    EXPECT_EQ(keys.left, world->keys.left);
    EXPECT_EQ(keys.up, world->keys.up);
    EXPECT_EQ(keys.down, world->keys.down);
    EXPECT_EQ(flags.goal_reached, world->flags.goal_reached);
    EXPECT_EQ(flags.crashed, world->flags.crashed);
    EXPECT_EQ(flags.running, world->flags.running);
    EXPECT_EQ(flags.timer_active, world->flags.timer_active);
    EXPECT_EQ(clock.elapsed, world->clock.elapsed);
    EXPECT_EQ(clock.millis, world->clock.millis);
}

struct ReplayCase {
    const char* name;
    const char* level;
    std::vector<KeyEvent> keys;
};

// Runs that clear, crash and run out of ticks, some with messages in the same tick.
const ReplayCase REPLAY_CASES[] = {
    {"CoastsIntoTheGoal", "coast", {}},
    {"OneKeyClears", "one_key", {Down(1, VK_RIGHT)}},
    {"StraightIntoTheNegativeCharge", "around_negative", {Down(1, VK_RIGHT)}},
    {"OutOfTheFieldAfterAReleasedKey",
     "magnetic",
     {Down(1, VK_UP), Down(1, VK_LEFT), Up(30, VK_UP), Down(30, VK_DOWN), Up(31, VK_DOWN)}},
    {"NoOutcomeWithinTheTicks", "pinpoint", {Down(3, VK_UP), Up(3, VK_UP)}},
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

Scene Level(const std::string& name) {
    for (const bench::SolveLevel& l : bench::SolveLevels()) {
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
    EXPECT_EQ(got.goal_reached, world->flags.goal_reached) << out.str();
    EXPECT_EQ(got.crashed, world->flags.crashed) << out.str();
    EXPECT_EQ(got.ticks, run.recorded.notes.ticks.value_or(-1));
    EXPECT_EQ(got.elapsed, world->clock.elapsed);
    if (got.cleared()) {
        EXPECT_EQ(out.str(), ClearMessageText(got.elapsed) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayPlanTest, testing::ValuesIn(REPLAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayPlan, TheCasesCoverEveryEnd) {
    int cleared = 0, crashed = 0, open = 0;
    for (const ReplayCase& c : REPLAY_CASES) {
        const PlanOutcome o = PlayPlan(Level(c.level), c.keys, 400);
        cleared += o.cleared();
        crashed += o.crashed;
        open += !o.goal_reached && !o.crashed;
    }
    EXPECT_GE(cleared, 2);
    EXPECT_GE(crashed, 2);
    EXPECT_EQ(open, 1);
}

}  // namespace
}  // namespace zeph
