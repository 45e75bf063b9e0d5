#include "edit/scene_slots.h"

#include <array>

namespace zeph {

int FirstFreeCharge(const Scene& scene) {
    for (int i = 0; i < MAX_CHARGES; ++i) {
        if (IsFree(scene.charges[i])) return i;
    }
    return -1;
}

int FirstFreeRegion(const Scene& scene) {
    for (int i = 0; i < MAX_REGIONS; ++i) {
        if (IsFree(scene.regions[i])) return i;
    }
    return -1;
}

void SortRegionsByRadius(Scene& scene, UndoRecord& undo) {
    const std::array<MagneticRegion, MAX_REGIONS> before = scene.regions;
    std::array<int, MAX_REGIONS> perm{};
    for (int k = 0; k < MAX_REGIONS; ++k) perm[k] = k;
    for (int i = 0; i < MAX_REGIONS - 1; ++i) {
        for (int j = i + 1; j < MAX_REGIONS; ++j) {
            if (before[perm[i]].radius < before[perm[j]].radius) std::swap(perm[i], perm[j]);
        }
    }
    for (int k = 0; k < MAX_REGIONS; ++k) scene.regions[k] = before[perm[k]];
    if (undo.kind == UNDO_REGION) {
        for (int k = 0; k < MAX_REGIONS; ++k) {
            if (perm[k] == undo.index) {
                undo.index = k;
                break;
            }
        }
    }
}

}  // namespace zeph
