#pragma once

#include <cstdint>

#include "edit/editor_host.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// Left button down at the field pixel (px, py): runs the flow of the current edit mode (hit
// test, prefilled dialog through the host, undo snapshot and scene change on OK, for regions the
// colour, re-ordering and overlap pixels rebuild; for the start point the live position onto it),
// then clears the field and redraws it whatever the outcome. Ignored entirely, with nothing drawn,
// while editing is locked or a run is active. Returns true when the scene changed (the document is
// then modified); a cancelled dialog or a click that opened none returns false.
bool OnLButtonDown(World& world, EditorHost& host, Surface& surface, std::int32_t px,
                   std::int32_t py);

// Right button down: deletes the point charge (mode 1) or region (mode 4) under the pointer
// (strict hit, highest slot wins), then clears and redraws. Modes 2 and 3 delete nothing.
// Ignored like the left button. Returns true when something was deleted.
bool OnRButtonDown(World& world, Surface& surface, std::int32_t px, std::int32_t py);

}  // namespace zeph
