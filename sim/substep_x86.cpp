// The packed sub-step. Each lane does exactly what the scalar loop does for its slot (every
// operation here is correctly rounded, so the terms agree bit for bit); only the sums stay
// serial, one slot after the other. The running sums a_x and a_y share one register, {a_x, a_y}:
// adding {term_x, term_y} to it is the two scalar additions at once. A region's x term is
// subtracted there as its negation added (a - t and a + -t are the same operation), and a region
// that does not hold the particle adds {-0, -0}, which leaves every sum as it is. This file is
// compiled without contraction, and no function here may enable fma.
#include "sim/substep_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include "sim/dynamics.h"

namespace zeph {

namespace {

// ---- SSE2 ----

inline __attribute__((always_inline)) ChargeSum Sse2Charges(const SubstepTables& t, double x,
                                                            double y, double start_x,
                                                            double start_y) {
    const __m128d px = _mm_set1_pd(x);
    const __m128d py = _mm_set1_pd(y);
    const double* cx = t.charge_x.data();
    const double* cy = t.charge_y.data();
    const double* qq = t.charge_qq.data();
    const double* crash_r2 = t.charge_crash_r2.data();

    __m128d sum = _mm_set_pd(start_y, start_x);
    __m128d crash = _mm_setzero_pd();
    const int n = t.charge_count;
    for (int i = 0; i < n; i += 2) {
        const __m128d dx = _mm_sub_pd(px, _mm_load_pd(cx + i));
        const __m128d dy = _mm_sub_pd(py, _mm_load_pd(cy + i));
        const __m128d r2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        crash = _mm_or_pd(crash, _mm_cmplt_pd(r2, _mm_load_pd(crash_r2 + i)));
        const __m128d r = _mm_sqrt_pd(r2);
        const __m128d ux = _mm_div_pd(dx, r);
        const __m128d uy = _mm_div_pd(dy, r);
        const __m128d f = _mm_div_pd(_mm_load_pd(qq + i), r2);
        const __m128d tx = _mm_mul_pd(f, ux);
        const __m128d ty = _mm_mul_pd(f, uy);
        sum = _mm_add_pd(sum, _mm_unpacklo_pd(tx, ty));
        if (i + 1 < n) sum = _mm_add_pd(sum, _mm_unpackhi_pd(tx, ty));
    }
    return {_mm_cvtsd_f64(sum), _mm_cvtsd_f64(_mm_unpackhi_pd(sum, sum)),
            _mm_movemask_pd(crash) != 0};
}

// The terms {-tx, ty} of regions k and k + 1 as pairs, {-0, -0} for a region without the
// particle.
struct Sse2RegionPairs {
    __m128d first, second;
};

inline __attribute__((always_inline)) Sse2RegionPairs Sse2RegionTerms(const SubstepTables& t, int k,
                                                                      __m128d px, __m128d py,
                                                                      __m128d pvx, __m128d pvy,
                                                                      __m128d q) {
    const __m128d negative_zero = _mm_set1_pd(-0.0);
    const __m128d B = _mm_load_pd(t.region_strength.data() + k);
    const __m128d dx = _mm_sub_pd(px, _mm_load_pd(t.region_x.data() + k));
    const __m128d dy = _mm_sub_pd(py, _mm_load_pd(t.region_y.data() + k));
    const __m128d d2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
    const __m128d inside = _mm_cmpgt_pd(_mm_load_pd(t.region_r2.data() + k), d2);
    const __m128d factor = _mm_set1_pd(MAGNETIC_FACTOR);
    const __m128d tx = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(pvy, B), q), factor);
    const __m128d ty = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(pvx, B), q), factor);
    const __m128d mx = _mm_or_pd(_mm_and_pd(inside, _mm_xor_pd(tx, negative_zero)),
                                 _mm_andnot_pd(inside, negative_zero));
    const __m128d my = _mm_or_pd(_mm_and_pd(inside, ty), _mm_andnot_pd(inside, negative_zero));
    return {_mm_unpacklo_pd(mx, my), _mm_unpackhi_pd(mx, my)};
}

