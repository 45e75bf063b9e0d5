// The packed sub-step. Each lane does exactly what the scalar loop does for its slot (every
// operation here is correctly rounded, so the terms agree bit for bit); only the sums stay
// serial, one slot after the other. The running sums a_x and a_y share one register, {a_x, a_y}:
// adding {term_x, term_y} to it is the two scalar additions at once. This file is compiled
// without contraction, and no function here may enable fma.
#include "sim/substep_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace zeph {

namespace {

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

}  // namespace

ChargeSum SumChargesSse2(const SubstepTables& t, double x, double y, double start_x,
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

__attribute__((target("avx2"))) ChargeSum SumChargesAvx2(const SubstepTables& t, double x, double y,
                                                         double start_x, double start_y) {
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

}  // namespace zeph

#endif
