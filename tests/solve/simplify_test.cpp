// The simplifier: its passes against a stand-in test with known answers, and on the physics the
// clear it keeps and the bound on its clear time.
#include "solve/simplify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>
#include <string>
#include <thread>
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

// `test`, noting every plan it is asked about in `asked`.
PlanTest Noting(PlanTest test, std::vector<std::vector<KeyEvent>>& asked) {
    return [test = std::move(test), &asked](std::span<const KeyEvent> events) {
        asked.emplace_back(events.begin(), events.end());
        return test(events);
    };
}

// What a keyboard can send: by tick, each key down, up, down ... from free, so that no hold is
// shorter than a tick and no two of a key's holds overlap.
bool Typeable(const std::vector<KeyEvent>& events) {
    std::array<bool, 4> held{};
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0 && events[i].tick < events[i - 1].tick) return false;
        bool& key = held[static_cast<int>(events[i].arrow)];
        if (key == events[i].down) return false;
        key = events[i].down;
    }
    return true;
}

TEST_P(SimplifyTable, GivesTheFewestShortestHoldsTheTestTakes) {
    const SimplifyCase& c = GetParam();
    const FoundPlan found{c.plan, END, 0};
    std::vector<std::vector<KeyEvent>> asked;
    const FoundPlan simplified = SimplifyPlan(found, Noting(Needs(c.must, c.never), asked));
    EXPECT_EQ(Text(simplified.events), Text(c.simplified));
    for (const std::vector<KeyEvent>& plan : asked) EXPECT_TRUE(Typeable(plan)) << Text(plan);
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
    // Each key's last hold is held on, not only that of the last key.
    {"EveryKeyHeldOn",
     {Down(10, Arrow::Left), Down(10, Arrow::Right), Up(30, Arrow::Left), Up(30, Arrow::Right)},
     {{Arrow::Left, 20, 25}, {Arrow::Right, 20, 25}},
     {},
     {Down(20, Arrow::Left), Down(20, Arrow::Right)}},
    // Needed for its first tick alone and never at the end: a tap of one tick.
    {"ShortenedToOneTick",
     {Down(10, Arrow::Up), Up(40, Arrow::Up)},
     {{Arrow::Up, 10, 11}},
     {{Arrow::Up, 40, END}},
     {Down(10, Arrow::Up), Up(11, Arrow::Up)}},
};

