#pragma once

#include "sim/substep.h"

namespace zeph {

// What the lane kernels step: the live state of up to four runs, lane by lane in each array.
// Lane l takes part while bit l of `running` is set; the kernels clear the bit of a lane after
// the sub-step that finds one of its flags raised (in `crashed` or `goal`, by the same bit) and
// set it in `stopped`, leaving that lane's state as that sub-step made it.
struct LaneState {
    alignas(32) double x[4];
    alignas(32) double y[4];
    alignas(32) double vx[4];
    alignas(32) double vy[4];
    alignas(32) double ax[4];
    alignas(32) double ay[4];
    alignas(32) double thrust_x[4];
    alignas(32) double thrust_y[4];
    alignas(32) double drag[4];
    alignas(32) double elapsed[4];
    int running = 0;
    int crashed = 0;
    int goal = 0;
    int stopped = 0;
};

// Up to `steps` sub-steps of the lanes, on each path.
void StepLanesScalar(const SubstepTables& tables, LaneState& lanes, int steps);
#if defined(__x86_64__)
void StepLanesSse2(const SubstepTables& tables, LaneState& lanes, int steps);
// Only on a processor with AVX2.
void StepLanesAvx2(const SubstepTables& tables, LaneState& lanes, int steps);
#endif

}  // namespace zeph
