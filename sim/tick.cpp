#include "sim/tick.h"

#include <cmath>

#include "model/convert.h"
#include "sim/substep.h"
#include "sim/thrust.h"

namespace zeph {

namespace {

TrailPoint LivePoint(const Particle& p) { return {TruncToInt32(p.x), TruncToInt32(p.y)}; }

}  // namespace

bool OutsideField(const Particle& p) {
    // NaN fails every comparison, so it is tested on its own.
    if (std::isnan(p.x) || std::isnan(p.y)) return true;
    return p.x < 0 || p.y < 0 || p.x >= FIELD_WIDTH || p.y >= FIELD_HEIGHT;
}

void SplitClock(RunClock& clock) {
    clock.whole_seconds = TruncToInt32(clock.elapsed);
    clock.millis = TruncToInt32(clock.elapsed * 1000 - clock.whole_seconds * 1000.0);
}

void StartRun(Scene& scene, RunState& run) {
    run.flags.timer_active = true;
    Particle& p = scene.particle;
    MoveToStart(p);
    p.vx = p.launch.start_vx;
    p.vy = p.launch.start_vy;
    p.ax = 0;
    p.ay = 0;
    run.held = Arrows{};
    run.flags.goal_reached = false;
    run.flags.crashed = false;
    UpdateThrust(run.held, p);
    run.flags.running = true;
    run.clock.millis = 0;
    run.clock.elapsed = 0.0;
}

TickOutcome FinishTick(const Particle& p, RunState& run, bool stopped_early) {
    RunFlags& flags = run.flags;
    RunClock& clock = run.clock;
    TickOutcome outcome;
    if (stopped_early) {
        outcome.stopped_early = true;
        flags.timer_active = false;
    }
    SplitClock(clock);
    outcome.refresh_due = clock.millis < REFRESH_BELOW_MILLIS;
    outcome.scene_redraw_due =
        outcome.refresh_due && clock.whole_seconds % SCENE_REDRAW_SECONDS == 0;

    outcome.touched_charge = flags.crashed;
    if (OutsideField(p)) flags.crashed = true;
    outcome.goal_reached = flags.goal_reached;
    outcome.crashed = flags.crashed;
    return outcome;
}

TickOutcome AdvanceTickPhysics(Scene& scene, RunState& run) {
    // Nothing in a tick changes what the tables hold, so one build serves its 250 sub-steps.
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    const bool stopped =
        RunSubsteps(tables, scene.particle, run.flags, run.clock, SUBSTEPS_PER_TICK);
    return FinishTick(scene.particle, run, stopped);
}

TickOutcome AdvanceTick(World& world) {
    const TickOutcome outcome = AdvanceTickPhysics(world.scene, world.run);
    // The trail points depend on the position alone, which the clock split and the field test
    // leave as it is.
    const Particle& p = world.scene.particle;
    world.trails.PushRing(LivePoint(p));
    world.trails.PushPath(LivePoint(p));
    return outcome;
}

}  // namespace zeph
