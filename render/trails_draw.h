#pragma once

#include "model/trail_buffers.h"
#include "render/surface.h"

namespace zeph {

// The coloured tail: 256 segments from yellow (oldest) to blue (newest); nothing while the
// head is 0 or below.
void DrawRing(const TrailBuffers& trails, Surface& surface);

// The yellow path from the reset point through every pushed point.
void DrawPath(const TrailBuffers& trails, Surface& surface);

}  // namespace zeph
