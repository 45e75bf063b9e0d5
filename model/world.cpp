#include "model/world.h"

namespace zeph {

std::unique_ptr<World> MakeWorld() { return std::make_unique<World>(); }

void NewDocumentReset(World& world) {
    Scene& scene = world.scene;
    scene.particle.Reset();
    scene.goal.radius = 0;
    for (PointCharge& c : scene.charges) FreeSlot(c);
    for (MagneticRegion& r : scene.regions) FreeSlot(r);
    world.overlay.Rebuild(scene);
    world.undo.kind = UNDO_NOTHING;
    world.overlay_mode = 0;
    world.overlay.pixel_count = 0;
    world.overlay.pixels.clear();
}

}  // namespace zeph