// The regions four at a time (two pairs), then the drag and the goal test.
inline __attribute__((always_inline)) void Sse2Finish(const SubstepTables& t, Particle& p,
                                                      RunFlags& flags, ChargeSum sum) {
    const double x = p.x;
    const double y = p.y;
    const double vx = p.vx;
    const double vy = p.vy;
    const __m128d px = _mm_set1_pd(x);
    const __m128d py = _mm_set1_pd(y);
    const __m128d pvx = _mm_set1_pd(vx);
    const __m128d pvy = _mm_set1_pd(vy);
    const __m128d q = _mm_set1_pd(t.q);
    __m128d a = _mm_set_pd(sum.a_y, sum.a_x);
    const int m = t.region_count;
    for (int k = 0; k < m; k += 4) {
        const Sse2RegionPairs low = Sse2RegionTerms(t, k, px, py, pvx, pvy, q);
        a = _mm_add_pd(a, low.first);
        if (k + 1 < m) a = _mm_add_pd(a, low.second);
        if (k + 2 < m) {
            const Sse2RegionPairs high = Sse2RegionTerms(t, k + 2, px, py, pvx, pvy, q);
            a = _mm_add_pd(a, high.first);
            if (k + 3 < m) a = _mm_add_pd(a, high.second);
        }
    }
    const double a_x = _mm_cvtsd_f64(a);
    const double a_y = _mm_cvtsd_f64(_mm_unpackhi_pd(a, a));
    p.ax = a_x - p.launch.drag * vx;
    p.ay = a_y - p.launch.drag * vy;

    const double gdx = x - t.goal_x;
    const double gdy = y - t.goal_y;
    if (sum.crashed) flags.crashed = true;
    if (t.goal_r2 >= gdx * gdx + gdy * gdy) flags.goal_reached = true;
}

// ---- AVX2 ----

__attribute__((target("avx2"), always_inline)) inline __m128d AddFourTerms(__m128d sum, __m256d tx,
                                                                           __m256d ty, int count) {
    // {tx0, ty0, tx2, ty2} and {tx1, ty1, tx3, ty3}.
    const __m256d even = _mm256_unpacklo_pd(tx, ty);
    const __m256d odd = _mm256_unpackhi_pd(tx, ty);
    sum = _mm_add_pd(sum, _mm256_castpd256_pd128(even));
    if (count > 1) sum = _mm_add_pd(sum, _mm256_castpd256_pd128(odd));
    if (count > 2) sum = _mm_add_pd(sum, _mm256_extractf128_pd(even, 1));
    if (count > 3) sum = _mm_add_pd(sum, _mm256_extractf128_pd(odd, 1));
    return sum;
}

__attribute__((target("avx2"), always_inline)) inline ChargeSum Avx2Charges(const SubstepTables& t,
                                                                            double x, double y,
                                                                            double start_x,
                                                                            double start_y) {
    const __m256d px = _mm256_set1_pd(x);
    const __m256d py = _mm256_set1_pd(y);
    const double* cx = t.charge_x.data();
    const double* cy = t.charge_y.data();
    const double* qq = t.charge_qq.data();
    const double* crash_r2 = t.charge_crash_r2.data();

    __m128d sum = _mm_set_pd(start_y, start_x);
    __m256d crash = _mm256_setzero_pd();
    const int n = t.charge_count;
    for (int i = 0; i < n; i += 4) {
        const __m256d dx = _mm256_sub_pd(px, _mm256_load_pd(cx + i));
        const __m256d dy = _mm256_sub_pd(py, _mm256_load_pd(cy + i));
        const __m256d r2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
        crash = _mm256_or_pd(crash, _mm256_cmp_pd(r2, _mm256_load_pd(crash_r2 + i), _CMP_LT_OQ));
        const __m256d r = _mm256_sqrt_pd(r2);
        const __m256d ux = _mm256_div_pd(dx, r);
        const __m256d uy = _mm256_div_pd(dy, r);
        const __m256d f = _mm256_div_pd(_mm256_load_pd(qq + i), r2);
        sum = AddFourTerms(sum, _mm256_mul_pd(f, ux), _mm256_mul_pd(f, uy), n - i);
    }
    return {_mm_cvtsd_f64(sum), _mm_cvtsd_f64(_mm_unpackhi_pd(sum, sum)),
            _mm256_movemask_pd(crash) != 0};
}

