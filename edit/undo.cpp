#include "edit/undo.h"

#include <utility>

#include "render/scene_renderer.h"

namespace zeph {

namespace {

template <class Record>
void ExchangeLaunchSettings(Record& a, Record& b) {
    std::swap(a.start_x, b.start_x);
    std::swap(a.start_y, b.start_y);
    std::swap(a.start_vx, b.start_vx);
    std::swap(a.start_vy, b.start_vy);
    std::swap(a.thrust_ax, b.thrust_ax);
    std::swap(a.thrust_ay, b.thrust_ay);
    std::swap(a.charge, b.charge);
    std::swap(a.drag, b.drag);
}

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
    const Particle& p = scene.particle;
    Particle& saved = undo.particle;
    saved.start_x = p.start_x;
    saved.start_y = p.start_y;
    saved.start_vx = p.start_vx;
    saved.start_vy = p.start_vy;
    saved.thrust_ax = p.thrust_ax;
    saved.thrust_ay = p.thrust_ay;
    saved.charge = p.charge;
    saved.drag = p.drag;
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
            ExchangeLaunchSettings(undo.particle, scene.particle);
            // During a run the live position is the run's.
            if (!world.flags.running) MoveToStart(scene.particle);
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
                if (CountUsedRegions(scene) >= 1) world.overlay.Rebuild(scene);
            }
            break;
        default:
            break;
    }
    ClearAndRedraw(world, surface);
    return exchanged;
}

}  // namespace zeph
