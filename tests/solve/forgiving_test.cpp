// Forgiving plans: the score of plans with their key messages moved one at a time, and the
// search for plans that clear with every such move.
#include "solve/forgiving.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "solve/plan.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

KeyEvent Down(long long tick, Arrow key) { return {tick, key, true}; }
KeyEvent Up(long long tick, Arrow key) { return {tick, key, false}; }

constexpr long long TICK_LIMIT = 400;

// The launch carries the particle right into a goal of radius 20 on its line after 191 ticks; a
// tap of up lifts it by about 4.5 px for each tick the tap lasts, so a tap of four ticks just
// gets in and one of five misses.
Scene Coast() {
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "coast") return l.scene;
    }
    ADD_FAILURE() << "no level coast";
    return {};
}

// Each message moved alone by each shift in [-k, k], played as the key file would be.
int MissesByHand(const Scene& scene, const std::vector<KeyEvent>& plan, int k) {
    int misses = PlayPlan(scene, plan, TICK_LIMIT).cleared_cleanly() ? 0 : 1;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        for (int s = -k; s <= k; ++s) {
            if (s == 0) continue;
            std::vector<KeyEvent> moved = plan;
            moved[i].tick += s;
            std::stable_sort(moved.begin(), moved.end(),
                             [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
            if (!PlayPlan(scene, moved, TICK_LIMIT).cleared_cleanly()) ++misses;
        }
    }
    return misses;
}

struct ScoreCase {
    const char* name;
    std::vector<KeyEvent> plan;
    int k;
    bool shiftable;
    int runs;
    bool forgiving;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreTable : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTable, CountsTheShiftedRunsThatMiss) {
    const ScoreCase& c = GetParam();
    const Scene scene = Coast();
    for (const int jobs : {1, 3}) {
        const ForgivingScore score = ScoreForgiving(scene, c.plan, c.k, TICK_LIMIT, jobs);
        EXPECT_EQ(score.shiftable, c.shiftable) << jobs << " jobs";
        EXPECT_EQ(score.runs, c.runs) << jobs << " jobs";
        EXPECT_EQ(score.forgiving(), c.forgiving) << jobs << " jobs";
        if (!c.shiftable) continue;
        EXPECT_EQ(score.misses, MissesByHand(scene, c.plan, c.k)) << jobs << " jobs";
        // Each miss weighs from 1 to 2.
        EXPECT_GE(score.weight, score.misses);
        EXPECT_LE(score.weight, 2 * score.misses);
        EXPECT_GT(score.ticks, 0);
    }
}

const ScoreCase kScoreCases[] = {
    // Two ticks of up: a shift of 2 makes it four, still in.
    {"ShortTapForgivesTwo", {Down(40, Arrow::Up), Up(42, Arrow::Up)}, 2, true, 9, true},
    // Four ticks: any longer misses.
    {"LongTapMissesWhenLonger", {Down(40, Arrow::Up), Up(44, Arrow::Up)}, 1, true, 5, false},
    // The plan without messages is forgiving for any shift: only itself to play.
    {"NoMessages", {}, 3, true, 1, true},
    // A message at tick k cannot move k ticks earlier: not forgiving, nothing played.
    {"TooEarly", {Down(3, Arrow::Up), Up(5, Arrow::Up)}, 3, false, 0, false},
    // From tick k + 1 on the shifts are played; moved 3 later, the up makes the tap five ticks.
    {"EarliestPlayed", {Down(4, Arrow::Up), Up(6, Arrow::Up)}, 3, true, 13, false},
};

INSTANTIATE_TEST_SUITE_P(Plans, ScoreTable, testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreForgiving, GivesUpOnceWorseThanTheBound) {
    // Every shifted copy of a tap far too long misses.
    const std::vector<KeyEvent> plan = {Down(40, Arrow::Up), Up(60, Arrow::Up)};
    const ForgivingScore full = ScoreForgiving(Coast(), plan, 4, TICK_LIMIT, 1);
    ASSERT_EQ(full.runs, 17);
    EXPECT_EQ(full.misses, 17);
    const ForgivingScore cut = ScoreForgiving(Coast(), plan, 4, TICK_LIMIT, 1, 1.5);
    EXPECT_LT(cut.runs, full.runs);
    EXPECT_GT(cut.weight, 1.5);
}

struct SpacedCase {
    const char* name;
    std::vector<KeyHold> holds;
    int k;
    bool spaced;
};

void PrintTo(const SpacedCase& c, std::ostream* os) { *os << c.name; }

class SpacedTable : public testing::TestWithParam<SpacedCase> {};

TEST_P(SpacedTable, TellsWhetherNoShiftSwapsTwoMessages) {
    EXPECT_EQ(Spaced(GetParam().holds, GetParam().k), GetParam().spaced);
}

// Shifts of up to 3 ticks: downs from tick 4 on, a key's messages 7 or more ticks apart.
const SpacedCase kSpacedCases[] = {
    {"NoHolds", {}, 3, true},
    {"DownAtKPlusOne", {{Arrow::Up, 4, 11}}, 3, true},
    {"DownAtK", {{Arrow::Up, 3, 10}}, 3, false},
    {"HoldOfTwoKPlusOne", {{Arrow::Up, 4, 11}}, 3, true},
    {"HoldOfTwoK", {{Arrow::Up, 4, 10}}, 3, false},
    {"HeldToTheEnd", {{Arrow::Up, 4, KeyHold::NO_UP}}, 3, true},
    {"GapOfTwoKPlusOne", {{Arrow::Left, 4, 11}, {Arrow::Left, 18, 25}}, 3, true},
    {"GapOfTwoK", {{Arrow::Left, 4, 11}, {Arrow::Left, 17, 25}}, 3, false},
    {"OtherKeysCloseBy",
     {{Arrow::Left, 4, 11}, {Arrow::Up, 5, 12}, {Arrow::Right, 11, 18}},
     3,
     true},
    {"ShiftOfOne", {{Arrow::Down, 2, 5}, {Arrow::Down, 8, KeyHold::NO_UP}}, 1, true},
};

INSTANTIATE_TEST_SUITE_P(Holds, SpacedTable, testing::ValuesIn(kSpacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeepsChange, KeepsAFullScoreOfAShiftablePlanThatWeighsNoMore) {
    ForgivingScore current;
    current.shiftable = true;
    current.misses = 2;
    current.weight = 3.5;
    struct KeepCase {
        const char* name;
        bool shiftable;
        bool stopped;
        double weight;
        bool kept;
    };
    const KeepCase cases[] = {
        {"lighter", true, false, 2.5, true},   {"as heavy", true, false, 3.5, true},
        {"heavier", true, false, 3.75, false}, {"not shiftable", false, false, 0, false},
        {"stopped", true, true, 0, false},
    };
    for (const KeepCase& c : cases) {
        ForgivingScore changed;
        changed.shiftable = c.shiftable;
        changed.stopped = c.stopped;
        changed.weight = c.weight;
        EXPECT_EQ(KeepsChange(changed, current), c.kept) << c.name;
    }
}

TEST(ScoreForgiving, AStopEndsItWithoutAVerdict) {
    // The short tap forgives shifts of two; stopped before its runs, the score says nothing.
    const std::vector<KeyEvent> plan = {Down(40, Arrow::Up), Up(42, Arrow::Up)};
    ASSERT_TRUE(ScoreForgiving(Coast(), plan, 2, TICK_LIMIT, 2).forgiving());
    std::stop_source stop;
    stop.request_stop();
    for (const int jobs : {1, 3}) {
        const ForgivingScore score =
            ScoreForgiving(Coast(), plan, 2, TICK_LIMIT, jobs, std::nullopt, stop.get_token());
        EXPECT_TRUE(score.shiftable);
        EXPECT_TRUE(score.stopped);
        EXPECT_FALSE(score.forgiving());
        EXPECT_EQ(score.runs, 0);
        EXPECT_EQ(score.misses, 0);
        EXPECT_LE(score.ticks, 9);  // a tick at most of each run
    }
}

TEST(SearchForgiving, AStopBeforeItFindsNothing) {
    std::stop_source stop;
    stop.request_stop();
    for (const int ticks : {0, 3}) {
        ForgivingOptions options;
        options.ticks = ticks;
        options.search.budget_seconds = 1e6;
        options.search.stop = stop.get_token();
        const ForgivingResult r = SearchForgiving(Coast(), options);
        EXPECT_FALSE(r.plan) << ticks;
        EXPECT_EQ(r.starts, 0) << ticks;
        EXPECT_LE(r.ticks_simulated, 1) << ticks;
    }
}

TEST(SearchForgiving, FindsAPlanThatClearsWithEveryShift) {
    // A goal above the launch line: the plan needs up, and each of its messages may move.
    Scene scene = Coast();
    scene.goal.y -= 40;
    ForgivingOptions options;
    options.ticks = 3;
    options.search.budget_seconds = 60;
    const ForgivingResult r = SearchForgiving(scene, options);
    ASSERT_TRUE(r.plan);
    EXPECT_EQ(r.ticks, 3);
    EXPECT_FALSE(r.plan->events.empty());
    EXPECT_EQ(r.runs, 1 + 6 * static_cast<int>(r.plan->events.size()));
    for (const KeyEvent& e : r.plan->events) EXPECT_GE(e.tick, 4);
    EXPECT_TRUE(Spaced(HoldsOfEvents(r.plan->events), 3));
    EXPECT_EQ(MissesByHand(scene, r.plan->events, 3), 0);
    const PlanOutcome played = PlayPlan(scene, r.plan->events, TICK_LIMIT);
    EXPECT_TRUE(played.cleared_cleanly());
    EXPECT_EQ(played.elapsed, r.plan->elapsed);
}

TEST(SearchForgiving, TheMostOfAPlanWithoutMessagesIsTheCap) {
    ForgivingOptions options;
    options.search.budget_seconds = 30;
    const ForgivingResult r = SearchForgiving(Coast(), options);
    ASSERT_TRUE(r.plan);
    EXPECT_TRUE(r.plan->events.empty());
    EXPECT_EQ(r.ticks, MAX_FORGIVING_TICKS);
}

}  // namespace
}  // namespace zeph