INSTANTIATE_TEST_SUITE_P(Plans, SimplifyTable, testing::ValuesIn(kSimplifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which keys a run of `events` holds in each tick from 1 to END - 1, by key.
std::array<std::array<bool, END>, 4> HeldTicks(std::span<const KeyEvent> events) {
    std::array<std::array<bool, END>, 4> held{};
    std::array<bool, 4> now{};
    for (long long t = 1; t < END; ++t) {
        for (const KeyEvent& e : events) {
            if (e.tick == t) now[static_cast<int>(e.arrow)] = e.down;
        }
        for (int k = 0; k < 4; ++k) held[k][t] = now[k];
    }
    return held;
}

TEST(SimplifyPlan, JoinsOnlyTheHoldsOfOneKey) {
    // Some key held in ticks 10 to 39 and none in any other: left then right does it, and so
    // would left alone held to 40, which no pass of the simplifier makes of these two holds.
    const PlanTest covered = [](std::span<const KeyEvent> events) -> std::optional<FoundPlan> {
        const auto held = HeldTicks(events);
        for (long long t = 1; t < END; ++t) {
            const bool any = held[0][t] || held[1][t] || held[2][t] || held[3][t];
            if (any != (t >= 10 && t < 40)) return std::nullopt;
        }
        return FoundPlan{{events.begin(), events.end()}, END, 0};
    };
    const FoundPlan found{
        {Down(10, Arrow::Left), Down(20, Arrow::Right), Up(25, Arrow::Left), Up(40, Arrow::Right)},
        END,
        0};
    EXPECT_EQ(Text(SimplifyPlan(found, covered).events),
              "10 left down\n20 left up\n20 right down\n40 right up\n");
}

TEST(SimplifyPlan, AStopReturnsAtOnceWithAPlanTheTestTook) {
    // Stopped after each number of the test's answers in turn, from before the first to after
    // the last: never asked again, and the plan so far passes and is no longer.
    for (const SimplifyCase& c : kSimplifyCases) {
        const FoundPlan found{c.plan, END, 0};
        const PlanTest needs = Needs(c.must, c.never);
        std::vector<std::vector<KeyEvent>> asked;
        const FoundPlan whole = SimplifyPlan(found, Noting(needs, asked));
        const std::size_t answers = asked.size();
        for (std::size_t n = 0; n <= answers + 1; ++n) {
            std::stop_source stop;
            if (n == 0) stop.request_stop();
            std::size_t calls = 0;
            const PlanTest stopping = [&](std::span<const KeyEvent> events) {
                std::optional<FoundPlan> kept = needs(events);
                if (++calls == n) stop.request_stop();
                return kept;
            };
            const FoundPlan part = SimplifyPlan(found, stopping, stop.get_token());
            EXPECT_EQ(calls, std::min(n, answers)) << c.name << " stopped after " << n;
            if (n == 0) {
                EXPECT_EQ(Text(part.events), Text(found.events)) << c.name;
            }
            if (n >= answers) {
                EXPECT_EQ(Text(part.events), Text(whole.events)) << c.name;
            }
            EXPECT_TRUE(needs(part.events)) << c.name << " stopped after " << n;
            EXPECT_LE(part.events.size(), found.events.size()) << c.name << " stopped after " << n;
        }
    }
}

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

TEST(ClearsWithin, AReplayCutByTheStopDoesNotPass) {
    const Scene scene = Level("one_key");
    const std::vector<KeyEvent> right = {Down(1, Arrow::Right)};
    const PlanOutcome clear = PlayPlan(scene, right, 6000);
    ASSERT_TRUE(clear.cleared_cleanly());
    EXPECT_FALSE(clear.stopped);
    const FoundPlan found{right, clear.ticks, clear.elapsed};
    std::stop_source stop;
    const PlanTest within = ClearsWithin(scene, found, 6000, stop.get_token());
    EXPECT_TRUE(within(right));
    stop.request_stop();
    EXPECT_FALSE(within(right));
    const PlanOutcome cut = PlayPlan(scene, right, 6000, stop.get_token());
    EXPECT_TRUE(cut.stopped);
    EXPECT_FALSE(cut.goal_reached);
    EXPECT_EQ(cut.ticks, 1);
}

TEST(SimplifyPlan, AStopFromAnotherThreadLeavesAPlanThatClears) {
    // The stop comes from a thread of its own after some of the replays have begun, so most
    // likely during one; wherever it lands, the plan so far clears within the bound.
    const Scene scene = Level("around_negative");
    SolveOptions options;
    options.seed = 2;
    options.budget_seconds = 30;
    const SolveResult searched = Solve(scene, options);
    ASSERT_TRUE(searched.plan);
    const FoundPlan& found = *searched.plan;
    const PlanTest clears = ClearsWithin(scene, found, options.max_ticks);
    for (const int after : {1, 4, 16}) {
        std::stop_source stop;
        const PlanTest within = ClearsWithin(scene, found, options.max_ticks, stop.get_token());
        std::atomic<int> calls{0};
        std::atomic<bool> done{false};
        std::jthread stopper([&] {
            for (int c = calls.load(); c < after && !done; c = calls.load()) calls.wait(c);
            stop.request_stop();
        });
        const PlanTest counting = [&](std::span<const KeyEvent> events) {
            ++calls;
            calls.notify_all();
            return within(events);
        };
        const FoundPlan part = SimplifyPlan(found, counting, stop.get_token());
        done = true;
        ++calls;
        calls.notify_all();
        stopper.join();
        const std::optional<FoundPlan> replayed = clears(part.events);
        ASSERT_TRUE(replayed) << "stopped after " << after << ": " << Text(part.events);
        EXPECT_EQ(replayed->ticks, part.ticks);
        EXPECT_EQ(replayed->elapsed, part.elapsed);
        EXPECT_LE(part.events.size(), found.events.size());
    }
}

TEST(SolveSimplified, IsTheSearchAndThenItsSimplification) {
    const Scene scene = Level("magnetic");
    SolveOptions options;
    options.seed = 5;
    options.budget_seconds = 30;
    const SolvedPlan solved = SolveSimplified(scene, options);
    const SolveResult searched = Solve(scene, options);
    ASSERT_TRUE(solved.search.plan && searched.plan && solved.simplified);
    EXPECT_EQ(solved.search.ticks_simulated, searched.ticks_simulated);
    EXPECT_EQ(Text(solved.search.plan->events), Text(searched.plan->events));
    const FoundPlan simplified =
        SimplifyPlan(*searched.plan, ClearsWithin(scene, *searched.plan, options.max_ticks));
    EXPECT_EQ(Text(solved.simplified->events), Text(simplified.events));
    EXPECT_EQ(solved.simplified->ticks, simplified.ticks);
    EXPECT_EQ(solved.simplified->elapsed, simplified.elapsed);
    EXPECT_LT(simplified.events.size(), searched.plan->events.size());
    EXPECT_FALSE(solved.simplify_stopped);
}

TEST(SolveSimplified, AStopBeforeItGivesNothing) {
    std::stop_source stop;
    stop.request_stop();
    SolveOptions options;
    options.stop = stop.get_token();
    const SolvedPlan solved = SolveSimplified(Level("one_key"), options);
    EXPECT_FALSE(solved.search.plan);
    EXPECT_FALSE(solved.simplified);
    EXPECT_FALSE(solved.simplify_stopped);
    EXPECT_LE(solved.search.ticks_simulated, 1);
}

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
