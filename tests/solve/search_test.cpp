// The search on the table of levels with known answers: plans where there are some, each
// replaying to the goal, and none where there are none.
#include "solve/search.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <stop_token>
#include <string>

#include "model/key_script.h"
#include "sim/substep.h"
#include "sim/thrust.h"
#include "solve/plan.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

// Seconds: upper bounds (a plan ends the search), so generous for the slow sanitizer builds;
// levels without a plan spend their whole budget.
constexpr double FIND_BUDGET = 30;
constexpr double NO_PLAN_BUDGET = 1;

std::vector<test::SolveLevel> QuickLevels() {
    std::vector<test::SolveLevel> quick;
    for (test::SolveLevel& l : test::SolveLevels()) {
        if (l.quick) quick.push_back(std::move(l));
    }
    return quick;
}

Scene Level(const std::string& name) {
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == name) return l.scene;
    }
    ADD_FAILURE() << "no level " << name;
    return {};
}

// Each key goes down, up, down ... from tick 1 on, by tick.
void ExpectRealisable(const std::vector<KeyEvent>& events) {
    std::map<Arrow, bool> held;
    long long tick = 1;
    for (const KeyEvent& e : events) {
        EXPECT_GE(e.tick, tick);
        tick = e.tick;
        EXPECT_NE(held[e.arrow], e.down) << "tick " << e.tick << " key " << KeyName(e.arrow);
        held[e.arrow] = e.down;
    }
}

class SolveTable : public testing::TestWithParam<test::SolveLevel> {};

TEST_P(SolveTable, FindsAPlanThatClearsWhenThereIsOne) {
    const test::SolveLevel& level = GetParam();
    SolveOptions options;
    options.jobs = 2;
    options.budget_seconds = level.solvable ? FIND_BUDGET : NO_PLAN_BUDGET;
    const SolveResult r = Solve(level.scene, options);
    ASSERT_EQ(r.plan.has_value(), level.solvable) << r.ticks_simulated << " ticks";
    EXPECT_EQ(r.jobs, 2);
    EXPECT_GT(r.ticks_simulated, 0);
    if (!r.plan) {
        EXPECT_GE(r.seconds, NO_PLAN_BUDGET);
        return;
    }
    ExpectRealisable(r.plan->events);
    const PlanOutcome played = PlayPlan(level.scene, r.plan->events, options.max_ticks);
    EXPECT_TRUE(played.cleared_cleanly());
    EXPECT_EQ(played.ticks, r.plan->ticks);
    EXPECT_EQ(played.elapsed, r.plan->elapsed);
    EXPECT_LE(r.plan->ticks, options.max_ticks);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolveTable, testing::ValuesIn(QuickLevels()),
                         [](const auto& info) { return info.param.name; });

TEST(Solve, ALaunchThatReachesTheGoalGivesTheEmptyPlanAtOnce) {
    SolveOptions options;
    options.jobs = 4;
    const SolveResult r = Solve(Level("coast"), options);
    ASSERT_TRUE(r.plan);
    EXPECT_TRUE(r.plan->events.empty());
    EXPECT_EQ(r.plan->ticks, 191);
    // Only the run without keys was simulated.
    EXPECT_EQ(r.ticks_simulated, 191);
}

TEST(Solve, MaxTicksBoundsThePlan) {
    // Holding right from the start clears one_key after 138 ticks at the soonest.
    SolveOptions options;
    options.jobs = 2;
    options.max_ticks = 130;
    options.budget_seconds = NO_PLAN_BUDGET;
    EXPECT_FALSE(Solve(Level("one_key"), options).plan);

    // The launch alone takes 191 ticks; thrust gets there sooner.
    options.jobs = 4;
    options.max_ticks = 170;
    options.budget_seconds = FIND_BUDGET;
    const SolveResult r = Solve(Level("coast"), options);
    ASSERT_TRUE(r.plan);
    EXPECT_FALSE(r.plan->events.empty());
    EXPECT_LE(r.plan->ticks, 170);
    EXPECT_TRUE(PlayPlan(Level("coast"), r.plan->events, 170).cleared_cleanly());
}

TEST(Solve, OneJobRepeatsItsSearchForTheSameSeed) {
    SolveOptions options;
    options.seed = 5;
    options.budget_seconds = FIND_BUDGET;
    const Scene scene = Level("magnetic");
    const SolveResult first = Solve(scene, options);
    const SolveResult second = Solve(scene, options);
    ASSERT_TRUE(first.plan && second.plan);
    EXPECT_EQ(first.ticks_simulated, second.ticks_simulated);
    EXPECT_EQ(first.plan->ticks, second.plan->ticks);
    EXPECT_EQ(first.plan->elapsed, second.plan->elapsed);
    ASSERT_EQ(first.plan->events.size(), second.plan->events.size());
    for (std::size_t i = 0; i < first.plan->events.size(); ++i) {
        EXPECT_EQ(first.plan->events[i].tick, second.plan->events[i].tick);
        EXPECT_EQ(first.plan->events[i].arrow, second.plan->events[i].arrow);
        EXPECT_EQ(first.plan->events[i].down, second.plan->events[i].down);
    }
    options.seed = 6;
    EXPECT_NE(Solve(scene, options).ticks_simulated, first.ticks_simulated);
}

