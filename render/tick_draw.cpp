#include "render/tick_draw.h"

#include "render/hud.h"
#include "render/scene_renderer.h"
#include "render/trails_draw.h"

namespace zeph {

void DrawStatusAndTail(const World& world, Surface& surface) {
    DrawStatus(world, surface);
    DrawRing(world.trails, surface);
}

void DrawTick(const World& world, const TickOutcome& outcome, Surface& surface) {
    DrawParticle(world, surface);
    if (!outcome.refresh_due) return;
    if (outcome.scene_redraw_due) {
        DrawScene(world, surface);
        DrawPath(world.trails, surface);
    }
    DrawStatusAndTail(world, surface);
}

}  // namespace zeph
