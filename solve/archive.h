#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "solve/distance_map.h"
#include "solve/plan.h"
#include "solve/random.h"

namespace zeph {

// A state a run of the search reached, and how: `keys` held from its parent's tick on. The
// particle's live position and velocity, the held keys and the clock are all that a tick of the
// physics depends on, so the state can be taken up again exactly.
struct ArchiveNode {
    double x, y, vx, vy, elapsed;
    long long tick;       // ticks run to get here
    std::int32_t parent;  // index in the archive, -1 for the start
    Arrows keys;
};

// The steps of the plan that reaches archived state `from` (parents at lower indices than their
// children), goes on through `pending` (not archived: each follows the one before, the first
// follows `from`), then holds `keys` from the tick after the last of them on.
std::vector<PlanStep> StepsThrough(std::span<const ArchiveNode> archive, std::int32_t from,
                                   std::span<const ArchiveNode> pending, Arrows keys);

// The states one job of the search reached, one per cell, in the manner of the cell archive of
// Go-Explore (A. Ecoffet, J. Huizinga, J. Lehman, K. O. Stanley, J. Clune, "Go-Explore: a New
// Approach for Hard-Exploration Problems", 2019, and "First return, then explore", Nature 590,
// 2021): reached states are grouped into cells of a coarsened state, each cell keeps one state,
// a cell to go on from is picked with a preference for promising and seldom-picked ones, and the
// search returns to its state and explores from there. Ours differs in three ways: a state is
// the handful of numbers a tick depends on, so the return restores it exactly; a cell keeps the
// state that got there earliest (the least simulated time) rather than the best score; and the
// pick is a tournament of TOURNAMENT cells drawn alike, won by the least distance to the goal
// plus PICK_PENALTY_PX for each earlier pick.
class Archive {
  public:
    // The cells: squares of CELL_PX pixels, each split by velocity into a slow bucket (below
    // SLOW_SPEED px/s, any direction) and, for each of SPEED_BANDS bands of speed, each
    // BAND_FACTOR times faster than the one before (the last open), eight directions.
    static constexpr double CELL_PX = 20;
    static constexpr int GRID_X = 50;  // FIELD_WIDTH / CELL_PX
    static constexpr int GRID_Y = 38;  // FIELD_HEIGHT / CELL_PX, rounded up
    static constexpr double SLOW_SPEED = 8;
    static constexpr double BAND_FACTOR = 3;
    static constexpr int SPEED_BANDS = 3;
    static constexpr int VELOCITY_BUCKETS = 1 + 8 * SPEED_BANDS;
    static constexpr int CELL_KEYS = GRID_X * GRID_Y * VELOCITY_BUCKETS;
    static constexpr int TOURNAMENT = 4;
    static constexpr double PICK_PENALTY_PX = 10;
    // The archive stops growing at this many states (64 bytes each).
    static constexpr std::size_t MAX_NODES = std::size_t{1} << 20;

    // An archive of `start` alone, in a cell of its own, growing to at most `max_nodes` states.
    explicit Archive(const ArchiveNode& start, std::size_t max_nodes = MAX_NODES);

    // The cell of a state, in [0, CELL_KEYS): (row * GRID_X + column) * VELOCITY_BUCKETS + bucket.
    // Column and row are the square holding the position, clamped into the grid (a position
    // off the field, or NaN, counts as the nearest square; NaN as square 0). Bucket 0 is the slow
    // one (also a NaN velocity); else 1 + 8 * band + direction, where direction d holds the
    // velocities whose angle atan2(vy, vx) lies in [-pi + d pi/4, -pi + (d + 1) pi/4), pi itself
    // in 7.
    static int CellKey(const ArchiveNode& state);

    // Draws the cell to go on from and counts the pick; returns the index of the cell's state.
    std::int32_t PickCell(Random& random, const GoalDistanceMap& map);

    // `state` (its parent ignored), reached after archived state `from` and after the pending
    // states, joins the pending states; they are all archived, each the parent of the next, when
    // it is the first in its cell or reached the cell in less simulated time than the cell's
    // state, which it then replaces, unless the archive would outgrow its cap. Returns the state
    // the pending ones now follow.
    std::int32_t Visit(std::int32_t from, const ArchiveNode& state);
    // Visit with pending states of the caller's own, for stretches that run side by side, each
    // with its own pending states.
    std::int32_t Visit(std::int32_t from, const ArchiveNode& state,
                       std::vector<ArchiveNode>& pending);

    // Forgets the pending states: a new stretch begins from an archived state.
    void DropPending() { pending_.clear(); }

    const ArchiveNode& node(std::int32_t index) const { return nodes_[index]; }
    std::span<const ArchiveNode> nodes() const { return nodes_; }
    std::span<const ArchiveNode> pending() const { return pending_; }
    std::size_t cell_count() const { return cells_.size(); }
    // The index of the state of the cell `key`, -1 while that cell is empty.
    std::int32_t CellState(int key) const;

  private:
    struct Cell {
        std::int32_t node;
        std::int32_t picked;
    };

    void AddCell(int key, std::int32_t node);
    std::int32_t Commit(std::int32_t from, std::vector<ArchiveNode>& pending);

    std::size_t max_nodes_;
    std::vector<ArchiveNode> nodes_;
    std::vector<ArchiveNode> pending_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> cell_of_key_;
};

}  // namespace zeph
