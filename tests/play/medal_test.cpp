// The medal a clear earns against its level's par, and the cap of a hinted or assisted clear.
#include "play/medal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace zeph {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPar = 6.5942;

struct MedalCase {
    const char* name;
    std::optional<double> best;
    std::optional<double> par;
    Medal medal;
};

void PrintTo(const MedalCase& c, std::ostream* os) { *os << c.name; }

class MedalOfBest : public testing::TestWithParam<MedalCase> {};

TEST_P(MedalOfBest, IsDecidedByThePar) {
    EXPECT_EQ(MedalOf(GetParam().best, GetParam().par), GetParam().medal);
}

// 6.5942 x 1.05 and x 1.25 are not exact: each limit is the product as a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, MedalOfBest,
    testing::Values(MedalCase{"NoBest", std::nullopt, 6.0, Medal::None},
                    MedalCase{"NoBestNoPar", std::nullopt, std::nullopt, Medal::None},
                    MedalCase{"NoPar", 3.0, std::nullopt, Medal::Bronze},
                    MedalCase{"UnderPar", 5.95, 6.0, Medal::Par},
                    MedalCase{"AtPar", kPar, kPar, Medal::Par},
                    MedalCase{"JustOverPar", std::nextafter(kPar, kInf), kPar, Medal::Gold},
                    MedalCase{"ThreePercentOver", 1.03 * kPar, kPar, Medal::Gold},
                    MedalCase{"AtFivePercentOver", 1.05 * kPar, kPar, Medal::Gold},
                    MedalCase{"JustOverFivePercentOver", std::nextafter(1.05 * kPar, kInf), kPar,
                              Medal::Silver},
                    MedalCase{"AtAQuarterOver", 1.25 * kPar, kPar, Medal::Silver},
                    MedalCase{"JustOverAQuarterOver", std::nextafter(1.25 * kPar, kInf), kPar,
                              Medal::Bronze},
                    MedalCase{"TwiceThePar", 12.0, 6.0, Medal::Bronze}),
    [](const auto& info) { return std::string(info.param.name); });

struct CapCase {
    const char* name;
    double time;
    std::optional<double> par;
    bool capped;
    Medal medal;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class MedalOfOneClear : public testing::TestWithParam<CapCase> {};

TEST_P(MedalOfOneClear, IsBronzeAtMostWhenCapped) {
    const CapCase& c = GetParam();
    EXPECT_EQ(MedalOfClear(c.time, c.par, c.capped), c.medal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MedalOfOneClear,
    testing::Values(CapCase{"ParRun", kPar, kPar, false, Medal::Par},
                    CapCase{"CappedParRun", kPar, kPar, true, Medal::Bronze},
                    CapCase{"GoldRun", 1.03 * kPar, kPar, false, Medal::Gold},
                    CapCase{"CappedGoldRun", 1.03 * kPar, kPar, true, Medal::Bronze},
                    CapCase{"CappedSlowRun", 3 * kPar, kPar, true, Medal::Bronze},
                    CapCase{"CappedWithoutPar", 1.0, std::nullopt, true, Medal::Bronze}),
    [](const auto& info) { return std::string(info.param.name); });

// The better of two medals is their max: the level's best medal over its clears.
TEST(MedalOrder, RisesFromNoneToPar) {
    EXPECT_LT(Medal::None, Medal::Bronze);
    EXPECT_LT(Medal::Bronze, Medal::Silver);
    EXPECT_LT(Medal::Silver, Medal::Gold);
    EXPECT_LT(Medal::Gold, Medal::Par);
}

}  // namespace
}  // namespace zeph
