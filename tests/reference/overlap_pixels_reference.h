#pragma once

#include "model/overlap_pixels.h"
#include "model/scene.h"

namespace zeph {

// The rebuild of the overlap pixels done literally: a full accumulation raster, every slot tested
// pixel by pixel over its clamped box, then a count pass and a listing pass. The yardstick for
// OverlapPixels::Rebuild, which must give the same list.
void RebuildOverlapPixelsReference(OverlapPixels& overlap, const Scene& scene);

}  // namespace zeph
