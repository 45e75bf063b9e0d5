#include "sim/substep.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
        case SubstepPath::Avx512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512f");
#else
        case SubstepPath::Sse2:
        case SubstepPath::Avx2:
        case SubstepPath::Avx512:
            return false;
#endif
    }
    return false;
}

SubstepPath FirstSelected() {
    const std::vector<SubstepPath> paths = AvailableSubstepPaths();
    if (const char* name = std::getenv("ZEPH_SUBSTEP_PATH")) {
        for (const SubstepPath path : paths) {
            if (std::strcmp(name, SubstepPathName(path)) == 0) return path;
        }
    }
    return paths.back();
}

std::atomic<SubstepPath>& Selected() {
    static std::atomic<SubstepPath> path{FirstSelected()};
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
        case SubstepPath::Avx512:
            return "avx512";
    }
    return "?";
}

std::vector<SubstepPath> AvailableSubstepPaths() {
    std::vector<SubstepPath> paths;
    for (const SubstepPath path :
         {SubstepPath::Scalar, SubstepPath::Sse2, SubstepPath::Avx2, SubstepPath::Avx512}) {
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
namespace scalar_path {

// A mask of the lanes of Wide, lane l as bit l.
struct Bitmask {
    int bits;
};

// A run's pairs {x, y}: its sums, position, velocity.
struct Pair {
    double x, y;
};

struct PairOps {
    static Pair MakePair(double x, double y) { return {x, y}; }
    static double PairX(const Pair& p) { return p.x; }
    static double PairY(const Pair& p) { return p.y; }
    static Pair PairPlus(const Pair& a, const Pair& b) { return {a.x + b.x, a.y + b.y}; }
    static Pair PairMinus(const Pair& a, const Pair& b) { return {a.x - b.x, a.y - b.y}; }
    static Pair PairTimes(double k, const Pair& p) { return {k * p.x, k * p.y}; }
    static Pair PairTimes(const Pair& p, double k) { return {p.x * k, p.y * k}; }
};

// N lanes of plain doubles.
template <int N>
struct Wide {
    static constexpr int WIDTH = N;
    using Pair = scalar_path::Pair;
    using PairOps = scalar_path::PairOps;
    double v[N];

    static Wide Set(double a) {
        Wide r;
        for (int l = 0; l < N; ++l) r.v[l] = a;
        return r;
    }
    static Wide Load(const double* p) {
        Wide r;
        for (int l = 0; l < N; ++l) r.v[l] = p[l];
        return r;
    }
    void Store(double* p) const {
        for (int l = 0; l < N; ++l) p[l] = v[l];
    }
    static Bitmask None() { return {0}; }
    static Wide SpreadX(const Pair& p) { return Set(p.x); }
    static Wide SpreadY(const Pair& p) { return Set(p.y); }

    static Pair AddInOrder(Pair s, const Wide& tx, const Wide& ty, int count) {
        for (int l = 0; l < N && l < count; ++l) {
            s.x = s.x + tx.v[l];
            s.y = s.y + ty.v[l];
        }
        return s;
    }
};

template <int N, typename Op>
inline Wide<N> Each(const Wide<N>& a, const Wide<N>& b, Op op) {
    Wide<N> r;
    for (int l = 0; l < N; ++l) r.v[l] = op(a.v[l], b.v[l]);
    return r;
}
template <int N>
inline Wide<N> operator+(const Wide<N>& a, const Wide<N>& b) {
    return Each(a, b, [](double p, double q) { return p + q; });
}
template <int N>
inline Wide<N> operator-(const Wide<N>& a, const Wide<N>& b) {
    return Each(a, b, [](double p, double q) { return p - q; });
}
template <int N>
inline Wide<N> operator*(const Wide<N>& a, const Wide<N>& b) {
    return Each(a, b, [](double p, double q) { return p * q; });
}
template <int N>
inline Wide<N> operator/(const Wide<N>& a, const Wide<N>& b) {
    return Each(a, b, [](double p, double q) { return p / q; });
}
template <int N>
inline Wide<N> Sqrt(const Wide<N>& a) {
    Wide<N> r;
    for (int l = 0; l < N; ++l) r.v[l] = std::sqrt(a.v[l]);
    return r;
}
template <int N>
inline Wide<N> Negate(const Wide<N>& a) {
    Wide<N> r;
    for (int l = 0; l < N; ++l) r.v[l] = -a.v[l];
    return r;
}
template <int N, typename Op>
inline Bitmask Compare(const Wide<N>& a, const Wide<N>& b, Op op) {
    int bits = 0;
    for (int l = 0; l < N; ++l) bits |= (op(a.v[l], b.v[l]) ? 1 : 0) << l;
    return {bits};
}
template <int N>
inline Bitmask Less(const Wide<N>& a, const Wide<N>& b) {
    return Compare(a, b, [](double p, double q) { return p < q; });
}
template <int N>
inline Bitmask Greater(const Wide<N>& a, const Wide<N>& b) {
    return Compare(a, b, [](double p, double q) { return p > q; });
}
template <int N>
inline Bitmask GreaterEq(const Wide<N>& a, const Wide<N>& b) {
    return Compare(a, b, [](double p, double q) { return p >= q; });
}
inline Bitmask Or(Bitmask a, Bitmask b) { return {a.bits | b.bits}; }
inline int Bits(Bitmask m) { return m.bits; }
template <int N>
inline Wide<N> Select(Bitmask m, const Wide<N>& a, const Wide<N>& b) {
    Wide<N> r;
    for (int l = 0; l < N; ++l) r.v[l] = (m.bits >> l & 1) ? a.v[l] : b.v[l];
    return r;
}

#include "sim/substep_kernel.inc"

using One = OneRun<Wide<1>>;
using Four = RunPerLane<Wide<4>>;

}  // namespace scalar_path

}  // namespace

const SubstepKernels SCALAR_KERNELS = {
    scalar_path::SumChargesWith<scalar_path::One>,
    scalar_path::ComputeAccelerationWith<scalar_path::One>,
    scalar_path::RunSubstepsWith<scalar_path::One>,
    scalar_path::StepLanesWith<scalar_path::Four>,
};

const SubstepKernels& KernelsOf(SubstepPath path) {
    switch (path) {
#if defined(__x86_64__)
        case SubstepPath::Sse2:
            return SSE2_KERNELS;
        case SubstepPath::Avx2:
            return AVX2_KERNELS;
        case SubstepPath::Avx512:
            return AVX512_KERNELS;
#endif
        default:
            return SCALAR_KERNELS;
    }
}

ChargeSum SumCharges(const SubstepTables& t, double x, double y, double start_x, double start_y) {
    return KernelsOf(t.path).sum_charges(t, x, y, start_x, start_y);
}

void ComputeAcceleration(const SubstepTables& t, Particle& p, RunFlags& flags) {
    KernelsOf(t.path).compute_acceleration(t, p, flags);
}

bool RunSubsteps(const SubstepTables& t, Particle& p, RunFlags& flags, RunClock& clock, int steps) {
    return KernelsOf(t.path).run_substeps(t, p, flags, clock, steps);
}

}  // namespace zeph
