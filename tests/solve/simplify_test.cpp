// The simplifier: its passes against a stand-in test with known answers, and on the physics the
// clear it keeps and the bound on its clear time.
#include "solve/simplify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solve/plan.h"
#include "solve/search.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

KeyEvent Down(long long tick, Arrow key) { return {tick, key, true}; }
KeyEvent Up(long long tick, Arrow key) { return {tick, key, false}; }

std::string Text(const std::vector<KeyEvent>& events) {
    std::string text;
    for (const KeyEvent& e : events) {
        text += std::to_string(e.tick) + " " + std::string(KeyName(e.arrow)) +
                (e.down ? " down\n" : " up\n");
    }
    return text;
}

// A stand-in for "the plan clears": over ticks 1 to END, each key of `must` held in its ticks
// and each key of `never` free in its.
struct Span {
    Arrow arrow;
    long long from, to;  // ticks [from, to)
};
constexpr long long END = 100;

PlanTest Needs(std::vector<Span> must, std::vector<Span> never) {
    return [must, never](std::span<const KeyEvent> events) -> std::optional<FoundPlan> {
        std::array<bool, 4> held{};
        for (long long t = 1; t < END; ++t) {
            for (const KeyEvent& e : events) {
                if (e.tick == t) held[static_cast<int>(e.arrow)] = e.down;
            }
            for (const Span& s : must) {
                if (t >= s.from && t < s.to && !held[static_cast<int>(s.arrow)]) return {};
            }
            for (const Span& s : never) {
                if (t >= s.from && t < s.to && held[static_cast<int>(s.arrow)]) return {};
            }
        }
        return FoundPlan{{events.begin(), events.end()}, END, 0};
    };
}

struct SimplifyCase {
    const char* name;
    std::vector<KeyEvent> plan;
    std::vector<Span> must, never;
    std::vector<KeyEvent> simplified;
};

void PrintTo(const SimplifyCase& c, std::ostream* os) { *os << c.name; }

class SimplifyTable : public testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyTable, GivesTheFewestShortestHoldsTheTestTakes) {
    const SimplifyCase& c = GetParam();
    const FoundPlan found{c.plan, END, 0};
    const FoundPlan simplified = SimplifyPlan(found, Needs(c.must, c.never));
    EXPECT_EQ(Text(simplified.events), Text(c.simplified));
}

