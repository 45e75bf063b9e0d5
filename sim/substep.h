#pragma once

#include <array>
#include <vector>

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// How the terms of a sub-step are computed: one slot at a time, or two, four or eight at a time
// in SSE2, AVX2 or AVX-512 registers. Every path gives the same bits: the terms are formed by the
// same correctly rounded operations and summed one by one in slot order, with no fused
// multiply-add. All of them are built from one kernel source, sim/substep_kernel.inc.
enum class SubstepPath { Scalar, Sse2, Avx2, Avx512 };

// "scalar", "sse2", "avx2", "avx512".
const char* SubstepPathName(SubstepPath path);

// The paths this processor runs, in the order scalar, sse2, avx2, avx512 (AVX-512F, whose
// eight-lane division and square root it uses); the last is the one selected at start, unless
// the environment variable ZEPH_SUBSTEP_PATH names another of them.
std::vector<SubstepPath> AvailableSubstepPaths();

// The path later builds of SubstepTables (every tick, every standalone ComputeAcceleration) use.
// A process-wide choice, unlike the rest of the program's state, because it changes speed only,
// never a result: tests and benchmarks force each path in turn. Returns false, changing nothing,
// for a path the processor lacks.
bool SetSubstepPath(SubstepPath path);
SubstepPath ActiveSubstepPath();

// Lanes the charge columns are padded to: the widest path reads eight slots at a time.
inline constexpr int SUBSTEP_LANES = 8;
inline constexpr int PADDED_CHARGES =
    (MAX_CHARGES + SUBSTEP_LANES - 1) / SUBSTEP_LANES * SUBSTEP_LANES;
inline constexpr int PADDED_REGIONS =
    (MAX_REGIONS + SUBSTEP_LANES - 1) / SUBSTEP_LANES * SUBSTEP_LANES;

// What a sub-step reads of a scene besides the particle's live state: the used charge and region
// slots (charge or strength not 0.0; NaN is used, -0.0 free) in ascending slot order, field by
// field, with the products that stay the same for the whole of a tick formed once. Valid as long
// as the charges, the regions, the goal and the particle's charge stay as they were when it was
// built; position, velocity, thrust and drag are read from the particle at every sub-step.
struct SubstepTables {
    SubstepPath path = SubstepPath::Scalar;
    double q = 0;  // the particle's charge

    int charge_count = 0;
    // Lanes from charge_count to the next multiple of SUBSTEP_LANES hold a charge that never
    // crashes the particle; their terms are never added.
    alignas(64) std::array<double, PADDED_CHARGES> charge_x;
    alignas(64) std::array<double, PADDED_CHARGES> charge_y;
    alignas(64) std::array<double, PADDED_CHARGES> charge_qq;  // q * Q
    // radius * radius for a negative Q, else -infinity: r2 < crash_r2 is the crash test.
    alignas(64) std::array<double, PADDED_CHARGES> charge_crash_r2;

    int region_count = 0;
    // Lanes from region_count to the next multiple of SUBSTEP_LANES hold a region that never
    // contains the particle; their terms are never added.
    alignas(64) std::array<double, PADDED_REGIONS> region_x;
    alignas(64) std::array<double, PADDED_REGIONS> region_y;
    alignas(64) std::array<double, PADDED_REGIONS> region_strength;
    alignas(64) std::array<double, PADDED_REGIONS> region_r2;  // radius * radius, -inf padded

    double goal_x = 0;
    double goal_y = 0;
    double goal_r2 = 0;  // radius * radius
};

// Fills tables from scene for the active path.
void BuildSubstepTables(const Scene& scene, SubstepTables& tables);

// ComputeAcceleration on tables built from the scene that holds particle: the same acceleration
// and flags, bit for bit.
void ComputeAcceleration(const SubstepTables& tables, Particle& particle, RunFlags& flags);

// The sub-steps of one tick of a run on tables built from its scene: up to `steps` times
// AdvanceClock, ComputeAcceleration and Integrate, stopping after the sub-step that finds
// flags.crashed or flags.goal_reached raised (also raised before the call). Returns whether it
// stopped so. The path's loop, with the clock, the integration and the sub-step inlined.
bool RunSubsteps(const SubstepTables& tables, Particle& particle, RunFlags& flags, RunClock& clock,
                 int steps);

// The running sums after the point charges: start_x and start_y plus every used charge's term at
// (x, y) in slot order, and whether (x, y) lies strictly inside a negative charge's radius. The
// charge step of ComputeAcceleration is exactly this call with the thrust as the start, on the
// path the tables were built for.
struct ChargeSum {
    double a_x = 0;
    double a_y = 0;
    bool crashed = false;
};
ChargeSum SumCharges(const SubstepTables& tables, double x, double y, double start_x,
                     double start_y);

}  // namespace zeph
