#include "model/convert.h"

#include <cmath>

namespace zeph {

std::int64_t TruncToInt64(double value) {
    // 2^63 is exactly representable; every double below it in magnitude truncates into range.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(value > -kLimit && value < kLimit)) return 0;  // NaN fails both comparisons
    return static_cast<std::int64_t>(value);
}

std::int32_t TruncToInt32(double value) {
    const auto wide = static_cast<std::uint64_t>(TruncToInt64(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide & 0xFFFFFFFFu));
}

}  // namespace zeph
