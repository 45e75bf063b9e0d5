#pragma once

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// Time step of one sub-step, in simulated seconds.
inline constexpr double DT = 0.0002;
inline constexpr double MAGNETIC_FACTOR = 0.001;

// RunClock.elapsed += DT.
void AdvanceClock(RunClock& clock);

// Forms particle.ax/ay from thrust, every used charge slot, every used region slot containing
// the particle, and drag, in that order; raises flags.crashed inside a negative charge's radius
// (strict) and flags.goal_reached inside or on the goal circle. Reads the position and velocity
// as they stand; changes neither. Flags are only ever raised here. A particle exactly on a
// charge's centre divides by zero and yields NaN, by IEEE rules.
void ComputeAcceleration(Scene& scene, RunFlags& flags);

// Semi-implicit Euler: velocity first, then position with the new velocity.
void Integrate(Particle& particle);

}  // namespace zeph
