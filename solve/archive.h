#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/plan.h"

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

}  // namespace zeph
