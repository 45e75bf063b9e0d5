#pragma once

#include "sim/substep.h"

namespace zeph {

// ComputeAcceleration(const SubstepTables&, ...) on one path each, for the dispatch alone.
void ComputeAccelerationScalar(const SubstepTables& tables, Particle& particle, RunFlags& flags);
// What every path does after the charges, from the sums a_x and a_y of thrust and charge
// terms: the region terms in slot order, the drag, ax and ay, and the goal test.
void FinishSubstep(const SubstepTables& tables, Particle& particle, RunFlags& flags, double a_x,
                   double a_y);
#if defined(__x86_64__)
void ComputeAccelerationSse2(const SubstepTables& tables, Particle& particle, RunFlags& flags);
// Only on a processor with AVX2.
void ComputeAccelerationAvx2(const SubstepTables& tables, Particle& particle, RunFlags& flags);
#endif

}  // namespace zeph
