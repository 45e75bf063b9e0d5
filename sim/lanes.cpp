#include "sim/lanes.h"

#include "sim/dynamics.h"
#include "sim/substep_kernels.h"
#include "sim/tick.h"

namespace zeph {

std::array<TickOutcome, TICK_LANES> AdvanceTicksPhysics(const SubstepTables& tables,
                                                        const TickLanes& lanes) {
    static_assert(TICK_LANES == 4, "the lane kernels step four runs");
    LaneState s;
    int first = -1;
    for (int l = 0; l < TICK_LANES; ++l) {
        if (lanes.particles[l] == nullptr) continue;
        if (first < 0) first = l;
        const Particle& p = *lanes.particles[l];
        const RunFlags& flags = lanes.runs[l]->flags;
        s.x[l] = p.x;
        s.y[l] = p.y;
        s.vx[l] = p.vx;
        s.vy[l] = p.vy;
        s.ax[l] = p.ax;
        s.ay[l] = p.ay;
        s.thrust_x[l] = p.thrust_x;
        s.thrust_y[l] = p.thrust_y;
        s.drag[l] = p.launch.drag;
        s.elapsed[l] = lanes.runs[l]->clock.elapsed;
        s.running |= 1 << l;
        if (flags.crashed) s.crashed |= 1 << l;
        if (flags.goal_reached) s.goal |= 1 << l;
    }
    std::array<TickOutcome, TICK_LANES> outcomes{};
    if (first < 0) return outcomes;
    // Idle lanes step a copy of a busy one, so that they compute nothing out of the ordinary.
    for (int l = 0; l < TICK_LANES; ++l) {
        if (lanes.particles[l] != nullptr) continue;
        for (double* field :
             {s.x, s.y, s.vx, s.vy, s.ax, s.ay, s.thrust_x, s.thrust_y, s.drag, s.elapsed}) {
            field[l] = field[first];
        }
    }

    KernelsOf(tables.path).step_lanes(tables, s, SUBSTEPS_PER_TICK);

    for (int l = 0; l < TICK_LANES; ++l) {
        if (lanes.particles[l] == nullptr) continue;
        Particle& p = *lanes.particles[l];
        RunState& run = *lanes.runs[l];
        p.x = s.x[l];
        p.y = s.y[l];
        p.vx = s.vx[l];
        p.vy = s.vy[l];
        p.ax = s.ax[l];
        p.ay = s.ay[l];
        run.clock.elapsed = s.elapsed[l];
        run.flags.crashed = (s.crashed >> l & 1) != 0;
        run.flags.goal_reached = (s.goal >> l & 1) != 0;
        outcomes[l] = FinishTick(p, run, (s.stopped >> l & 1) != 0);
    }
    return outcomes;
}

}  // namespace zeph
