// The wide types of the x86 paths and their instantiations of sim/substep_kernel.inc: SSE2 (two
// lanes a register; the four-run tick in two registers), AVX2 (four) and AVX-512 (eight; the
// four-run tick with two slots a register). Every operation is the correctly rounded one of the
// scalar path, lane by lane. This file is compiled without contraction, and no function here may
// enable fma.
#include "sim/substep_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "sim/dynamics.h"

namespace zeph {

namespace {

// A run's pairs {x, y} (its sums, position, velocity) in one register, x in the low lane: the
// pairs of the one-run layout on every x86 path.
struct Pairs {
    using Pair = __m128d;

    static Pair MakePair(double x, double y) { return _mm_set_pd(y, x); }
    static double PairX(Pair p) { return _mm_cvtsd_f64(p); }
    static double PairY(Pair p) { return _mm_cvtsd_f64(_mm_unpackhi_pd(p, p)); }
    static Pair PairPlus(Pair a, Pair b) { return _mm_add_pd(a, b); }
    static Pair PairMinus(Pair a, Pair b) { return _mm_sub_pd(a, b); }
    static Pair PairTimes(double k, Pair p) { return _mm_mul_pd(_mm_set1_pd(k), p); }
    static Pair PairTimes(Pair p, double k) { return _mm_mul_pd(p, _mm_set1_pd(k)); }
};

namespace sse2_path {

struct Wide {
    static constexpr int WIDTH = 2;
    using Pair = __m128d;
    using PairOps = Pairs;
    __m128d v;

