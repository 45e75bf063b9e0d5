#pragma once

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// The sub-step's acceleration as a plain loop over every charge and region slot, free or not,
// with the arithmetic written out term by term: the yardstick that the packed sub-step
// (sim/substep.h) is compared with, bit for bit in the tests and for speed in the benchmarks.
// Same contract as ComputeAcceleration.
void ComputeAccelerationReference(Scene& scene, RunFlags& flags);

// AdvanceTickPhysics with ComputeAccelerationReference for every sub-step.
TickOutcome AdvanceTickPhysicsReference(Scene& scene, RunFlags& flags, RunClock& clock);

}  // namespace zeph
