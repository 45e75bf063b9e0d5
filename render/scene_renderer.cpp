#include "render/scene_renderer.h"

#include "model/convert.h"
#include "render/hud.h"
#include "render/overlap_pixels_draw.h"
#include "render/trails_draw.h"

namespace zeph {

namespace {

constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);

void FilledCircle(Surface& surface, double x, double y, double r, Color outline, Color fill) {
    const CircleBox box = BoxOfCircle(x, y, r);
    surface.FilledEllipse(box.left, box.top, box.right, box.bottom, outline, fill);
}

}  // namespace

CircleBox BoxOfCircle(double x, double y, double r) {
    return CircleBox{TruncToInt32(x - r), TruncToInt32(y - r), TruncToInt32(x + r),
                     TruncToInt32(y + r)};
}

void ClearRect(Surface& surface, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
    surface.FilledRectangle(left, top, right, bottom, WHITE, WHITE);
}

void ClearField(Surface& surface) { ClearRect(surface, 0, 0, FIELD_WIDTH, FIELD_HEIGHT); }

void DrawScene(const World& world, Surface& surface) {
    const Scene& scene = world.scene;
    for (const MagneticRegion& region : scene.regions) {
        if (IsFree(region)) continue;
        FilledCircle(surface, region.x, region.y, region.radius, region.color, region.color);
    }
    DrawOverlapPixels(world.overlap_pixels, surface);
    for (const PointCharge& charge : scene.charges) {
        if (IsFree(charge)) continue;
        FilledCircle(surface, charge.x, charge.y, charge.radius, BLACK,
                     charge.charge > 0 ? kBlue : kRed);
    }
    FilledCircle(surface, scene.goal.x, scene.goal.y, scene.goal.radius, BLACK, kGreen);
}

void DrawParticle(const World& world, Surface& surface) {
    const Particle& p = world.scene.particle;
    if (!world.run.flags.running) {
        const std::int32_t sx = TruncToInt32(p.launch.start_x);
        const std::int32_t sy = TruncToInt32(p.launch.start_y);
        // The marker's box is built from the truncated centre, unlike every other circle.
        // 32-bit wrap-around, as for any other pixel coordinate.
        const auto add = [](std::int32_t v, std::int32_t d) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) +
                                             static_cast<std::uint32_t>(d));
        };
        constexpr std::int32_t r = START_MARKER_RADIUS;
        surface.FilledEllipse(add(sx, -r), add(sy, -r), add(sx, r), add(sy, r), BLACK, WHITE);
        surface.SetPixel(sx, sy, BLACK);
        return;
    }
    surface.SetPixel(TruncToInt32(p.x), TruncToInt32(p.y), BLACK);
}

void OnDraw(const World& world, Surface& surface) {
    DrawScene(world, surface);
    DrawParticle(world, surface);
    if (world.run.flags.running) {
        DrawPath(world.trails, surface);
        DrawRing(world.trails, surface);
    } else {
        DrawModeMarker(world, surface);
    }
}

void ClearAndRedraw(const World& world, Surface& surface) {
    ClearField(surface);
    OnDraw(world, surface);
}

}  // namespace zeph
