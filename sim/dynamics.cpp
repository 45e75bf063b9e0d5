#include "sim/dynamics.h"

#include "sim/substep.h"

namespace zeph {

void AdvanceClock(RunClock& clock) { clock.elapsed = clock.elapsed + DT; }

void ComputeAcceleration(Scene& scene, RunFlags& flags) {
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    ComputeAcceleration(tables, scene.particle, flags);
}

void Integrate(Particle& p) {
    p.vx = p.vx + p.ax * DT;
    p.vy = p.vy + p.ay * DT;
    p.x = p.x + p.vx * DT;
    p.y = p.y + p.vy * DT;
}

}  // namespace zeph
