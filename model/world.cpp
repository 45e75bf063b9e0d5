#include "model/world.h"

namespace zeph {

std::unique_ptr<World> MakeWorld() { return std::make_unique<World>(); }

void NewDocumentReset(World& world) {
    Scene& scene = world.scene;
    scene.particle.Reset();
    scene.goal.radius = 0;
    for (PointCharge& c : scene.charges) FreeSlot(c);
    for (MagneticRegion& r : scene.regions) FreeSlot(r);
    world.overlap_pixels.Rebuild(scene);
    world.undo.kind = UNDO_NOTHING;
    world.region_click_mode = REGION_CLICK_EDITS;
    world.overlap_pixels.pixel_count = 0;
    world.overlap_pixels.pixels.clear();
}

}  // namespace zeph
