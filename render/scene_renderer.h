#pragma once

#include <cstdint>

#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// Pixels: the radius of the start point's marker, which is also how close to the start point a
// click in start mode must be to edit it rather than move it.
inline constexpr std::int32_t START_MARKER_RADIUS = 10;

struct CircleBox {
    std::int32_t left, top, right, bottom;
    bool operator==(const CircleBox&) const = default;
};

// Each edge computed in double arithmetic and truncated toward zero separately
// (x 10.7, r 3.5 give left 7, right 14).
CircleBox BoxOfCircle(double x, double y, double r);

// Fills the box with white (white outline, white interior).
void ClearRect(Surface& surface, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom);

// Clears the whole 1000 x 750 field.
void ClearField(Surface& surface);

// Regions, the overlap pixels, point charges, the goal.
void DrawScene(const World& world, Surface& surface);

// Outside a run: the start marker and the black pixel on the truncated start point (where the
// live position is kept between runs). During a run: the black pixel at the truncated live
// position.
void DrawParticle(const World& world, Surface& surface);

// The full redraw (the view's draw): scene, particle, then path and ring while running is 1 or
// the edit-mode marker otherwise. Does not clear first. There is no embedded item to draw.
void OnDraw(const World& world, Surface& surface);

// Clears the whole field, then the full redraw: the picture after a change of the scene.
void ClearAndRedraw(const World& world, Surface& surface);

}  // namespace zeph
