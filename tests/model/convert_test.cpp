#include "model/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace zeph {
namespace {

struct ConvertCase {
    double value;
    std::int32_t expected;
};
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << test::Shortest(c.value) << " -> " << c.expected;
}

class TruncToInt32Test : public testing::TestWithParam<ConvertCase> {};

TEST_P(TruncToInt32Test, TruncatesTowardZeroAndKeepsLow32Bits) {
    EXPECT_EQ(TruncToInt32(GetParam().value), GetParam().expected) << GetParam().value;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo40 = 1099511627776.0;  // 2^40: low 32 bits are zero

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncToInt32Test,
    testing::Values(ConvertCase{std::numeric_limits<double>::quiet_NaN(), 0},
                    ConvertCase{-std::numeric_limits<double>::quiet_NaN(), 0},
                    ConvertCase{kInf, 0}, ConvertCase{-kInf, 0}, ConvertCase{kTwo40, 0},
                    ConvertCase{-kTwo40, 0}, ConvertCase{kTwo40 + 5.7, 5},
                    ConvertCase{-kTwo40 - 5.7, -5}, ConvertCase{-0.5, 0}, ConvertCase{12.9, 12},
                    ConvertCase{-12.9, -12}, ConvertCase{2147483647.9, 2147483647},
                    ConvertCase{2147483648.0, -2147483647 - 1},
                    ConvertCase{2147483649.5, -2147483647}, ConvertCase{-2147483648.9, -2147483647 - 1},
                    ConvertCase{-2147483649.0, 2147483647}, ConvertCase{4294967296.0, 0},
                    ConvertCase{9223372036854775808.0, 0}, ConvertCase{-9223372036854775808.0, 0},
                    ConvertCase{9223372036854774784.0, -1024}, ConvertCase{1e300, 0},
                    ConvertCase{std::numeric_limits<double>::denorm_min(), 0}),
    [](const auto& info) {
        return test::SpelledName(test::Shortest(info.param.value)) + "_to_" +
               test::SpelledName(std::to_string(info.param.expected));
    });

TEST(TruncToInt64Test, KeepsAllBitsInRange) {
    EXPECT_EQ(TruncToInt64(-kTwo40 - 0.9), -1099511627776LL);
    EXPECT_EQ(TruncToInt64(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_EQ(TruncToInt64(9223372036854775808.0), 0);
    // -2^63 itself fits in 64 bits but the rule's open range leaves it out: either answer is
    // defined; ours is 0, the same as for anything beyond.
    EXPECT_EQ(TruncToInt64(-9223372036854775808.0), 0);
}

}  // namespace
}  // namespace zeph
