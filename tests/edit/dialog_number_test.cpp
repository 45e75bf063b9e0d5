#include "edit/dialog_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace zeph {
namespace {

TEST(FormatDialogNumberTest, ShortestUpToFifteenDigitsWithThreeDigitExponent) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1000, "1000"},
        {0.5, "0.5"},
        {1e-5, "1e-005"},
        {1e21, "1e+021"},
        {-100000, "-100000"},
        {100000, "100000"},
        {0, "0"},
        {-0.0, "-0"},
        {2.5, "2.5"},
        {0.05 * 100, "5"},
        {0.1 + 0.2, "0.3"},         // 15 digits hide the last bit
        {1e14, "100000000000000"},  // 15 digits: still fixed
        {1e15, "1e+015"},
        {123456789012345678.0, "1.23456789012346e+017"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {-1.5e-300, "-1.5e-300"},
        {std::sqrt(7.0), "2.64575131106459"},
        {1e100, "1e+100"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDialogNumber(c.value), c.text) << c.text;
}

struct ParseCase {
    const char* text;
    std::optional<double> value;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << test::Quoted(c.text);
    if (c.value) {
        *os << " reads " << test::Shortest(*c.value);
    } else {
        *os << " is refused";
    }
}

class ParseDialogNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDialogNumberTest, DecimalNumbersOnly) {
    const ParseCase& c = GetParam();
    const std::optional<double> v = ParseDialogNumber(c.text);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v) {
        EXPECT_EQ(*v, *c.value) << c.text;
        EXPECT_EQ(std::signbit(*v), std::signbit(*c.value)) << c.text;
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDialogNumberTest,
    ::testing::Values(
        ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"0", 0.0},
        ParseCase{" 0 ", 0.0}, ParseCase{"\t0\t", 0.0}, ParseCase{"0.0", 0.0}, ParseCase{"00", 0.0},
        ParseCase{"0e5", 0.0}, ParseCase{"-0", std::nullopt}, ParseCase{"+0", std::nullopt},
        ParseCase{".0", std::nullopt}, ParseCase{"-0.0", std::nullopt},
        ParseCase{"12abc", std::nullopt}, ParseCase{"1,000", std::nullopt},
        ParseCase{"１２", std::nullopt}, ParseCase{"0x10", std::nullopt},
        ParseCase{"0X1p3", std::nullopt}, ParseCase{"nan", std::nullopt},
        ParseCase{"NAN", std::nullopt}, ParseCase{"-nan", std::nullopt},
        ParseCase{"inf", std::nullopt}, ParseCase{"-inf", std::nullopt},
        ParseCase{"+Infinity", std::nullopt}, ParseCase{"1e3", 1000.0}, ParseCase{"1E+3", 1000.0},
        ParseCase{"+12", 12.0}, ParseCase{"-12.5", -12.5}, ParseCase{".5", 0.5},
        ParseCase{"5.", 5.0}, ParseCase{"  -100000  ", -100000.0}, ParseCase{"1e", std::nullopt},
        ParseCase{"1e+", std::nullopt}, ParseCase{"1 e3", std::nullopt},
        ParseCase{"--1", std::nullopt}, ParseCase{"+-1", std::nullopt},
        ParseCase{".", std::nullopt}, ParseCase{"-.5", -0.5}, ParseCase{"1\n", std::nullopt},
        // Out of the double range: overflow is an infinity, underflow a zero.
        ParseCase{"1e999", kInf}, ParseCase{"-1e999", -kInf}, ParseCase{"1e-999", std::nullopt},
        ParseCase{"0.1e-999", 0.0},
        // Only the first 31 characters count.
        ParseCase{"1                              x", 1.0},
        ParseCase{"1                             x", std::nullopt},
        ParseCase{"                               5", std::nullopt}),
    [](const auto& info) {
        const ParseCase& c = info.param;
        return test::SpelledName(c.text) +
               (c.value ? "_reads_" + test::SpelledName(test::Shortest(*c.value)) : "_refused");
    });

TEST(CheckDialogInputTest, RangesAreInclusiveAndMessagesNameTheBounds) {
    EXPECT_EQ(CheckDialogInput("100000", -100000, 100000).value, 100000);
    EXPECT_EQ(CheckDialogInput("-100000", -100000, 100000).value, -100000);
    const InputCheck over = CheckDialogInput("100000.01", -100000, 100000);
    EXPECT_FALSE(over.value);
    EXPECT_EQ(over.message, "-100000 から 100000 までの数字を入力してください。");
    const InputCheck small = CheckDialogInput("2.9", 3, 500);
    EXPECT_EQ(small.message, "3 から 500 までの数字を入力してください。");
    const InputCheck huge = CheckDialogInput("1e999", 1, 1000);
    EXPECT_EQ(huge.message, "1 から 1000 までの数字を入力してください。");
    const InputCheck text = CheckDialogInput("abc", 1, 1000);
    EXPECT_FALSE(text.value);
    EXPECT_EQ(text.message, "数字を入力してください。");
    EXPECT_EQ(RangeMessage(0.5, 1e-5), "0.5 から 1e-005 までの数字を入力してください。");
}

}  // namespace
}  // namespace zeph
