// The lane kernel on SSE2 (lanes 0 and 1 in one register, 2 and 3 in another) and on AVX2 (all
// four in one). Every operation is the correctly rounded one of the scalar path, lane by lane.
// This file is compiled without contraction, and no function here may enable fma.
#include "sim/lanes_state.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include "sim/dynamics.h"

namespace zeph {

namespace {
namespace sse2_lanes {

struct Pack {
    __m128d low, high;

    static Pack Set(double a) { return {_mm_set1_pd(a), _mm_set1_pd(a)}; }
    static Pack Load(const double* p) { return {_mm_load_pd(p), _mm_load_pd(p + 2)}; }
    void Store(double* p) const {
        _mm_store_pd(p, low);
        _mm_store_pd(p + 2, high);
    }
    static Pack None() { return {_mm_setzero_pd(), _mm_setzero_pd()}; }
};

inline Pack operator+(const Pack& a, const Pack& b) {
    return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)};
}
inline Pack operator-(const Pack& a, const Pack& b) {
    return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)};
}
inline Pack operator*(const Pack& a, const Pack& b) {
    return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)};
}
inline Pack operator/(const Pack& a, const Pack& b) {
    return {_mm_div_pd(a.low, b.low), _mm_div_pd(a.high, b.high)};
}
inline Pack Sqrt(const Pack& a) { return {_mm_sqrt_pd(a.low), _mm_sqrt_pd(a.high)}; }
inline Pack Less(const Pack& a, const Pack& b) {
    return {_mm_cmplt_pd(a.low, b.low), _mm_cmplt_pd(a.high, b.high)};
}
inline Pack Greater(const Pack& a, const Pack& b) {
    return {_mm_cmpgt_pd(a.low, b.low), _mm_cmpgt_pd(a.high, b.high)};
}
inline Pack GreaterEq(const Pack& a, const Pack& b) {
    return {_mm_cmpge_pd(a.low, b.low), _mm_cmpge_pd(a.high, b.high)};
}
inline Pack Or(const Pack& a, const Pack& b) {
    return {_mm_or_pd(a.low, b.low), _mm_or_pd(a.high, b.high)};
}
inline int Bits(const Pack& m) { return _mm_movemask_pd(m.low) | _mm_movemask_pd(m.high) << 2; }
inline Pack Select(const Pack& m, const Pack& a, const Pack& b) {
    return {_mm_or_pd(_mm_and_pd(m.low, a.low), _mm_andnot_pd(m.low, b.low)),
            _mm_or_pd(_mm_and_pd(m.high, a.high), _mm_andnot_pd(m.high, b.high))};
}

#include "sim/lanes_kernel.inc"

}  // namespace sse2_lanes
}  // namespace

void StepLanesSse2(const SubstepTables& tables, LaneState& lanes, int steps) {
    sse2_lanes::StepLanesWith<sse2_lanes::Pack>(tables, lanes, steps);
}

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {
namespace avx2_lanes {

struct Pack {
    __m256d v;

    static Pack Set(double a) { return {_mm256_set1_pd(a)}; }
    static Pack Load(const double* p) { return {_mm256_load_pd(p)}; }
    void Store(double* p) const { _mm256_store_pd(p, v); }
    static Pack None() { return {_mm256_setzero_pd()}; }
};

inline Pack operator+(const Pack& a, const Pack& b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Pack operator-(const Pack& a, const Pack& b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Pack operator*(const Pack& a, const Pack& b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Pack operator/(const Pack& a, const Pack& b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Pack Sqrt(const Pack& a) { return {_mm256_sqrt_pd(a.v)}; }
inline Pack Less(const Pack& a, const Pack& b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Pack Greater(const Pack& a, const Pack& b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)}; }
inline Pack GreaterEq(const Pack& a, const Pack& b) {
    return {_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)};
}
inline Pack Or(const Pack& a, const Pack& b) { return {_mm256_or_pd(a.v, b.v)}; }
inline int Bits(const Pack& m) { return _mm256_movemask_pd(m.v); }
inline Pack Select(const Pack& m, const Pack& a, const Pack& b) {
    return {_mm256_blendv_pd(b.v, a.v, m.v)};
}

#include "sim/lanes_kernel.inc"

}  // namespace avx2_lanes
}  // namespace

void StepLanesAvx2(const SubstepTables& tables, LaneState& lanes, int steps) {
    avx2_lanes::StepLanesWith<avx2_lanes::Pack>(tables, lanes, steps);
}

#pragma GCC pop_options

}  // namespace zeph

#endif
