#include "model/world.h"

namespace zeph {

std::unique_ptr<World> MakeWorld() { return std::make_unique<World>(); }

void NewDocumentReset(World& world) {
    Scene& scene = world.scene;
    scene.particle.Reset();
    scene.goal.radius = 0;
    for (PointCharge& c : scene.charges) {
        c.charge = 0;
        c.radius = 0;
    }
    for (MagneticRegion& r : scene.regions) {
        r.strength = 0;
        r.radius = 0;
        r.color = 0;
    }
    world.overlay.Rebuild(scene);
    world.undo.kind = UNDO_NOTHING;
    world.overlay_mode = 0;
    world.overlay.pixel_count = 0;
    world.overlay.pixels.clear();
}

}  // namespace zeph
