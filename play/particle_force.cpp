#include "play/particle_force.h"

#include "model/run_state.h"
#include "sim/substep.h"

namespace zeph {

FieldVector ForceOnParticle(const Scene& scene, double x, double y, double vx, double vy) {
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    // The sub-step's own sums from a particle without thrust or drag: its charge terms start
    // from a thrust of 0, as FieldAt's do.
    Particle particle = scene.particle;
    particle.x = x;
    particle.y = y;
    particle.vx = vx;
    particle.vy = vy;
    particle.thrust_x = 0;
    particle.thrust_y = 0;
    particle.launch.drag = 0;
    RunFlags flags;
    ComputeAcceleration(tables, particle, flags);
    return {particle.ax, particle.ay};
}

}  // namespace zeph
