// The tick of up to four runs side by side against AdvanceTickPhysics on each run alone.
#include "sim/lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/tick.h"
#include "tests/sim/random_scenes.h"
#include "tests/sim/substep_paths.h"

namespace zeph {
namespace {

using test::Differences;
using test::SceneMaker;

// One lane's run and the same run stepped alone.
struct LaneCase {
    bool busy = false;
    Particle particle;
    RunState run;
    Scene alone;  // the scene with this lane's particle
    RunState alone_run;
};

// A run of `scene` from `particle` (its charge made the scene's, which the tables hold),
// flags raised beforehand now and then.
void Fill(LaneCase& lane, const Scene& scene, const Particle& particle, SceneMaker& maker) {
    lane.busy = true;
    lane.particle = particle;
    lane.particle.launch.charge = scene.particle.launch.charge;
    lane.run = RunState{};
    lane.run.flags = RunFlags{maker.Chance(0.04), maker.Chance(0.04), true, true};
    lane.run.clock.elapsed = maker.Chance(0.5) ? 0.0 : maker.Between(0, 300);
    lane.alone = scene;
    lane.alone.particle = lane.particle;
    lane.alone_run = lane.run;
}

std::string Compare(const LaneCase& lane, const TickOutcome& want, const TickOutcome& got) {
    std::string d =
        Differences(lane.alone.particle, lane.alone_run.flags, lane.particle, lane.run.flags);
    const RunClock& w = lane.alone_run.clock;
    const RunClock& g = lane.run.clock;
    if (!test::Same(w.elapsed, g.elapsed)) d += "elapsed " + test::Hex(g.elapsed) + "; ";
    if (w.whole_seconds != g.whole_seconds || w.millis != g.millis) d += "split clock; ";
    if (want.goal_reached != got.goal_reached || want.crashed != got.crashed ||
        want.stopped_early != got.stopped_early || want.refresh_due != got.refresh_due ||
        want.scene_redraw_due != got.scene_redraw_due ||
        want.touched_charge != got.touched_charge) {
        d += "outcome; ";
    }
    return d;
}

// What the table reached, so that it can be shown to reach it.
struct Seen {
    int ticks = 0;
    int stopped = 0;       // lanes stopped early beside a lane that went on
    int refilled = 0;      // lanes given a new run after theirs ended
    int idle = 0;          // idle lanes beside busy ones
    int not_a_number = 0;  // lanes whose acceleration is not a number
};

// One tick of the batch against each busy lane alone; an idle lane's particle stays as it was.
void StepAndCompare(const SubstepTables& tables, LaneCase (&lanes)[TICK_LANES], Seen& seen,
                    const std::string& where) {
    TickLanes batch;
    Particle idle_before[TICK_LANES];
    for (int l = 0; l < TICK_LANES; ++l) {
        idle_before[l] = lanes[l].particle;
        if (!lanes[l].busy) continue;
        batch.particles[l] = &lanes[l].particle;
        batch.runs[l] = &lanes[l].run;
    }
    const std::array<TickOutcome, TICK_LANES> got = AdvanceTicksPhysics(tables, batch);
    bool any_stopped = false, any_went_on = false, any_idle = false;
    for (int l = 0; l < TICK_LANES; ++l) {
        LaneCase& lane = lanes[l];
        if (!lane.busy) {
            any_idle = true;
            ASSERT_EQ(Differences(idle_before[l], {}, lane.particle, {}), "") << where;
            ASSERT_FALSE(got[l].stopped_early || got[l].ended()) << where;
            continue;
        }
        const TickOutcome want = AdvanceTickPhysics(lane.alone, lane.alone_run);
        ASSERT_EQ(Compare(lane, want, got[l]), "") << where << ", lane " << l;
        ++seen.ticks;
        seen.not_a_number += std::isnan(lane.particle.ax);
        (want.stopped_early ? any_stopped : any_went_on) = true;
    }
    if (any_stopped && any_went_on) ++seen.stopped;
    if (any_idle && (any_stopped || any_went_on)) ++seen.idle;
}

class LanesMatchOneRun : public test::OnEverySubstepPath {};

// One tick of four runs of a random scene, each lane's particle from another random scene, edge
// values in every field of some (not a number, infinities, overflowing squares, denormals, both
// zeros), lanes idle now and then.
TEST_P(LanesMatchOneRun, OneTickOnRandomScenes) {
    SceneMaker maker(0x1a9e0001);
    Seen seen;
    for (int i = 0; i < 3000; ++i) {
        const double wild = i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.03 : 0.25);
        const Scene scene = maker.Make(wild, i % 4 == 0);
        SubstepTables tables;
        BuildSubstepTables(scene, tables);
        LaneCase lanes[TICK_LANES];
        for (LaneCase& lane : lanes) {
            if (maker.Chance(0.15)) continue;
            Fill(lane, scene, maker.Chance(0.3) ? scene.particle : maker.Make(wild).particle,
                 maker);
        }
        StepAndCompare(tables, lanes, seen, "scene " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.stopped, 300);
    EXPECT_GT(seen.idle, 300);
    EXPECT_GT(seen.not_a_number, 500);
}

// Runs over several ticks: a lane whose run ended gets a new run or goes idle while the others
// go on, and the keys change the thrust between ticks.
TEST_P(LanesMatchOneRun, RunsRefilledAndIdledAsTheyEnd) {
    SceneMaker maker(0x1a9e0002);
    Seen seen;
    for (int i = 0; i < 300; ++i) {
        const Scene scene = maker.Make(i % 5 == 0 ? 0.02 : 0.0, true);
        SubstepTables tables;
        BuildSubstepTables(scene, tables);
        LaneCase lanes[TICK_LANES];
        for (LaneCase& lane : lanes) Fill(lane, scene, maker.Make(0.0, true).particle, maker);
        for (int tick = 0; tick < 8; ++tick) {
            StepAndCompare(tables, lanes, seen,
                           "scene " + std::to_string(i) + ", tick " + std::to_string(tick));
            if (HasFatalFailure()) return;
            for (LaneCase& lane : lanes) {
                if (!lane.busy) continue;
                if (lane.run.flags.crashed || lane.run.flags.goal_reached) {
                    lane.busy = maker.Chance(0.7);
                    if (lane.busy) {
                        Fill(lane, scene, maker.Make(0.0, true).particle, maker);
                        ++seen.refilled;
                    }
                } else if (maker.Chance(0.3)) {
                    lane.particle.thrust_x = lane.alone.particle.thrust_x = maker.Between(-12, 12);
                    lane.particle.thrust_y = lane.alone.particle.thrust_y = maker.Between(-12, 12);
                }
            }
        }
    }
    EXPECT_GT(seen.refilled, 200) << seen.refilled;
    EXPECT_GT(seen.stopped, 120) << seen.stopped;
    EXPECT_GT(seen.idle, 200) << seen.idle;
    EXPECT_GT(seen.ticks, 6000) << seen.ticks;
}

INSTANTIATE_TEST_SUITE_P(Paths, LanesMatchOneRun, test::EVERY_SUBSTEP_PATH,
                         test::SubstepPathTestName);

}  // namespace
}  // namespace zeph
