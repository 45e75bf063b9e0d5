// The plan back from an archived state of the search.
#include "solve/archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeph {
namespace {

ArchiveNode At(long long tick, std::int32_t parent, HeldKeys keys) {
    return {0, 0, 0, 0, tick * 0.05, tick, parent, keys};
}

std::vector<std::pair<long long, int>> Pairs(const std::vector<PlanStep>& steps) {
    std::vector<std::pair<long long, int>> pairs;
    for (const PlanStep& s : steps) pairs.push_back({s.tick, s.keys});
    return pairs;
}

TEST(StepsThrough, FollowsTheParentsThenThePendingStatesThenTheLastKeys) {
    // Two branches from the start; the plan follows the second to index 4.
    const std::vector<ArchiveNode> archive = {
        At(0, -1, 0),
        At(12, 0, HOLD_LEFT),
        At(10, 0, HOLD_RIGHT),
        At(20, 1, HOLD_UP),
        At(30, 2, HOLD_RIGHT | HOLD_UP),
    };
    const std::vector<ArchiveNode> pending = {At(40, -1, HOLD_UP), At(50, -1, 0)};
    const std::vector<PlanStep> steps = StepsThrough(archive, 4, pending, HOLD_DOWN);
    EXPECT_EQ(Pairs(steps), (std::vector<std::pair<long long, int>>{
                                {1, HOLD_RIGHT},
                                {11, HOLD_RIGHT | HOLD_UP},
                                {31, HOLD_UP},
                                {41, 0},
                                {51, HOLD_DOWN},
                            }));
}

TEST(StepsThrough, FromTheStartIsTheLastKeysAlone) {
    const std::vector<ArchiveNode> archive = {At(0, -1, 0)};
    EXPECT_EQ(Pairs(StepsThrough(archive, 0, {}, HOLD_LEFT)),
              (std::vector<std::pair<long long, int>>{{1, HOLD_LEFT}}));
    const std::vector<ArchiveNode> pending = {At(7, -1, HOLD_UP)};
    EXPECT_EQ(Pairs(StepsThrough(archive, 0, pending, HOLD_UP)),
              (std::vector<std::pair<long long, int>>{{1, HOLD_UP}, {8, HOLD_UP}}));
}

}  // namespace
}  // namespace zeph
