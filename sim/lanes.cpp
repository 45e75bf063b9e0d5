#include "sim/lanes.h"

#include <cmath>

#include "sim/dynamics.h"
#include "sim/lanes_state.h"
#include "sim/tick.h"

namespace zeph {

namespace {

// Four lanes of plain doubles, for the scalar path.
struct ScalarPack {
    double v[4];

    struct Mask {
        int bits;
    };

    static ScalarPack Set(double a) { return {{a, a, a, a}}; }
    static ScalarPack Load(const double* p) { return {{p[0], p[1], p[2], p[3]}}; }
    void Store(double* p) const {
        for (int l = 0; l < 4; ++l) p[l] = v[l];
    }
    static Mask None() { return {0}; }
};

template <typename Op>
inline ScalarPack Each(const ScalarPack& a, const ScalarPack& b, Op op) {
    ScalarPack r;
    for (int l = 0; l < 4; ++l) r.v[l] = op(a.v[l], b.v[l]);
    return r;
}
inline ScalarPack operator+(const ScalarPack& a, const ScalarPack& b) {
    return Each(a, b, [](double p, double q) { return p + q; });
}
inline ScalarPack operator-(const ScalarPack& a, const ScalarPack& b) {
    return Each(a, b, [](double p, double q) { return p - q; });
}
inline ScalarPack operator*(const ScalarPack& a, const ScalarPack& b) {
    return Each(a, b, [](double p, double q) { return p * q; });
}
inline ScalarPack operator/(const ScalarPack& a, const ScalarPack& b) {
    return Each(a, b, [](double p, double q) { return p / q; });
}
inline ScalarPack Sqrt(const ScalarPack& a) {
    ScalarPack r;
    for (int l = 0; l < 4; ++l) r.v[l] = std::sqrt(a.v[l]);
    return r;
}
template <typename Op>
inline ScalarPack::Mask Compare(const ScalarPack& a, const ScalarPack& b, Op op) {
    int bits = 0;
    for (int l = 0; l < 4; ++l) bits |= (op(a.v[l], b.v[l]) ? 1 : 0) << l;
    return {bits};
}
inline ScalarPack::Mask Less(const ScalarPack& a, const ScalarPack& b) {
    return Compare(a, b, [](double p, double q) { return p < q; });
}
inline ScalarPack::Mask Greater(const ScalarPack& a, const ScalarPack& b) {
    return Compare(a, b, [](double p, double q) { return p > q; });
}
inline ScalarPack::Mask GreaterEq(const ScalarPack& a, const ScalarPack& b) {
    return Compare(a, b, [](double p, double q) { return p >= q; });
}
inline ScalarPack::Mask Or(ScalarPack::Mask a, ScalarPack::Mask b) { return {a.bits | b.bits}; }
inline int Bits(ScalarPack::Mask m) { return m.bits; }
inline ScalarPack Select(ScalarPack::Mask m, const ScalarPack& a, const ScalarPack& b) {
    ScalarPack r;
    for (int l = 0; l < 4; ++l) r.v[l] = (m.bits >> l & 1) ? a.v[l] : b.v[l];
    return r;
}

#include "sim/lanes_kernel.inc"

}  // namespace

void StepLanesScalar(const SubstepTables& tables, LaneState& lanes, int steps) {
    StepLanesWith<ScalarPack>(tables, lanes, steps);
}

std::array<TickOutcome, TICK_LANES> AdvanceTicksPhysics(const SubstepTables& tables,
                                                        const TickLanes& lanes) {
    static_assert(TICK_LANES == 4, "the lane kernels are four lanes wide");
    LaneState s;
    int first = -1;
    for (int l = 0; l < TICK_LANES; ++l) {
        if (lanes.particles[l] == nullptr) continue;
        if (first < 0) first = l;
        const Particle& p = *lanes.particles[l];
        const RunFlags& flags = lanes.runs[l]->flags;
        s.x[l] = p.x;
        s.y[l] = p.y;
        s.vx[l] = p.vx;
        s.vy[l] = p.vy;
        s.ax[l] = p.ax;
        s.ay[l] = p.ay;
        s.thrust_x[l] = p.thrust_x;
        s.thrust_y[l] = p.thrust_y;
        s.drag[l] = p.launch.drag;
        s.elapsed[l] = lanes.runs[l]->clock.elapsed;
        s.running |= 1 << l;
        if (flags.crashed) s.crashed |= 1 << l;
        if (flags.goal_reached) s.goal |= 1 << l;
    }
    std::array<TickOutcome, TICK_LANES> outcomes{};
    if (first < 0) return outcomes;
    // Idle lanes step a copy of a busy one, so that they compute nothing out of the ordinary.
    for (int l = 0; l < TICK_LANES; ++l) {
        if (lanes.particles[l] != nullptr) continue;
        for (double* field :
             {s.x, s.y, s.vx, s.vy, s.ax, s.ay, s.thrust_x, s.thrust_y, s.drag, s.elapsed}) {
            field[l] = field[first];
        }
    }

    switch (tables.path) {
#if defined(__x86_64__)
        case SubstepPath::Sse2:
            StepLanesSse2(tables, s, SUBSTEPS_PER_TICK);
            break;
        case SubstepPath::Avx2:
            StepLanesAvx2(tables, s, SUBSTEPS_PER_TICK);
            break;
#endif
        default:
            StepLanesScalar(tables, s, SUBSTEPS_PER_TICK);
    }

    for (int l = 0; l < TICK_LANES; ++l) {
        if (lanes.particles[l] == nullptr) continue;
        Particle& p = *lanes.particles[l];
        RunState& run = *lanes.runs[l];
        p.x = s.x[l];
        p.y = s.y[l];
        p.vx = s.vx[l];
        p.vy = s.vy[l];
        p.ax = s.ax[l];
        p.ay = s.ay[l];
        run.clock.elapsed = s.elapsed[l];
        run.flags.crashed = (s.crashed >> l & 1) != 0;
        run.flags.goal_reached = (s.goal >> l & 1) != 0;
        outcomes[l] = FinishTick(p, run, (s.stopped >> l & 1) != 0);
    }
    return outcomes;
}

}  // namespace zeph
