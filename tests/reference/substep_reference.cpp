#include "tests/reference/substep_reference.h"

#include <cmath>

#include "sim/dynamics.h"
#include "sim/tick.h"

namespace zeph {

void ComputeAccelerationReference(Scene& scene, RunFlags& flags) {
    Particle& p = scene.particle;
    const double x = p.x;
    const double y = p.y;
    const double vx = p.vx;
    const double vy = p.vy;
    const double q = p.launch.charge;

    double a_x = p.thrust_x;
    double a_y = p.thrust_y;

    for (const PointCharge& c : scene.charges) {
        const double Q = c.charge;
        if (Q == 0.0) continue;
        const double dx = x - c.x;
        const double dy = y - c.y;
        const double r2 = dx * dx + dy * dy;
        if (r2 < c.radius * c.radius && Q < 0) flags.crashed = true;
        const double r = std::sqrt(r2);
        const double ux = dx / r;
        const double uy = dy / r;
        const double f = (q * Q) / r2;
        a_x = a_x + f * ux;
        a_y = a_y + f * uy;
    }

    for (const MagneticRegion& region : scene.regions) {
        const double B = region.strength;
        if (B == 0.0) continue;
        const double dx = x - region.x;
        const double dy = y - region.y;
        const double d2 = dx * dx + dy * dy;
        if (region.radius * region.radius > d2) {
            a_x = a_x - ((vy * B) * q) * MAGNETIC_FACTOR;
            a_y = a_y + ((vx * B) * q) * MAGNETIC_FACTOR;
        }
    }

    p.ax = a_x - p.launch.drag * vx;
    p.ay = a_y - p.launch.drag * vy;

    const GoalZone& g = scene.goal;
    const double gdx = x - g.x;
    const double gdy = y - g.y;
    if (g.radius * g.radius >= gdx * gdx + gdy * gdy) flags.goal_reached = true;
}

TickOutcome AdvanceTickPhysicsReference(Scene& scene, RunFlags& flags, RunClock& clock) {
    TickOutcome outcome;
    Particle& p = scene.particle;
    for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
        AdvanceClock(clock);
        ComputeAccelerationReference(scene, flags);
        if (flags.crashed || flags.goal_reached) {
            outcome.stopped_early = true;
            flags.timer_active = false;
            Integrate(p);
            break;
        }
        Integrate(p);
    }

    SplitClock(clock);
    outcome.refresh_due = clock.millis < REFRESH_BELOW_MILLIS;
    outcome.scene_redraw_due =
        outcome.refresh_due && clock.whole_seconds % SCENE_REDRAW_SECONDS == 0;

    outcome.touched_charge = flags.crashed;
    if (std::isnan(p.x) || std::isnan(p.y) || p.x < 0 || p.y < 0 || p.x >= FIELD_WIDTH ||
        p.y >= FIELD_HEIGHT) {
        flags.crashed = true;
    }
    outcome.goal_reached = flags.goal_reached;
    outcome.crashed = flags.crashed;
    return outcome;
}

}  // namespace zeph
