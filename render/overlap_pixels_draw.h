#pragma once

#include "model/overlap_pixels.h"
#include "render/surface.h"

namespace zeph {

// Sets every listed pixel to its colour, in list order.
void DrawOverlapPixels(const OverlapPixels& overlap, Surface& surface);

}  // namespace zeph