    static Wide Set(double a) { return {_mm_set1_pd(a)}; }
    static Wide Load(const double* p) { return {_mm_load_pd(p)}; }
    static Wide None() { return {_mm_setzero_pd()}; }
    static Wide SpreadX(Pair p) { return {_mm_unpacklo_pd(p, p)}; }
    static Wide SpreadY(Pair p) { return {_mm_unpackhi_pd(p, p)}; }
    static Pair AddInOrder(Pair s, const Wide& tx, const Wide& ty, int count) {
        s = _mm_add_pd(s, _mm_unpacklo_pd(tx.v, ty.v));
        if (count > 1) s = _mm_add_pd(s, _mm_unpackhi_pd(tx.v, ty.v));
        return s;
    }
};

inline Wide operator+(const Wide& a, const Wide& b) { return {_mm_add_pd(a.v, b.v)}; }
inline Wide operator-(const Wide& a, const Wide& b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Wide operator*(const Wide& a, const Wide& b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Wide operator/(const Wide& a, const Wide& b) { return {_mm_div_pd(a.v, b.v)}; }
inline Wide Sqrt(const Wide& a) { return {_mm_sqrt_pd(a.v)}; }
inline Wide Negate(const Wide& a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
inline Wide Less(const Wide& a, const Wide& b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Wide Greater(const Wide& a, const Wide& b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline Wide Or(const Wide& a, const Wide& b) { return {_mm_or_pd(a.v, b.v)}; }
inline int Bits(const Wide& m) { return _mm_movemask_pd(m.v); }
inline Wide Select(const Wide& m, const Wide& a, const Wide& b) {
    return {_mm_or_pd(_mm_and_pd(m.v, a.v), _mm_andnot_pd(m.v, b.v))};
}

// Four lanes in two registers, for the four-run tick.
struct Twice {
    static constexpr int WIDTH = 4;
    Wide low, high;

    static Twice Set(double a) { return {Wide::Set(a), Wide::Set(a)}; }
    static Twice Load(const double* p) { return {Wide::Load(p), Wide::Load(p + 2)}; }
    void Store(double* p) const {
        _mm_store_pd(p, low.v);
        _mm_store_pd(p + 2, high.v);
    }
    static Twice None() { return {Wide::None(), Wide::None()}; }
};

inline Twice operator+(const Twice& a, const Twice& b) { return {a.low + b.low, a.high + b.high}; }
inline Twice operator-(const Twice& a, const Twice& b) { return {a.low - b.low, a.high - b.high}; }
inline Twice operator*(const Twice& a, const Twice& b) { return {a.low * b.low, a.high * b.high}; }
inline Twice operator/(const Twice& a, const Twice& b) { return {a.low / b.low, a.high / b.high}; }
inline Twice Sqrt(const Twice& a) { return {Sqrt(a.low), Sqrt(a.high)}; }
inline Twice Negate(const Twice& a) { return {Negate(a.low), Negate(a.high)}; }
inline Twice Less(const Twice& a, const Twice& b) {
    return {Less(a.low, b.low), Less(a.high, b.high)};
}
inline Twice Greater(const Twice& a, const Twice& b) {
    return {Greater(a.low, b.low), Greater(a.high, b.high)};
}
inline Twice GreaterEq(const Twice& a, const Twice& b) {
    return {{_mm_cmpge_pd(a.low.v, b.low.v)}, {_mm_cmpge_pd(a.high.v, b.high.v)}};
}
inline Twice Or(const Twice& a, const Twice& b) { return {Or(a.low, b.low), Or(a.high, b.high)}; }
inline int Bits(const Twice& m) { return Bits(m.low) | Bits(m.high) << 2; }
inline Twice Select(const Twice& m, const Twice& a, const Twice& b) {
    return {Select(m.low, a.low, b.low), Select(m.high, a.high, b.high)};
}

#include "sim/substep_kernel.inc"

using One = OneRun<Wide>;
using Four = RunPerLane<Twice>;

}  // namespace sse2_path
}  // namespace

const SubstepKernels SSE2_KERNELS = {
    sse2_path::SumChargesWith<sse2_path::One>,
    sse2_path::ComputeAccelerationWith<sse2_path::One>,
    sse2_path::RunSubstepsWith<sse2_path::One>,
    sse2_path::StepLanesWith<sse2_path::Four>,
};

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {
namespace avx2_path {

struct Wide {
    static constexpr int WIDTH = 4;
    using Pair = __m128d;
    using PairOps = Pairs;
    __m256d v;

    static Wide Set(double a) { return {_mm256_set1_pd(a)}; }
    static Wide Load(const double* p) { return {_mm256_load_pd(p)}; }
    void Store(double* p) const { _mm256_store_pd(p, v); }
    static Wide None() { return {_mm256_setzero_pd()}; }
    static Wide SpreadX(Pair p) { return {_mm256_broadcastsd_pd(p)}; }
    static Wide SpreadY(Pair p) { return {_mm256_broadcastsd_pd(_mm_unpackhi_pd(p, p))}; }
    static Pair AddInOrder(Pair s, const Wide& tx, const Wide& ty, int count) {
        // {tx0, ty0, tx2, ty2} and {tx1, ty1, tx3, ty3}.
        const __m256d even = _mm256_unpacklo_pd(tx.v, ty.v);
        const __m256d odd = _mm256_unpackhi_pd(tx.v, ty.v);
        s = _mm_add_pd(s, _mm256_castpd256_pd128(even));
        if (count > 1) s = _mm_add_pd(s, _mm256_castpd256_pd128(odd));
        if (count > 2) s = _mm_add_pd(s, _mm256_extractf128_pd(even, 1));
        if (count > 3) s = _mm_add_pd(s, _mm256_extractf128_pd(odd, 1));
        return s;
    }
    // The terms formed as pairs: {dx, dy} / {r, r} and {f, f} times the quotients, slots 0 and 2
    // in one register, 1 and 3 in the other, so that the first slots' sums need not wait for the
    // last division, and the second is left out when only one slot is used.
    static Pair AddQuotientsInOrder(Pair s, const Wide& qq, const Wide& r2, const Wide& dx,
                                    const Wide& dy, const Wide& r, int count) {
        const Wide f = {_mm256_div_pd(qq.v, r2.v)};
        const __m256d even = _mm256_mul_pd(
            _mm256_unpacklo_pd(f.v, f.v),
            _mm256_div_pd(_mm256_unpacklo_pd(dx.v, dy.v), _mm256_unpacklo_pd(r.v, r.v)));
        s = _mm_add_pd(s, _mm256_castpd256_pd128(even));
        if (count > 1) {
            const __m256d odd = _mm256_mul_pd(
                _mm256_unpackhi_pd(f.v, f.v),
                _mm256_div_pd(_mm256_unpackhi_pd(dx.v, dy.v), _mm256_unpackhi_pd(r.v, r.v)));
            s = _mm_add_pd(s, _mm256_castpd256_pd128(odd));
            if (count > 2) s = _mm_add_pd(s, _mm256_extractf128_pd(even, 1));
            if (count > 3) s = _mm_add_pd(s, _mm256_extractf128_pd(odd, 1));
        }
        return s;
    }
};

inline Wide operator+(const Wide& a, const Wide& b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Wide operator-(const Wide& a, const Wide& b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Wide operator*(const Wide& a, const Wide& b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Wide operator/(const Wide& a, const Wide& b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Wide Sqrt(const Wide& a) { return {_mm256_sqrt_pd(a.v)}; }
inline Wide Negate(const Wide& a) { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }
inline Wide Less(const Wide& a, const Wide& b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Wide Greater(const Wide& a, const Wide& b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)}; }
inline Wide GreaterEq(const Wide& a, const Wide& b) {
    return {_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)};
}
inline Wide Or(const Wide& a, const Wide& b) { return {_mm256_or_pd(a.v, b.v)}; }
inline int Bits(const Wide& m) { return _mm256_movemask_pd(m.v); }
inline Wide Select(const Wide& m, const Wide& a, const Wide& b) {
    return {_mm256_blendv_pd(b.v, a.v, m.v)};
}

#include "sim/substep_kernel.inc"

using One = OneRun<Wide>;
using Four = RunPerLane<Wide>;

}  // namespace avx2_path
}  // namespace

const SubstepKernels AVX2_KERNELS = {
    avx2_path::SumChargesWith<avx2_path::One>,
    avx2_path::ComputeAccelerationWith<avx2_path::One>,
    avx2_path::RunSubstepsWith<avx2_path::One>,
    avx2_path::StepLanesWith<avx2_path::Four>,
};

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
// GCC 12's AVX-512 intrinsics start from an undefined register that it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace {
namespace avx512_path {

struct Mask {
    __mmask8 k;
};

struct Wide {
    static constexpr int WIDTH = 8;
    using Pair = __m128d;
    using PairOps = Pairs;
    __m512d v;

    static Wide Set(double a) { return {_mm512_set1_pd(a)}; }
    static Wide Load(const double* p) { return {_mm512_load_pd(p)}; }
    static Mask None() { return {0}; }
    static Wide SpreadX(Pair p) { return {_mm512_broadcastsd_pd(p)}; }
    static Wide SpreadY(Pair p) { return {_mm512_broadcastsd_pd(_mm_unpackhi_pd(p, p))}; }
    static Pair AddInOrder(Pair s, const Wide& tx, const Wide& ty, int count) {
        // {tx0, ty0, tx2, ty2, tx4, ty4, tx6, ty6} and {tx1, ty1, tx3, ty3, ...}.
        const __m512d even = _mm512_unpacklo_pd(tx.v, ty.v);
        const __m512d odd = _mm512_unpackhi_pd(tx.v, ty.v);
        const __m256d even_low = _mm512_castpd512_pd256(even);
        const __m256d odd_low = _mm512_castpd512_pd256(odd);
        s = _mm_add_pd(s, _mm256_castpd256_pd128(even_low));
        if (count > 1) s = _mm_add_pd(s, _mm256_castpd256_pd128(odd_low));
        if (count > 2) s = _mm_add_pd(s, _mm256_extractf128_pd(even_low, 1));
        if (count > 3) s = _mm_add_pd(s, _mm256_extractf128_pd(odd_low, 1));
        if (count > 4) {
            const __m256d even_high = _mm512_extractf64x4_pd(even, 1);
            const __m256d odd_high = _mm512_extractf64x4_pd(odd, 1);
            s = _mm_add_pd(s, _mm256_castpd256_pd128(even_high));
            if (count > 5) s = _mm_add_pd(s, _mm256_castpd256_pd128(odd_high));
            if (count > 6) s = _mm_add_pd(s, _mm256_extractf128_pd(even_high, 1));
            if (count > 7) s = _mm_add_pd(s, _mm256_extractf128_pd(odd_high, 1));
        }
        return s;
    }
};

inline Wide operator+(const Wide& a, const Wide& b) { return {_mm512_add_pd(a.v, b.v)}; }
inline Wide operator-(const Wide& a, const Wide& b) { return {_mm512_sub_pd(a.v, b.v)}; }
inline Wide operator*(const Wide& a, const Wide& b) { return {_mm512_mul_pd(a.v, b.v)}; }
inline Wide operator/(const Wide& a, const Wide& b) { return {_mm512_div_pd(a.v, b.v)}; }
inline Wide Sqrt(const Wide& a) { return {_mm512_sqrt_pd(a.v)}; }
inline Wide Negate(const Wide& a) {
    // AVX-512F has no floating-point xor: the sign bit is flipped on the integer view.
    return {_mm512_castsi512_pd(
        _mm512_xor_si512(_mm512_castpd_si512(a.v), _mm512_set1_epi64(INT64_MIN)))};
}
inline Mask Less(const Wide& a, const Wide& b) {
    return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ)};
}
inline Mask Greater(const Wide& a, const Wide& b) {
    return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ)};
}
inline Mask Or(Mask a, Mask b) { return {static_cast<__mmask8>(a.k | b.k)}; }
inline int Bits(Mask m) { return m.k; }
inline Wide Select(Mask m, const Wide& a, const Wide& b) {
    return {_mm512_mask_blend_pd(m.k, b.v, a.v)};
}

// The four-run tick: the four runs in lanes 0 to 3 at one slot and again in lanes 4 to 7 at the
// next, so that a register holds two slots of each run; each run's sums are added the lower slot
// first. A run's own values are a four-lane register of the AVX2 path.
using Quad = avx2_path::Wide;

struct TwoSlotsPerRun {
    using V = Wide;
    using Runs = Quad;
    struct XY {
        Quad x, y;
    };
    static constexpr int RUNS = 4;
    static constexpr int SLOTS = 2;

    static Quad LoadRuns(const double* p) { return Quad::Load(p); }
    static void StoreRuns(const Quad& v, double* p) { v.Store(p); }
    static Quad SetRuns(double a) { return Quad::Set(a); }
    static XY MakeXY(const Quad& x, const Quad& y) { return {x, y}; }
    static Quad X(const XY& p) { return p.x; }
    static Quad Y(const XY& p) { return p.y; }
    static XY Plus(const XY& a, const XY& b) { return {a.x + b.x, a.y + b.y}; }
    static XY Minus(const XY& a, const XY& b) { return {a.x - b.x, a.y - b.y}; }
    static XY Times(const Quad& k, const XY& p) { return {k * p.x, k * p.y}; }
    static XY Times(const XY& p, const Quad& k) { return {p.x * k, p.y * k}; }
    static Wide SpreadX(const XY& p) { return {_mm512_broadcast_f64x4(p.x.v)}; }
    static Wide SpreadY(const XY& p) { return {_mm512_broadcast_f64x4(p.y.v)}; }
    static Wide Slots(const double* column, int i) {
        const __m512i which = _mm512_set_epi64(1, 1, 1, 1, 0, 0, 0, 0);
        return {_mm512_permutexvar_pd(which, _mm512_castpd128_pd512(_mm_loadu_pd(column + i)))};
    }
    static void AddSlots(XY& s, const Wide& tx, const Wide& ty, int count) {
        s.x.v = _mm256_add_pd(s.x.v, _mm512_castpd512_pd256(tx.v));
        s.y.v = _mm256_add_pd(s.y.v, _mm512_castpd512_pd256(ty.v));
        if (count > 1) {
            s.x.v = _mm256_add_pd(s.x.v, _mm512_extractf64x4_pd(tx.v, 1));
            s.y.v = _mm256_add_pd(s.y.v, _mm512_extractf64x4_pd(ty.v, 1));
        }
    }
    static void AddQuotients(XY& s, const Wide& qq, const Wide& r2, const Wide& dx, const Wide& dy,
                             const Wide& r, int count) {
        const Wide ux = dx / r;
        const Wide uy = dy / r;
        const Wide f = qq / r2;
        AddSlots(s, f * ux, f * uy, count);
    }
    static int RunBits(Mask m) { return (m.k | m.k >> 4) & 0xf; }
};

#include "sim/substep_kernel.inc"

using One = OneRun<Wide>;
using Four = TwoSlotsPerRun;

}  // namespace avx512_path
}  // namespace

const SubstepKernels AVX512_KERNELS = {
    avx512_path::SumChargesWith<avx512_path::One>,
    avx512_path::ComputeAccelerationWith<avx512_path::One>,
    avx512_path::RunSubstepsWith<avx512_path::One>,
    avx512_path::StepLanesWith<avx512_path::Four>,
};

#pragma GCC diagnostic pop
#pragma GCC pop_options

}  // namespace zeph

#endif
