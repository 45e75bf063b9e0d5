#pragma once

#include <cstdint>

namespace zeph {

// The one conversion from a double to a 32-bit integer: truncation toward zero.
// A value that is not a number, or whose truncation does not fit in 64 bits, gives 0;
// otherwise the result is the low 32 bits (two's complement) of the 64-bit truncation.
// Defined for every input.
std::int32_t TruncToInt32(double value);

// The same rule, keeping all 64 bits of the truncation.
std::int64_t TruncToInt64(double value);

}  // namespace zeph
