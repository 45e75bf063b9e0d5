// The medal a level's best clear earns against its par.
#include "play/medal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace zeph {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct MedalCase {
    const char* name;
    std::optional<double> best;
    std::optional<double> par;
    Medal medal;
};

void PrintTo(const MedalCase& c, std::ostream* os) { *os << c.name; }

class MedalOfBest : public testing::TestWithParam<MedalCase> {};

TEST_P(MedalOfBest, IsDecidedByTheParAndItsQuarterAbove) {
    EXPECT_EQ(MedalOf(GetParam().best, GetParam().par), GetParam().medal);
}

// 6.5942 x 1.25 is not exact: the silver limit is the product as a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, MedalOfBest,
    testing::Values(MedalCase{"NoBest", std::nullopt, 6.0, Medal::None},
                    MedalCase{"NoBestNoPar", std::nullopt, std::nullopt, Medal::None},
                    MedalCase{"NoPar", 3.0, std::nullopt, Medal::Bronze},
                    MedalCase{"UnderPar", 5.95, 6.0, Medal::Gold},
                    MedalCase{"AtPar", 6.5942, 6.5942, Medal::Gold},
                    MedalCase{"JustOverPar", std::nextafter(6.5942, kInf), 6.5942, Medal::Silver},
                    MedalCase{"AtAQuarterOver", 1.25 * 6.5942, 6.5942, Medal::Silver},
                    MedalCase{"JustOverAQuarterOver", std::nextafter(1.25 * 6.5942, kInf), 6.5942,
                              Medal::Bronze},
                    MedalCase{"TwiceThePar", 12.0, 6.0, Medal::Bronze}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
