#include "solve/archive.h"

#include <algorithm>

namespace zeph {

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

}  // namespace zeph