// The regions four at a time, then the drag and the goal test.
__attribute__((target("avx2"), always_inline)) inline void Avx2Finish(const SubstepTables& t,
                                                                      Particle& p, RunFlags& flags,
                                                                      ChargeSum sum) {
    const double x = p.x;
    const double y = p.y;
    const double vx = p.vx;
    const double vy = p.vy;
    const __m256d px = _mm256_set1_pd(x);
    const __m256d py = _mm256_set1_pd(y);
    const __m256d pvx = _mm256_set1_pd(vx);
    const __m256d pvy = _mm256_set1_pd(vy);
    const __m256d q = _mm256_set1_pd(t.q);
    const __m256d factor = _mm256_set1_pd(MAGNETIC_FACTOR);
    const __m256d negative_zero = _mm256_set1_pd(-0.0);
    __m128d a = _mm_set_pd(sum.a_y, sum.a_x);
    const int m = t.region_count;
    for (int k = 0; k < m; k += 4) {
        const __m256d B = _mm256_load_pd(t.region_strength.data() + k);
        const __m256d dx = _mm256_sub_pd(px, _mm256_load_pd(t.region_x.data() + k));
        const __m256d dy = _mm256_sub_pd(py, _mm256_load_pd(t.region_y.data() + k));
        const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
        const __m256d inside =
            _mm256_cmp_pd(_mm256_load_pd(t.region_r2.data() + k), d2, _CMP_GT_OQ);
        const __m256d tx = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(pvy, B), q), factor);
        const __m256d ty = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(pvx, B), q), factor);
        const __m256d mx =
            _mm256_blendv_pd(negative_zero, _mm256_xor_pd(tx, negative_zero), inside);
        const __m256d my = _mm256_blendv_pd(negative_zero, ty, inside);
        a = AddFourTerms(a, mx, my, m - k);
    }
    const double a_x = _mm_cvtsd_f64(a);
    const double a_y = _mm_cvtsd_f64(_mm_unpackhi_pd(a, a));
    p.ax = a_x - p.launch.drag * vx;
    p.ay = a_y - p.launch.drag * vy;

    const double gdx = x - t.goal_x;
    const double gdy = y - t.goal_y;
    if (sum.crashed) flags.crashed = true;
    if (t.goal_r2 >= gdx * gdx + gdy * gdy) flags.goal_reached = true;
}

}  // namespace

ChargeSum SumChargesSse2(const SubstepTables& t, double x, double y, double start_x,
                         double start_y) {
    return Sse2Charges(t, x, y, start_x, start_y);
}

void ComputeAccelerationSse2(const SubstepTables& t, Particle& p, RunFlags& flags) {
    Sse2Finish(t, p, flags, Sse2Charges(t, p.x, p.y, p.thrust_x, p.thrust_y));
}

bool RunSubstepsSse2(const SubstepTables& t, Particle& p, RunFlags& flags, RunClock& clock,
                     int steps) {
    for (int step = 0; step < steps; ++step) {
        AdvanceClock(clock);
        Sse2Finish(t, p, flags, Sse2Charges(t, p.x, p.y, p.thrust_x, p.thrust_y));
        Integrate(p);
        if (flags.crashed || flags.goal_reached) return true;
    }
    return false;
}

__attribute__((target("avx2"))) ChargeSum SumChargesAvx2(const SubstepTables& t, double x, double y,
                                                         double start_x, double start_y) {
    return Avx2Charges(t, x, y, start_x, start_y);
}

__attribute__((target("avx2"))) void ComputeAccelerationAvx2(const SubstepTables& t, Particle& p,
                                                             RunFlags& flags) {
    Avx2Finish(t, p, flags, Avx2Charges(t, p.x, p.y, p.thrust_x, p.thrust_y));
}

__attribute__((target("avx2"))) bool RunSubstepsAvx2(const SubstepTables& t, Particle& p,
                                                     RunFlags& flags, RunClock& clock, int steps) {
    for (int step = 0; step < steps; ++step) {
        AdvanceClock(clock);
        Avx2Finish(t, p, flags, Avx2Charges(t, p.x, p.y, p.thrust_x, p.thrust_y));
        Integrate(p);
        if (flags.crashed || flags.goal_reached) return true;
    }
    return false;
}

}  // namespace zeph

#endif