// A seed finds the same plan after the same ticks whatever the processor: every sub-step path
// the machine has steps the same runs in the same order to the same doubles.
TEST(Solve, OneJobFindsTheSamePlanOnEverySubstepPath) {
    SolveOptions options;
    options.seed = 5;
    options.budget_seconds = FIND_BUDGET;
    const Scene scene = Level("box");
    const SubstepPath saved = ActiveSubstepPath();
    ASSERT_TRUE(SetSubstepPath(SubstepPath::Scalar));
    const SolveResult scalar = Solve(scene, options);
    ASSERT_TRUE(scalar.plan);
    for (const SubstepPath path : AvailableSubstepPaths()) {
        SCOPED_TRACE(SubstepPathName(path));
        ASSERT_TRUE(SetSubstepPath(path));
        const SolveResult r = Solve(scene, options);
        ASSERT_TRUE(r.plan);
        EXPECT_EQ(r.ticks_simulated, scalar.ticks_simulated);
        EXPECT_EQ(r.plan->ticks, scalar.plan->ticks);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.plan->elapsed),
                  std::bit_cast<std::uint64_t>(scalar.plan->elapsed));
        EXPECT_EQ(WriteKeyScript({r.plan->events, {}}), WriteKeyScript({scalar.plan->events, {}}));
    }
    SetSubstepPath(saved);
}

TEST(Solve, FastestSearchesOnForAPlanThatClearsSooner) {
    SolveOptions options;
    options.seed = 3;
    options.budget_seconds = FIND_BUDGET;
    const Scene scene = Level("one_key");
    const SolveResult first = Solve(scene, options);
    ASSERT_TRUE(first.plan);
    options.fastest = true;
    options.budget_seconds = 2;
    const SolveResult fastest = Solve(scene, options);
    ASSERT_TRUE(fastest.plan);
    EXPECT_LT(fastest.plan->elapsed, first.plan->elapsed);
    EXPECT_GE(fastest.seconds, options.budget_seconds);
    const PlanOutcome played = PlayPlan(scene, fastest.plan->events, options.max_ticks);
    EXPECT_TRUE(played.cleared_cleanly());
    EXPECT_EQ(played.elapsed, fastest.plan->elapsed);
}

TEST(Solve, AStopRequestedBeforeItGivesNoPlanAndRunsAtMostATick) {
    // Without the stop the launch of coast clears in 191 ticks, one_key has a plan and walled
    // none in a search of a million seconds.
    std::stop_source stop;
    stop.request_stop();
    for (const char* name : {"coast", "one_key", "walled"}) {
        SolveOptions options;
        options.jobs = 2;
        options.budget_seconds = 1e6;
        options.stop = stop.get_token();
        const SolveResult r = Solve(Level(name), options);
        EXPECT_FALSE(r.plan) << name;
        EXPECT_LE(r.ticks_simulated, 1) << name;
    }
}

// Ticks: when the search's progress has reached this, the test stops it.
constexpr long long STOP_AT_TICKS = 20000;
// Ticks: more than the jobs run between the progress they last showed and the end of the tick
// under way when the stop comes (stretches of at most 12 steps of 50 ticks, four at a time),
// and far fewer than their search runs in the budget without the stop.
constexpr long long AFTER_STOP_TICKS = 20000;

TEST(Solve, AStopFromAnotherThreadEndsTheSearchWithTheBestPlanSoFar) {
    // walled has no plan; one_key has one after a few hundred ticks, and the fastest search
    // looks on for a faster one until the budget ends it.
    struct StopCase {
        const char* level;
        bool fastest;
    };
    for (const StopCase c : {StopCase{"walled", false}, StopCase{"one_key", true}}) {
        std::stop_source stop;
        SolveOptions options;
        options.jobs = 2;
        options.budget_seconds = 30;
        options.fastest = c.fastest;
        options.stop = stop.get_token();
        options.progress_seconds = 0.001;
        long long stopped_at = -1;
        options.progress = [&](const SearchProgress& p) {
            if (p.ticks < STOP_AT_TICKS || stop.stop_requested()) return;
            stopped_at = p.ticks;
            stop.request_stop();
        };
        const SolveResult r = Solve(Level(c.level), options);
        ASSERT_GE(stopped_at, STOP_AT_TICKS) << c.level;
        EXPECT_GE(r.ticks_simulated, stopped_at) << c.level;
        EXPECT_LT(r.ticks_simulated, stopped_at + AFTER_STOP_TICKS) << c.level;
        ASSERT_EQ(r.plan.has_value(), c.fastest) << c.level;
        if (!r.plan) continue;
        ExpectRealisable(r.plan->events);
        const PlanOutcome played = PlayPlan(Level(c.level), r.plan->events, options.max_ticks);
        EXPECT_TRUE(played.cleared_cleanly());
        EXPECT_EQ(played.elapsed, r.plan->elapsed);
    }
}

}  // namespace
}  // namespace zeph
