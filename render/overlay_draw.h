#pragma once

#include "model/field_overlay.h"
#include "render/surface.h"

namespace zeph {

// Sets every listed pixel to its colour, in list order.
void DrawOverlay(const FieldOverlay& overlay, Surface& surface);

}  // namespace zeph
