#pragma once

#include "sim/substep.h"

namespace zeph {

// What the sub-step kernel steps: the live state of RUNS runs, run by run in each array. Run l
// takes part while bit l of `running` is set; the kernel clears the bit of a run after the
// sub-step that finds one of its flags raised (in `crashed` or `goal`, by the same bit) and sets
// it in `stopped`, leaving that run's state as that sub-step made it.
template <int RUNS>
struct RunsState {
    alignas(64) double x[RUNS];
    alignas(64) double y[RUNS];
    alignas(64) double vx[RUNS];
    alignas(64) double vy[RUNS];
    alignas(64) double ax[RUNS];
    alignas(64) double ay[RUNS];
    alignas(64) double thrust_x[RUNS];
    alignas(64) double thrust_y[RUNS];
    alignas(64) double drag[RUNS];
    alignas(64) double elapsed[RUNS];
    int running = 0;
    int crashed = 0;
    int goal = 0;
    int stopped = 0;
};

// The four runs of the multi-run tick.
using LaneState = RunsState<4>;

// Each path's kernels, the one-run ones as sim/substep.h declares them (on tables built for that
// path) and the four-run tick's: up to `steps` sub-steps of the lanes.
struct SubstepKernels {
    ChargeSum (*sum_charges)(const SubstepTables& tables, double x, double y, double start_x,
                             double start_y);
    void (*compute_acceleration)(const SubstepTables& tables, Particle& particle, RunFlags& flags);
    bool (*run_substeps)(const SubstepTables& tables, Particle& particle, RunFlags& flags,
                         RunClock& clock, int steps);
    void (*step_lanes)(const SubstepTables& tables, LaneState& lanes, int steps);
};

// The one dispatch: the kernels of a path (of the scalar path for one this build lacks).
const SubstepKernels& KernelsOf(SubstepPath path);

extern const SubstepKernels SCALAR_KERNELS;
#if defined(__x86_64__)
extern const SubstepKernels SSE2_KERNELS;
// Only on a processor with AVX2, or AVX-512F.
extern const SubstepKernels AVX2_KERNELS;
extern const SubstepKernels AVX512_KERNELS;
#endif

}  // namespace zeph
