// The search for a hint: a newer search or Stop ends the one under way, whose plan is never told.
#include "play/hint_search.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>

#include "sim/playback.h"
#include "tests/play/straight_shot.h"

namespace zeph {
namespace {

using test::StraightShot;

// The goal lies inside a red charge: no plan clears, and a search runs until its budget ends.
Scene Hopeless() {
    Scene s = StraightShot();
    s.charges[0] = {300, 375, -100000, 60};
    return s;
}

struct Told {
    std::mutex mutex;
    std::vector<std::pair<unsigned, std::optional<std::vector<KeyEvent>>>> plans;
    HintSearch::Found Callback() {
        return [this](unsigned ticket, std::optional<std::vector<KeyEvent>> plan) {
            const std::lock_guard lock(mutex);
            plans.emplace_back(ticket, std::move(plan));
        };
    }
};

// A search of ten minutes' budget stopped at once: Stop returns (a search that went on would
// hold the test until ctest's timeout) and nothing is told.
TEST(HintSearch, StopEndsASearchUnderWayWithoutTellingIt) {
    Told told;
    HintSearch search;
    search.Start(Hopeless(), 600, 1, told.Callback());
    search.Stop();
    search.Wait();
    EXPECT_TRUE(told.plans.empty());
}

// Five levels asked for in a row: each search stops the one before it, and only the last one
// tells its plan, which clears its level.
TEST(HintSearch, ANewerSearchStopsTheOneBefore) {
    Told told;
    {
        HintSearch search;
        for (unsigned ticket = 1; ticket <= 4; ++ticket) {
            search.Start(Hopeless(), 600, ticket, told.Callback());
        }
        search.Start(StraightShot(), 600, 5, told.Callback());
        search.Wait();
    }
    ASSERT_EQ(told.plans.size(), 1u);
    EXPECT_EQ(told.plans[0].first, 5u);
    ASSERT_TRUE(told.plans[0].second);
    EXPECT_TRUE(PlayFromStart(StraightShot(), *told.plans[0].second, 6000).last.cleared_cleanly());
}

// The destructor stops a search as Stop does: the window that goes waits for nothing.
TEST(HintSearch, TheDestructorStopsTheSearch) {
    Told told;
    {
        HintSearch search;
        search.Start(Hopeless(), 600, 1, told.Callback());
    }
    EXPECT_TRUE(told.plans.empty());
}

}  // namespace
}  // namespace zeph
