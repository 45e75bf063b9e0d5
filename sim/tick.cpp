#include "sim/tick.h"

#include <cmath>

#include "model/convert.h"
#include "sim/dynamics.h"

namespace zeph {

namespace {

TrailPoint LivePoint(const Particle& p) { return {TruncToInt32(p.x), TruncToInt32(p.y)}; }

bool OutsideField(const Particle& p) {
    // NaN fails every comparison, so it is tested on its own.
    if (std::isnan(p.x) || std::isnan(p.y)) return true;
    return p.x < 0 || p.y < 0 || p.x >= FIELD_WIDTH || p.y >= FIELD_HEIGHT;
}

}  // namespace

void SplitClock(RunClock& clock) {
    clock.whole_seconds = TruncToInt32(clock.elapsed);
    clock.millis = TruncToInt32(clock.elapsed * 1000 - clock.whole_seconds * 1000.0);
}

TickOutcome AdvanceTick(World& world) {
    TickOutcome outcome;
    Particle& p = world.scene.particle;
    for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
        AdvanceClock(world.clock);
        ComputeAcceleration(world.scene, world.flags);
        if (world.flags.crashed || world.flags.goal_reached) {
            outcome.stopped_early = true;
            world.flags.timer_active = false;
            Integrate(p);
            break;
        }
        Integrate(p);
    }

    world.trails.PushRing(LivePoint(p));
    world.trails.PushPath(LivePoint(p));
    SplitClock(world.clock);
    outcome.refresh_due = world.clock.millis < REFRESH_BELOW_MILLIS;
    outcome.scene_redraw_due =
        outcome.refresh_due && world.clock.whole_seconds % SCENE_REDRAW_SECONDS == 0;

    if (OutsideField(p)) world.flags.crashed = true;
    outcome.goal_reached = world.flags.goal_reached;
    outcome.crashed = world.flags.crashed;
    return outcome;
}

}  // namespace zeph
