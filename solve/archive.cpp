#include "solve/archive.h"

#include <algorithm>
#include <cmath>

namespace zeph {

namespace {

// The square of `cells` holding `v` pixels, clamped: a start off the field is archived too.
int Square(double v, int cells) {
    if (!(v > 0)) return 0;  // also NaN
    return static_cast<int>(std::min(v / Archive::CELL_PX, cells - 1.0));
}

}  // namespace

std::vector<PlanStep> StepsThrough(std::span<const ArchiveNode> archive, std::int32_t from,
                                   std::span<const ArchiveNode> pending, Arrows keys) {
    std::vector<PlanStep> steps;
    for (std::int32_t n = from; archive[n].parent >= 0; n = archive[n].parent) {
        steps.push_back({archive[archive[n].parent].tick + 1, archive[n].keys});
    }
    std::reverse(steps.begin(), steps.end());
    long long before = archive[from].tick;
    for (const ArchiveNode& n : pending) {
        steps.push_back({before + 1, n.keys});
        before = n.tick;
    }
    steps.push_back({before + 1, keys});
    return steps;
}

Archive::Archive(const ArchiveNode& start, std::size_t max_nodes)
    : max_nodes_(max_nodes), cell_of_key_(CELL_KEYS, -1) {
    nodes_.push_back(start);
    nodes_[0].parent = -1;
    AddCell(CellKey(nodes_[0]), 0);
}

int Archive::CellKey(const ArchiveNode& state) {
    const int cx = Square(state.x, GRID_X);
    const int cy = Square(state.y, GRID_Y);
    const double speed = std::sqrt(state.vx * state.vx + state.vy * state.vy);
    int bucket = 0;
    if (speed >= SLOW_SPEED) {
        int band = 0;
        for (double top = SLOW_SPEED * BAND_FACTOR; band < SPEED_BANDS - 1 && speed >= top;
             top *= BAND_FACTOR) {
            ++band;
        }
        const double turn = (std::atan2(state.vy, state.vx) + M_PI) / (2 * M_PI);
        const int direction = std::clamp(static_cast<int>(turn * 8), 0, 7);
        bucket = 1 + band * 8 + direction;
    }
    return (cy * GRID_X + cx) * VELOCITY_BUCKETS + bucket;
}

std::int32_t Archive::PickCell(Random& random, const GoalDistanceMap& map) {
    std::size_t best = 0;
    double best_score = 0;
    for (int i = 0; i < TOURNAMENT; ++i) {
        const std::size_t c = random.Below(static_cast<std::uint32_t>(cells_.size()));
        const ArchiveNode& n = nodes_[cells_[c].node];
        const double score = map.At(n.x, n.y) + PICK_PENALTY_PX * cells_[c].picked;
        if (i == 0 || score < best_score) {
            best = c;
            best_score = score;
        }
    }
    ++cells_[best].picked;
    return cells_[best].node;
}

std::int32_t Archive::Visit(std::int32_t from, const ArchiveNode& state) {
    return Visit(from, state, pending_);
}

std::int32_t Archive::Visit(std::int32_t from, const ArchiveNode& state,
                            std::vector<ArchiveNode>& pending) {
    pending.push_back(state);
    if (nodes_.size() + pending.size() > max_nodes_) return from;
    const int key = CellKey(state);
    const std::int32_t c = cell_of_key_[key];
    if (c < 0) {
        from = Commit(from, pending);
        AddCell(key, from);
    } else if (state.elapsed < nodes_[cells_[c].node].elapsed) {
        from = Commit(from, pending);
        cells_[c].node = from;
    }
    return from;
}

std::int32_t Archive::CellState(int key) const {
    const std::int32_t c = cell_of_key_[key];
    return c < 0 ? -1 : cells_[c].node;
}

void Archive::AddCell(int key, std::int32_t node) {
    cell_of_key_[key] = static_cast<std::int32_t>(cells_.size());
    cells_.push_back({node, 0});
}

// Archives the pending states after `from`; returns the last one's index.
std::int32_t Archive::Commit(std::int32_t from, std::vector<ArchiveNode>& pending) {
    for (ArchiveNode& n : pending) {
        n.parent = from;
        from = static_cast<std::int32_t>(nodes_.size());
        nodes_.push_back(n);
    }
    pending.clear();
    return from;
}

}  // namespace zeph
