// The search's archive: the cell of a state, the earliest-arrival rule, the cap, and the plan back
// from an archived state.
#include "solve/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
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

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct KeyCase {
    const char* name;
    double x, y, vx, vy;
    int column, row, bucket;  // bucket: 0 slow, else 1 + 8 * band + direction
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class CellKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(CellKeyTest, IsTheSquareAndTheVelocityBucket) {
    const KeyCase& c = GetParam();
    const ArchiveNode state{c.x, c.y, c.vx, c.vy, 1.0, 20, -1, {}};
    const int key = Archive::CellKey(state);
    EXPECT_EQ(key, (c.row * Archive::GRID_X + c.column) * Archive::VELOCITY_BUCKETS + c.bucket);
    EXPECT_GE(key, 0);
    EXPECT_LT(key, Archive::CELL_KEYS);
}

constexpr int Band(int band, int direction) { return 1 + 8 * band + direction; }

// Directions: 0 from left to up-left (y grows downward), on clockwise to 7 from down-left to left.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellKeyTest,
    testing::Values(
        // The squares of 20 px, clamped into the 50 x 38 grid.
        KeyCase{"Origin", 0, 0, 0, 0, 0, 0, 0},
        KeyCase{"JustBelowASquaresEdge", 19.999, 39.999, 0, 0, 0, 1, 0},
        KeyCase{"OnASquaresEdge", 20, 40, 0, 0, 1, 2, 0},
        KeyCase{"LastSquares", 999.99, 749.99, 0, 0, 49, 37, 0},
        KeyCase{"RightAndBottomEdges", 1000, 750, 0, 0, 49, 37, 0},
        KeyCase{"BelowTheGridClampedUp", 500, 760, 0, 0, 25, 37, 0},
        KeyCase{"LeftOfAndAboveTheField", -5, -0.1, 0, 0, 0, 0, 0},
        KeyCase{"FarOffTheField", 1e9, 1e9, 0, 0, 49, 37, 0},
        KeyCase{"InfinitePosition", INF, -INF, 0, 0, 49, 0, 0},
        KeyCase{"NaNx", NaN, 300, 0, 0, 0, 15, 0}, KeyCase{"NaNy", 300, NaN, 0, 0, 15, 0, 0},
        // Below 8 px/s the direction does not count.
        KeyCase{"SlowJustBelowTheBand", 100, 100, 7.999, 0, 5, 5, 0},
        KeyCase{"SlowDiagonal", 100, 100, 5, -6, 5, 5, 0},
        KeyCase{"NaNVelocityIsSlow", 100, 100, NaN, 3, 5, 5, 0},
        // Bands from 8, 24 and 72 px/s, the last open.
        KeyCase{"FirstBandAtItsFloor", 100, 100, 8, 0, 5, 5, Band(0, 4)},
        KeyCase{"FirstBandAtItsFloorDiagonally", 100, 100, -4.8, 6.4, 5, 5, Band(0, 6)},
        KeyCase{"FirstBandJustBelowItsTop", 100, 100, 23.999, 0, 5, 5, Band(0, 4)},
        KeyCase{"SecondBandAtItsFloor", 100, 100, 24, 0, 5, 5, Band(1, 4)},
        KeyCase{"SecondBandJustBelowItsTop", 100, 100, 71.999, 0, 5, 5, Band(1, 4)},
        KeyCase{"LastBandAtItsFloor", 100, 100, 72, 0, 5, 5, Band(2, 4)},
        KeyCase{"LastBandIsOpen", 100, 100, 1e6, 0, 5, 5, Band(2, 4)},
        KeyCase{"InfiniteSpeed", 100, 100, 0, -INF, 5, 5, Band(2, 2)},
        // The eight directions, each in the middle of its eighth of the turn.
        KeyCase{"LeftAndALittleUp", 100, 100, -9.24, -3.83, 5, 5, Band(0, 0)},
        KeyCase{"UpAndALittleLeft", 100, 100, -3.83, -9.24, 5, 5, Band(0, 1)},
        KeyCase{"UpAndALittleRight", 100, 100, 3.83, -9.24, 5, 5, Band(0, 2)},
        KeyCase{"RightAndALittleUp", 100, 100, 9.24, -3.83, 5, 5, Band(0, 3)},
        KeyCase{"RightAndALittleDown", 100, 100, 9.24, 3.83, 5, 5, Band(0, 4)},
        KeyCase{"DownAndALittleRight", 100, 100, 3.83, 9.24, 5, 5, Band(0, 5)},
        KeyCase{"DownAndALittleLeft", 100, 100, -3.83, 9.24, 5, 5, Band(0, 6)},
        KeyCase{"LeftAndALittleDown", 100, 100, -9.24, 3.83, 5, 5, Band(0, 7)},
        // On the axes an eighth begins; straight left is the last one or, with vy -0, the first.
        KeyCase{"StraightRight", 100, 100, 10, 0, 5, 5, Band(0, 4)},
        KeyCase{"StraightDown", 100, 100, 0, 10, 5, 5, Band(0, 6)},
        KeyCase{"StraightUp", 100, 100, 0, -10, 5, 5, Band(0, 2)},
        KeyCase{"StraightLeft", 100, 100, -10, 0, 5, 5, Band(0, 7)},
        KeyCase{"StraightLeftNegativeZero", 100, 100, -10, -0.0, 5, 5, Band(0, 0)}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A state at (x, 100) at rest, reached at `elapsed` seconds.
ArchiveNode Reached(double x, double elapsed, long long tick, Arrows keys = {}) {
    return {x, 100, 0, 0, elapsed, tick, -1, keys};
}

const ArchiveNode START = Reached(10, 0, 0);

TEST(ArchiveVisit, AStateInANewCellIsArchivedAfterThePendingOnesWithItsParents) {
    Archive archive(START);
    ASSERT_EQ(archive.cell_count(), 1u);
    // Two later states in the start's cell stay pending.
    EXPECT_EQ(archive.Visit(0, Reached(12, 0.5, 10, Arrow::Left)), 0);
    EXPECT_EQ(archive.Visit(0, Reached(14, 1.0, 20, Arrow::Up)), 0);
    EXPECT_EQ(archive.nodes().size(), 1u);
    EXPECT_EQ(archive.pending().size(), 2u);
    // A third, in a new cell, archives all three, each the parent of the next.
    EXPECT_EQ(archive.Visit(0, Reached(45, 1.5, 30, Arrow::Right)), 3);
    EXPECT_TRUE(archive.pending().empty());
    ASSERT_EQ(archive.nodes().size(), 4u);
    EXPECT_EQ(archive.node(1).parent, 0);
    EXPECT_EQ(archive.node(1).tick, 10);
    EXPECT_EQ(archive.node(1).keys, Arrow::Left);
    EXPECT_EQ(archive.node(2).parent, 1);
    EXPECT_EQ(archive.node(2).tick, 20);
    EXPECT_EQ(archive.node(3).parent, 2);
    EXPECT_EQ(archive.node(3).tick, 30);
    EXPECT_EQ(archive.cell_count(), 2u);
    EXPECT_EQ(archive.CellState(Archive::CellKey(Reached(45, 0, 0))), 3);
    EXPECT_EQ(archive.CellState(Archive::CellKey(START)), 0);
    EXPECT_EQ(archive.CellState(Archive::CellKey(Reached(500, 0, 0))), -1);
}

TEST(ArchiveVisit, ACellKeepsTheStateThatGotThereEarliest) {
    Archive archive(START);
    ASSERT_EQ(archive.Visit(0, Reached(45, 2.0, 40)), 1);  // the first in its cell
    const int cell = Archive::CellKey(Reached(45, 0, 0));

    // As late or later: pending, the cell's state stays.
    for (const double elapsed : {2.0, 3.0}) {
        archive.DropPending();
        EXPECT_EQ(archive.Visit(0, Reached(46, elapsed, 60)), 0) << elapsed;
        EXPECT_EQ(archive.pending().size(), 1u);
        EXPECT_EQ(archive.CellState(cell), 1);
    }
    EXPECT_EQ(archive.nodes().size(), 2u);

    // Sooner, after a pending state in another cell that is no first either: both archived on
    // the start, and the sooner one is the cell's.
    archive.DropPending();
    EXPECT_EQ(archive.Visit(0, Reached(15, 0.5, 10, Arrow::Down)), 0);
    EXPECT_EQ(archive.Visit(0, Reached(47, 1.0, 20, Arrow::Right)), 3);
    EXPECT_TRUE(archive.pending().empty());
    ASSERT_EQ(archive.nodes().size(), 4u);
    EXPECT_EQ(archive.node(2).parent, 0);
    EXPECT_EQ(archive.node(2).keys, Arrow::Down);
    EXPECT_EQ(archive.node(3).parent, 2);
    EXPECT_EQ(archive.node(3).elapsed, 1.0);
    EXPECT_EQ(archive.CellState(cell), 3);
    EXPECT_EQ(archive.cell_count(), 2u);
    // The state it replaced stays archived as a parent of what was archived after it.
    EXPECT_EQ(archive.node(1).tick, 40);
}

TEST(ArchiveVisit, StopsGrowingAtItsCap) {
    Archive archive(START, 3);
    EXPECT_EQ(archive.Visit(0, Reached(45, 1, 10)), 1);
    EXPECT_EQ(archive.Visit(1, Reached(85, 2, 20)), 2);
    // Full: a state in a new cell, or a sooner one in a known cell, stays pending.
    EXPECT_EQ(archive.Visit(2, Reached(125, 3, 30)), 2);
    EXPECT_EQ(archive.Visit(2, Reached(50, 0.5, 40)), 2);
    EXPECT_EQ(archive.nodes().size(), 3u);
    EXPECT_EQ(archive.pending().size(), 2u);
    EXPECT_EQ(archive.cell_count(), 3u);
    EXPECT_EQ(archive.CellState(Archive::CellKey(Reached(125, 0, 0))), -1);
    EXPECT_EQ(archive.CellState(Archive::CellKey(Reached(45, 0, 0))), 1);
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
