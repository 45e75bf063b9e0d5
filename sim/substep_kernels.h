#pragma once

#include "sim/substep.h"

namespace zeph {

// SumCharges on one path each, for the dispatch alone.
ChargeSum SumChargesScalar(const SubstepTables& tables, double x, double y, double start_x,
                           double start_y);
// What the scalar path does after the charges, from the sums a_x and a_y of thrust and charge
// terms: the region terms in slot order, the drag, ax and ay, and the goal test.
void FinishSubstep(const SubstepTables& tables, Particle& particle, RunFlags& flags, double a_x,
                   double a_y);
// RunSubsteps on one path each.
bool RunSubstepsScalar(const SubstepTables& tables, Particle& particle, RunFlags& flags,
                       RunClock& clock, int steps);
#if defined(__x86_64__)
ChargeSum SumChargesSse2(const SubstepTables& tables, double x, double y, double start_x,
                         double start_y);
void ComputeAccelerationSse2(const SubstepTables& tables, Particle& particle, RunFlags& flags);
bool RunSubstepsSse2(const SubstepTables& tables, Particle& particle, RunFlags& flags,
                     RunClock& clock, int steps);
// Only on a processor with AVX2.
ChargeSum SumChargesAvx2(const SubstepTables& tables, double x, double y, double start_x,
                         double start_y);
void ComputeAccelerationAvx2(const SubstepTables& tables, Particle& particle, RunFlags& flags);
bool RunSubstepsAvx2(const SubstepTables& tables, Particle& particle, RunFlags& flags,
                     RunClock& clock, int steps);
#endif

}  // namespace zeph