const SimplifyCase kSimplifyCases[] = {
    // A tap that changes nothing goes, two holds of right join, the up goes (held to the end),
    // the down moves to the first tick right is needed.
    {"DropJoinHoldOnLater",
     {Down(10, Arrow::Right), Down(12, Arrow::Up), Up(14, Arrow::Up), Up(30, Arrow::Right),
      Down(35, Arrow::Right), Up(70, Arrow::Right)},
     {{Arrow::Right, 20, 25}, {Arrow::Right, 40, 60}},
     {},
     {Down(20, Arrow::Right)}},
    // Up must end before tick 50: its up stays, moved back to where up is no longer needed.
    {"ShortenedFromBothEnds",
     {Down(5, Arrow::Up), Up(30, Arrow::Right), Down(30, Arrow::Right), Up(30, Arrow::Up),
      Down(70, Arrow::Left), Up(80, Arrow::Left)},
     {{Arrow::Up, 20, 25}, {Arrow::Right, 40, 60}},
     {{Arrow::Up, 50, 60}},
     {Down(20, Arrow::Up), Up(25, Arrow::Up), Down(40, Arrow::Right)}},
    // Two holds of one key that may not join: right must be free between them.
    {"KeptApart",
     {Down(10, Arrow::Right), Up(20, Arrow::Right), Down(30, Arrow::Right), Up(40, Arrow::Right)},
     {{Arrow::Right, 10, 20}, {Arrow::Right, 30, 40}},
     {{Arrow::Right, 20, 30}, {Arrow::Right, 40, END}},
     {Down(10, Arrow::Right), Up(20, Arrow::Right), Down(30, Arrow::Right), Up(40, Arrow::Right)}},
    // Nothing needed: nothing left.
    {"AllDropped", {Down(3, Arrow::Down), Up(9, Arrow::Down), Down(4, Arrow::Left)}, {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Plans, SimplifyTable, testing::ValuesIn(kSimplifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoldsOfEvents, PairsEachKeysMessagesAndGivesThemBackInEventOrder) {
    // A down of a held key and an up of a free one change nothing.
    const std::vector<KeyEvent> plan = {Up(2, Arrow::Left),    Down(3, Arrow::Right),
                                        Down(4, Arrow::Right), Down(5, Arrow::Up),
                                        Up(6, Arrow::Right),   Down(6, Arrow::Left)};
    const std::vector<KeyHold> holds = HoldsOfEvents(plan);
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_EQ(holds[0].arrow, Arrow::Left);
    EXPECT_EQ(holds[0].down, 6);
    EXPECT_EQ(holds[0].up, KeyHold::NO_UP);
    EXPECT_EQ(holds[2].arrow, Arrow::Right);
    EXPECT_EQ(holds[2].down, 3);
    EXPECT_EQ(holds[2].up, 6);
    // In one tick the ups first, as EventsFromSteps orders them.
    EXPECT_EQ(Text(EventsOfHolds(holds)), "3 right down\n5 up down\n6 right up\n6 left down\n");
}

Scene Level(const std::string& name) {
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == name) return l.scene;
    }
    ADD_FAILURE() << "no level " << name;
    return {};
}

class SimplifySearched : public testing::TestWithParam<std::string> {};

TEST_P(SimplifySearched, KeepsAClearWithinTheBoundOnItsTime) {
    const Scene scene = Level(GetParam());
    SolveOptions options;
    options.budget_seconds = 30;
    const SolveResult found = Solve(scene, options);
    ASSERT_TRUE(found.plan);
    const FoundPlan simplified =
        SimplifyPlan(*found.plan, ClearsWithin(scene, *found.plan, options.max_ticks));
    EXPECT_LE(simplified.events.size(), found.plan->events.size());
    const PlanOutcome played = PlayPlan(scene, simplified.events, options.max_ticks);
    EXPECT_TRUE(played.cleared_cleanly());
    EXPECT_EQ(played.ticks, simplified.ticks);
    EXPECT_EQ(played.elapsed, simplified.elapsed);
    EXPECT_LE(simplified.elapsed, SIMPLIFY_SLOWDOWN * found.plan->elapsed);
}

INSTANTIATE_TEST_SUITE_P(Levels, SimplifySearched,
                         testing::Values("one_key", "around_negative", "magnetic"));

TEST(SimplifyPlan, StopsAtOneAndAHalfTimesTheClearTime) {
    // Right held from the start clears one_key at the soonest; a later start clears later, and
    // the down moves only as far as the bound lets it.
    const Scene scene = Level("one_key");
    const std::vector<KeyEvent> fastest = {Down(1, Arrow::Right)};
    const PlanOutcome first = PlayPlan(scene, fastest, 6000);
    ASSERT_TRUE(first.cleared_cleanly());
    const FoundPlan found{fastest, first.ticks, first.elapsed};
    const FoundPlan simplified = SimplifyPlan(found, ClearsWithin(scene, found, 6000));
    ASSERT_EQ(simplified.events.size(), 1u);
    EXPECT_GT(simplified.events[0].tick, 1);
    EXPECT_LE(simplified.elapsed, SIMPLIFY_SLOWDOWN * found.elapsed);
    // A tick later is past the bound or no clear.
    const std::vector<KeyEvent> later = {Down(simplified.events[0].tick + 1, Arrow::Right)};
    const PlanOutcome beyond = PlayPlan(scene, later, 6000);
    EXPECT_TRUE(!beyond.cleared_cleanly() || beyond.elapsed > SIMPLIFY_SLOWDOWN * found.elapsed);
}

}  // namespace
}  // namespace zeph
