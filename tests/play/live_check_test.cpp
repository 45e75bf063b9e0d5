// The live check: its answers in order, and a newer check stopping the one under way.
#include "play/live_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "solve/search.h"
#include "solve/simplify.h"
#include "tests/play/straight_shot.h"

namespace zeph {
namespace {

using Kind = LiveCheckAnswer::Kind;
using test::StraightShot;

// The goal lies inside a red charge: no plan clears.
Scene Hopeless() {
    Scene s = StraightShot();
    s.charges[0] = {300, 375, -100000, 60};
    return s;
}

// The particle starts at rest: only a key brings it to the goal.
Scene AtRest() { return StraightShot(0); }

struct Heard {
    std::mutex mutex;
    std::vector<std::pair<unsigned, LiveCheckAnswer>> answers;
    LiveCheck::Told Callback() {
        return [this](unsigned ticket, const LiveCheckAnswer& answer) {
            const std::lock_guard lock(mutex);
            answers.emplace_back(ticket, answer);
        };
    }
    std::vector<Kind> Kinds() {
        const std::lock_guard lock(mutex);
        std::vector<Kind> kinds;
        for (const auto& [ticket, answer] : answers) kinds.push_back(answer.kind);
        return kinds;
    }
};

bool SameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KeyEvent& x, const KeyEvent& y) {
                          return x.tick == y.tick && x.arrow == y.arrow && x.down == y.down;
                      });
}

LiveCheckSettings Quick() {
    LiveCheckSettings settings;
    settings.search_seconds = 5;
    settings.forgiving_seconds = 0.5;
    return settings;
}

TEST(LiveCheck, ALevelClearedWithoutKeysSaysSoAlone) {
    Heard heard;
    LiveCheck check;
    check.Start(StraightShot(), Quick(), 4, heard.Callback());
    check.Wait();
    ASSERT_EQ(heard.Kinds(), std::vector<Kind>{Kind::NoKeys});
    EXPECT_EQ(heard.answers[0].first, 4u);
    EXPECT_TRUE(heard.answers[0].second.plan.empty());
    EXPECT_GT(heard.answers[0].second.clear_seconds, 0.5);
    EXPECT_EQ(check.stopped(), 0);
}

// The first answer is the plan of one job from the seed, as Solve finds it alone; the key count
// is that of its simplification.
TEST(LiveCheck, TellsTheFirstPlanThenItsKeysThenTheForgivingTicks) {
    const Scene scene = AtRest();
    const LiveCheckSettings settings = Quick();
    SolveOptions alone;
    alone.jobs = 1;
    alone.seed = settings.seed;
    alone.max_ticks = settings.max_ticks;
    alone.budget_seconds = settings.search_seconds;
    const SolveResult solved = Solve(scene, alone);
    ASSERT_TRUE(solved.plan);
    ASSERT_FALSE(solved.plan->events.empty());
    const FoundPlan simple = SimplifyClearing(scene, *solved.plan, settings.max_ticks);

    Heard heard;
    LiveCheck check;
    check.Start(scene, settings, 1, heard.Callback());
    check.Wait();
    ASSERT_EQ(heard.Kinds(), (std::vector<Kind>{Kind::Cleared, Kind::Simplified, Kind::Forgiving}));
    const LiveCheckAnswer& first = heard.answers[0].second;
    EXPECT_EQ(first.clear_seconds, solved.plan->elapsed);
    EXPECT_TRUE(SameEvents(first.plan, solved.plan->events));
    const LiveCheckAnswer& keys = heard.answers[1].second;
    EXPECT_TRUE(SameEvents(keys.plan, simple.events));
    EXPECT_EQ(keys.key_presses, static_cast<int>(HoldsOfEvents(simple.events).size()));
    EXPECT_GE(keys.key_presses, 1);
    EXPECT_GE(heard.answers[2].second.forgiving_ticks, 0);
}

TEST(LiveCheck, NoPlanWithinTheBudgetSaysHowLongItSearched) {
    LiveCheckSettings settings = Quick();
    settings.search_seconds = 0.3;
    Heard heard;
    LiveCheck check;
    check.Start(Hopeless(), settings, 2, heard.Callback());
    check.Wait();
    ASSERT_EQ(heard.Kinds(), std::vector<Kind>{Kind::NotFound});
    EXPECT_EQ(heard.answers[0].second.searched_seconds, 0.3);
}

// Checks of ten minutes each: every newer one stops the one before at once, and none of the
// stopped ones tells anything (a check that went on would hold the test until ctest's timeout).
TEST(LiveCheck, ANewerCheckStopsTheOneUnderWay) {
    LiveCheckSettings settings;
    settings.search_seconds = 600;
    Heard heard;
    {
        LiveCheck check;
        for (unsigned ticket = 1; ticket <= 3; ++ticket) {
            check.Start(Hopeless(), settings, ticket, heard.Callback());
        }
        EXPECT_EQ(check.started(), 3);
        EXPECT_EQ(check.stopped(), 2);
        check.Stop();
        EXPECT_EQ(check.stopped(), 3);
        check.Wait();
    }
    EXPECT_TRUE(heard.Kinds().empty());
}

}  // namespace
}  // namespace zeph
