// How narrow a plan is: its key messages moved at random, and the share of those that clear.
#include "solve/grade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

#include "sim/playback.h"
#include "sim/run_recorder.h"
#include "sim/thrust.h"
#include "sim/tick.h"
#include "solve/plan.h"

namespace zeph {
namespace {

KeyEvent Down(long long tick, Arrow key) { return {tick, key, true}; }
KeyEvent Up(long long tick, Arrow key) { return {tick, key, false}; }

// Each key's messages in order, as (tick, down).
std::map<Arrow, std::vector<std::pair<long long, bool>>> ByKey(
    const std::vector<KeyEvent>& events) {
    std::map<Arrow, std::vector<std::pair<long long, bool>>> keys;
    for (const KeyEvent& e : events) keys[e.arrow].push_back({e.tick, e.down});
    return keys;
}

const std::vector<KeyEvent> kCrowdedPlan = {
    Down(1, Arrow::Left),  Down(2, Arrow::Right), Up(3, Arrow::Left), Up(3, Arrow::Right),
    Down(4, Arrow::Right), Up(5, Arrow::Right),   Down(5, Arrow::Up), Down(9, Arrow::Left),
    Up(20, Arrow::Up),     Up(21, Arrow::Left),
};

TEST(PerturbPlan, KeepsEveryKeysMessagesInOrderAndWithinTheSpread) {
    const auto original = ByKey(kCrowdedPlan);
    Random random(11);
    for (const int spread : {1, 2, 4}) {
        for (int draw = 0; draw < 300; ++draw) {
            const std::vector<KeyEvent> moved = PerturbPlan(kCrowdedPlan, spread, random);
            ASSERT_EQ(moved.size(), kCrowdedPlan.size());
            for (std::size_t i = 1; i < moved.size(); ++i) {
                EXPECT_LE(moved[i - 1].tick, moved[i].tick);
            }
            const auto keys = ByKey(moved);
            ASSERT_EQ(keys.size(), original.size());
            for (const auto& [key, messages] : keys) {
                const auto& was = original.at(key);
                ASSERT_EQ(messages.size(), was.size());
                for (std::size_t j = 0; j < messages.size(); ++j) {
                    EXPECT_EQ(messages[j].second, was[j].second) << "key " << KeyName(key);
                    EXPECT_GE(messages[j].first, 1);
                    EXPECT_LE(std::abs(messages[j].first - was[j].first), spread);
                }
            }
        }
    }
}

TEST(PerturbPlan, DrawsEveryMoveWithinTheSpread) {
    Random random(3);
    std::set<long long> seen;
    for (int draw = 0; draw < 200; ++draw) {
        seen.insert(PerturbPlan(std::vector{Down(10, Arrow::Up)}, 2, random)[0].tick);
    }
    EXPECT_EQ(seen, (std::set<long long>{8, 9, 10, 11, 12}));
}

TEST(PerturbPlan, SpreadZeroGivesThePlanBack) {
    Random random(5);
    const std::vector<KeyEvent> moved = PerturbPlan(kCrowdedPlan, 0, random);
    EXPECT_EQ(ByKey(moved), ByKey(kCrowdedPlan));
}

// Thrust up and right, then right alone, then a glide at a slant onto a goal of radius 2: a tick
// earlier or later on either release misses it.
const std::vector<KeyEvent> kGlide = {Down(1, Arrow::Right), Down(1, Arrow::Up), Up(21, Arrow::Up),
                                      Up(41, Arrow::Right)};
constexpr long long kGlideTicks = 240;

Scene GlideScene() {
    Scene s;
    s.particle.launch.start_x = 100;
    s.particle.launch.start_y = 375;
    s.goal = {-1000, -1000, 0, 1};
    // The goal where the glide passes after kGlideTicks ticks.
    Scene run = s;
    RunState state;
    StartRun(run, state);
    PlayKeyEvents(
        RunReplayer(kGlide), state, run.particle, kGlideTicks, [](const KeyEvent&) {},
        [&](long long) {
            AdvanceTickPhysics(run, state);
            return true;
        });
    s.goal = {std::trunc(run.particle.x), std::trunc(run.particle.y), 0, 2};
    return s;
}

TEST(ClearShare, IsOneForAPlanWithRoomAndBelowForANarrowOne) {
    Scene roomy;
    roomy.particle.launch.start_x = 100;
    roomy.particle.launch.start_y = 375;
    roomy.goal = {300, 375, 0, 60};
    const std::vector<KeyEvent> hold = {Down(3, Arrow::Right)};
    const PlanOutcome roomy_run = PlayPlan(roomy, hold, 1000);
    ASSERT_TRUE(roomy_run.cleared_cleanly());
    GradeOptions options;
    options.samples = 50;
    options.jobs = 4;
    for (const int spread : {1, 2, 4}) {
        EXPECT_EQ(ClearShare(roomy, hold, roomy_run.ticks, spread, options), 1.0) << spread;
    }

    const Scene glide = GlideScene();
    const PlanOutcome glide_run = PlayPlan(glide, kGlide, 1000);
    ASSERT_TRUE(glide_run.cleared_cleanly());
    EXPECT_EQ(ClearShare(glide, kGlide, glide_run.ticks, 0, options), 1.0);
    const double within_1 = ClearShare(glide, kGlide, glide_run.ticks, 1, options).value();
    const double within_4 = ClearShare(glide, kGlide, glide_run.ticks, 4, options).value();
    EXPECT_LT(within_1, 0.9);
    EXPECT_GT(within_1, 0.0);  // some draws move nothing
    EXPECT_LT(within_4, within_1);
}

TEST(ClearShare, DependsOnTheSeedAndNotOnTheJobs) {
    const Scene glide = GlideScene();
    GradeOptions options;
    options.samples = 30;
    options.seed = 9;
    const double one_job = ClearShare(glide, kGlide, kGlideTicks, 1, options).value();
    // Some samples clear and some do not, so the figure shows which ones were drawn.
    EXPECT_GT(one_job, 0.0);
    EXPECT_LT(one_job, 1.0);
    options.jobs = 4;
    EXPECT_EQ(ClearShare(glide, kGlide, kGlideTicks, 1, options), one_job);
    options.jobs = 7;
    EXPECT_EQ(ClearShare(glide, kGlide, kGlideTicks, 1, options), one_job);
    // Other seeds draw other samples.
    std::set<double> shares{one_job};
    for (options.seed = 10; options.seed < 14; ++options.seed) {
        shares.insert(ClearShare(glide, kGlide, kGlideTicks, 1, options).value());
    }
    EXPECT_GT(shares.size(), 1u);
}

TEST(ClearShare, AStopBeforeEverySampleIsPlayedGivesNoShare) {
    const Scene glide = GlideScene();
    GradeOptions options;
    options.samples = 30;
    options.jobs = 3;
    const std::optional<double> whole = ClearShare(glide, kGlide, kGlideTicks, 1, options);
    ASSERT_TRUE(whole);
    std::stop_source stopped;
    stopped.request_stop();
    options.stop = stopped.get_token();
    EXPECT_FALSE(ClearShare(glide, kGlide, kGlideTicks, 1, options));
    // From another thread, wherever it lands: no share, or the whole one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::stop_source stop;
        options.stop = stop.get_token();
        std::jthread stopper([&stop] { stop.request_stop(); });
        const std::optional<double> share = ClearShare(glide, kGlide, kGlideTicks, 1, options);
        if (share) {
            EXPECT_EQ(*share, *whole);
        }
    }
    // No samples: nothing to play, nothing to stop.
    options.samples = 0;
    EXPECT_EQ(ClearShare(glide, kGlide, kGlideTicks, 1, options), 0.0);
}

TEST(ClearShare, CountsPlansThatClearWithinTheTickLimit) {
    EXPECT_EQ(PerturbedTickLimit(100), 170);
    // A nudge to about 10 px/s, then a glide of some 9 s to the goal: a release up to 2 ticks off
    // changes the arrival by a few ticks, within the limit of the plan's own ticks but not within
    // that of a third of them.
    Scene slow;
    slow.particle.launch.start_x = 100;
    slow.particle.launch.start_y = 375;
    slow.goal = {200, 375, 0, 5};
    const std::vector<KeyEvent> nudge = {Down(1, Arrow::Right), Up(18, Arrow::Right)};
    const PlanOutcome run = PlayPlan(slow, nudge, 1000);
    ASSERT_TRUE(run.cleared_cleanly());
    GradeOptions options;
    options.samples = 30;
    options.jobs = 4;
    EXPECT_EQ(ClearShare(slow, nudge, run.ticks, 2, options), 1.0);
    EXPECT_EQ(ClearShare(slow, nudge, run.ticks / 3, 2, options), 0.0);
}

}  // namespace
}  // namespace zeph
