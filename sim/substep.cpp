#include "sim/substep.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "sim/dynamics.h"
#include "sim/substep_kernels.h"

namespace zeph {

namespace {

bool ProcessorHas(SubstepPath path) {
    switch (path) {
        case SubstepPath::Scalar:
            return true;
#if defined(__x86_64__)
        case SubstepPath::Sse2:
            return true;
        case SubstepPath::Avx2:
            // Also false when the system does not save the AVX registers. The init makes the
            // answer right even before the static constructors have run.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#else
        case SubstepPath::Sse2:
        case SubstepPath::Avx2:
            return false;
#endif
    }
    return false;
}

std::atomic<SubstepPath>& Selected() {
    static std::atomic<SubstepPath> path{AvailableSubstepPaths().back()};
    return path;
}

}  // namespace

const char* SubstepPathName(SubstepPath path) {
    switch (path) {
        case SubstepPath::Scalar:
            return "scalar";
        case SubstepPath::Sse2:
            return "sse2";
        case SubstepPath::Avx2:
            return "avx2";
    }
    return "?";
}

std::vector<SubstepPath> AvailableSubstepPaths() {
    std::vector<SubstepPath> paths;
    for (const SubstepPath path : {SubstepPath::Scalar, SubstepPath::Sse2, SubstepPath::Avx2}) {
        if (ProcessorHas(path)) paths.push_back(path);
    }
    return paths;
}

bool SetSubstepPath(SubstepPath path) {
    if (!ProcessorHas(path)) return false;
    Selected().store(path, std::memory_order_relaxed);
    return true;
}

SubstepPath ActiveSubstepPath() { return Selected().load(std::memory_order_relaxed); }

void BuildSubstepTables(const Scene& scene, SubstepTables& t) {
    t.path = ActiveSubstepPath();
    const double q = scene.particle.launch.charge;
    t.q = q;

    int n = 0;
    for (const PointCharge& c : scene.charges) {
        const double Q = c.charge;
        if (Q == 0.0) continue;
        t.charge_x[n] = c.x;
        t.charge_y[n] = c.y;
        t.charge_qq[n] = q * Q;
        t.charge_crash_r2[n] =
            Q < 0 ? c.radius * c.radius : -std::numeric_limits<double>::infinity();
        ++n;
    }
    t.charge_count = n;
    for (int i = n; i < (n + SUBSTEP_LANES - 1) / SUBSTEP_LANES * SUBSTEP_LANES; ++i) {
        t.charge_x[i] = 0;
        t.charge_y[i] = 0;
        t.charge_qq[i] = 0;
        t.charge_crash_r2[i] = -std::numeric_limits<double>::infinity();
    }

    int m = 0;
    for (const MagneticRegion& region : scene.regions) {
        if (region.strength == 0.0) continue;
        t.region_x[m] = region.x;
        t.region_y[m] = region.y;
        t.region_strength[m] = region.strength;
        t.region_r2[m] = region.radius * region.radius;
        ++m;
    }
    t.region_count = m;
    for (int k = m; k < (m + SUBSTEP_LANES - 1) / SUBSTEP_LANES * SUBSTEP_LANES; ++k) {
        t.region_x[k] = 0;
        t.region_y[k] = 0;
        t.region_strength[k] = 0;
        t.region_r2[k] = -std::numeric_limits<double>::infinity();
    }

    t.goal_x = scene.goal.x;
    t.goal_y = scene.goal.y;
    t.goal_r2 = scene.goal.radius * scene.goal.radius;
}

namespace {

// The scalar sub-step's parts, inlined into its loop below and called by the dispatch.
inline ChargeSum ScalarCharges(const SubstepTables& t, double x, double y, double start_x,
                               double start_y) {
    double a_x = start_x;
    double a_y = start_y;
    bool crashed = false;
    for (int i = 0; i < t.charge_count; ++i) {
        const double dx = x - t.charge_x[i];
        const double dy = y - t.charge_y[i];
        const double r2 = dx * dx + dy * dy;
        if (r2 < t.charge_crash_r2[i]) crashed = true;
        const double r = std::sqrt(r2);
        const double ux = dx / r;
        const double uy = dy / r;
        const double f = t.charge_qq[i] / r2;
        a_x = a_x + f * ux;
        a_y = a_y + f * uy;
    }
    return {a_x, a_y, crashed};
}

inline void ScalarFinish(const SubstepTables& t, Particle& p, RunFlags& flags, double a_x,
                         double a_y) {
    const double x = p.x;
    const double y = p.y;
    const double vx = p.vx;
    const double vy = p.vy;
    const double q = t.q;
    for (int k = 0; k < t.region_count; ++k) {
        const double B = t.region_strength[k];
        const double dx = x - t.region_x[k];
        const double dy = y - t.region_y[k];
        const double d2 = dx * dx + dy * dy;
        if (t.region_r2[k] > d2) {
            a_x = a_x - ((vy * B) * q) * MAGNETIC_FACTOR;
            a_y = a_y + ((vx * B) * q) * MAGNETIC_FACTOR;
        }
    }

    p.ax = a_x - p.launch.drag * vx;
    p.ay = a_y - p.launch.drag * vy;

    const double gdx = x - t.goal_x;
    const double gdy = y - t.goal_y;
    if (t.goal_r2 >= gdx * gdx + gdy * gdy) flags.goal_reached = true;
}

}  // namespace

ChargeSum SumChargesScalar(const SubstepTables& t, double x, double y, double start_x,
                           double start_y) {
    return ScalarCharges(t, x, y, start_x, start_y);
}

void FinishSubstep(const SubstepTables& t, Particle& p, RunFlags& flags, double a_x, double a_y) {
    ScalarFinish(t, p, flags, a_x, a_y);
}

bool RunSubstepsScalar(const SubstepTables& t, Particle& p, RunFlags& flags, RunClock& clock,
                       int steps) {
    for (int step = 0; step < steps; ++step) {
        AdvanceClock(clock);
        const ChargeSum sum = ScalarCharges(t, p.x, p.y, p.thrust_x, p.thrust_y);
        if (sum.crashed) flags.crashed = true;
        ScalarFinish(t, p, flags, sum.a_x, sum.a_y);
        Integrate(p);
        if (flags.crashed || flags.goal_reached) return true;
    }
    return false;
}

ChargeSum SumCharges(const SubstepTables& t, double x, double y, double start_x, double start_y) {
    switch (t.path) {
        case SubstepPath::Scalar:
            return SumChargesScalar(t, x, y, start_x, start_y);
#if defined(__x86_64__)
        case SubstepPath::Sse2:
            return SumChargesSse2(t, x, y, start_x, start_y);
        case SubstepPath::Avx2:
            return SumChargesAvx2(t, x, y, start_x, start_y);
#else
        case SubstepPath::Sse2:
        case SubstepPath::Avx2:
            return SumChargesScalar(t, x, y, start_x, start_y);
#endif
    }
    return SumChargesScalar(t, x, y, start_x, start_y);
}

void ComputeAcceleration(const SubstepTables& t, Particle& p, RunFlags& flags) {
    // One sub-step of the path's own loop, without its clock and integration.
    switch (t.path) {
#if defined(__x86_64__)
        case SubstepPath::Sse2:
            ComputeAccelerationSse2(t, p, flags);
            return;
        case SubstepPath::Avx2:
            ComputeAccelerationAvx2(t, p, flags);
            return;
#endif
        default: {
            const ChargeSum sum = ScalarCharges(t, p.x, p.y, p.thrust_x, p.thrust_y);
            if (sum.crashed) flags.crashed = true;
            ScalarFinish(t, p, flags, sum.a_x, sum.a_y);
        }
    }
}

bool RunSubsteps(const SubstepTables& t, Particle& p, RunFlags& flags, RunClock& clock, int steps) {
    switch (t.path) {
#if defined(__x86_64__)
        case SubstepPath::Sse2:
            return RunSubstepsSse2(t, p, flags, clock, steps);
        case SubstepPath::Avx2:
            return RunSubstepsAvx2(t, p, flags, clock, steps);
#endif
        default:
            return RunSubstepsScalar(t, p, flags, clock, steps);
    }
}

}  // namespace zeph
