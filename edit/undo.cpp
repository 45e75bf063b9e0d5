#include "edit/undo.h"

#include <utility>

#include "render/scene_renderer.h"

namespace zeph {

namespace {

bool ValidIndex(int index, int capacity) { return index >= 0 && index < capacity; }

}  // namespace

void SaveCharge(UndoRecord& undo, const Scene& scene, int index) {
    undo.kind = UNDO_CHARGE;
    undo.index = index;
    undo.point_charge = scene.charges[index];
}

void SaveRegion(UndoRecord& undo, const Scene& scene, int index) {
    undo.kind = UNDO_REGION;
    undo.index = index;
    undo.region = scene.regions[index];
}

void SaveStart(UndoRecord& undo, const Scene& scene) {
    undo.kind = UNDO_START;
    undo.launch = scene.particle.launch;
}

void SaveGoal(UndoRecord& undo, const Scene& scene) {
    undo.kind = UNDO_GOAL;
    undo.goal.x = scene.goal.x;
    undo.goal.y = scene.goal.y;
    undo.goal.radius = scene.goal.radius;
}

bool OnEditUndo(World& world, Surface& surface) {
    UndoRecord& undo = world.undo;
    Scene& scene = world.scene;
    bool exchanged = false;
    switch (undo.kind) {
        case UNDO_CHARGE:
            if (ValidIndex(undo.index, MAX_CHARGES)) {
                std::swap(undo.point_charge, scene.charges[undo.index]);
                exchanged = true;
            }
            break;
        case UNDO_START:
            std::swap(undo.launch, scene.particle.launch);
            // During a run the live position is the run's.
            if (!world.run.flags.running) MoveToStart(scene.particle);
            exchanged = true;
            break;
        case UNDO_GOAL:
            std::swap(undo.goal.x, scene.goal.x);
            std::swap(undo.goal.y, scene.goal.y);
            std::swap(undo.goal.radius, scene.goal.radius);
            exchanged = true;
            break;
        case UNDO_REGION:
            if (ValidIndex(undo.index, MAX_REGIONS)) {
                std::swap(undo.region, scene.regions[undo.index]);
                exchanged = true;
                if (CountUsedRegions(scene) >= 1) world.overlap_pixels.Rebuild(scene);
            }
            break;
        default:
            break;
    }
    ClearAndRedraw(world, surface);
    return exchanged;
}

}  // namespace zeph
