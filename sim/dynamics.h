#pragma once

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// Simulated seconds per sub-step (the double nearest 0.0002): short enough for the semi-implicit
// Euler step to follow the fast turns close to a charge; SUBSTEPS_PER_TICK of them make a tick.
inline constexpr double DT = 0.0002;
// The one scale factor of the equations of motion (every other term is an acceleration in
// pixels per second squared as it stands): the magnetic term is velocity (px/s) x strength x
// charge x this, so the default region (strength 100) turns the default particle (charge 10)
// moving at 100 px/s with 100 px/s^2.
inline constexpr double MAGNETIC_FACTOR = 0.001;

// RunClock.elapsed += DT. Inline, as Integrate, so that the sub-step loops of sim/ take it in.
inline void AdvanceClock(RunClock& clock) { clock.elapsed = clock.elapsed + DT; }

// Forms particle.ax/ay from thrust, every used charge slot, every used region slot containing
// the particle, and drag, in that order; raises flags.crashed inside a negative charge's radius
// (strict) and flags.goal_reached inside or on the goal circle. Reads the position and velocity
// as they stand; changes neither. Flags are only ever raised here. A particle exactly on a
// charge's centre divides by zero and yields NaN, by IEEE rules. Builds the SubstepTables of
// sim/substep.h on every call; a loop of sub-steps on one scene builds them once and calls the
// overload there.
void ComputeAcceleration(Scene& scene, RunFlags& flags);

// Semi-implicit Euler: velocity first, then position with the new velocity.
inline void Integrate(Particle& p) {
    p.vx = p.vx + p.ax * DT;
    p.vy = p.vy + p.ay * DT;
    p.x = p.x + p.vx * DT;
    p.y = p.y + p.vy * DT;
}

}  // namespace zeph
