// The plan back from an archived state of the search.
#include "solve/archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeph {
namespace {

ArchiveNode At(long long tick, std::int32_t parent, Arrows keys) {
    return {0, 0, 0, 0, tick * 0.05, tick, parent, keys};
}

std::vector<std::pair<long long, Arrows>> Pairs(const std::vector<PlanStep>& steps) {
    std::vector<std::pair<long long, Arrows>> pairs;
    for (const PlanStep& s : steps) pairs.push_back({s.tick, s.keys});
    return pairs;
}

TEST(StepsThrough, FollowsTheParentsThenThePendingStatesThenTheLastKeys) {
    // Two branches from the start; the plan follows the second to index 4.
    const std::vector<ArchiveNode> archive = {
        At(0, -1, {}),
        At(12, 0, Arrow::Left),
        At(10, 0, Arrow::Right),
        At(20, 1, Arrow::Up),
        At(30, 2, Arrow::Right | Arrow::Up),
    };
    const std::vector<ArchiveNode> pending = {At(40, -1, Arrow::Up), At(50, -1, {})};
    const std::vector<PlanStep> steps = StepsThrough(archive, 4, pending, Arrow::Down);
    EXPECT_EQ(Pairs(steps), (std::vector<std::pair<long long, Arrows>>{
                                {1, Arrow::Right},
                                {11, Arrow::Right | Arrow::Up},
                                {31, Arrow::Up},
                                {41, Arrows{}},
                                {51, Arrow::Down},
                            }));
}

TEST(StepsThrough, FromTheStartIsTheLastKeysAlone) {
    const std::vector<ArchiveNode> archive = {At(0, -1, {})};
    EXPECT_EQ(Pairs(StepsThrough(archive, 0, {}, Arrow::Left)),
              (std::vector<std::pair<long long, Arrows>>{{1, Arrow::Left}}));
    const std::vector<ArchiveNode> pending = {At(7, -1, Arrow::Up)};
    EXPECT_EQ(Pairs(StepsThrough(archive, 0, pending, Arrow::Up)),
              (std::vector<std::pair<long long, Arrows>>{{1, Arrow::Up}, {8, Arrow::Up}}));
}

}  // namespace
}  // namespace zeph
