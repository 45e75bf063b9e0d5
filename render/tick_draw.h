#pragma once

#include "model/run_state.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// The status line, then the coloured tail: the once-a-second refresh of a run, and the last
// picture of a run before it ends.
void DrawStatusAndTail(const World& world, Surface& surface);

// The drawing of one timer tick, after the tick (AdvanceTick) has run: the particle's pixel, then
// when the refresh is due the scene and the path (when the scene redraw is due too) and the status
// line and tail. The tick has already pushed its trail point; the pixel depends on the live
// position alone, the path and the tail include that point.
void DrawTick(const World& world, const TickOutcome& outcome, Surface& surface);

}  // namespace zeph
