#pragma once

#include "model/field_overlay.h"
#include "model/scene.h"

namespace zeph {

// The overlay rebuild done literally: a full accumulation raster, every slot tested pixel by
// pixel over its clamped box, then a count pass and a listing pass. The yardstick for
// FieldOverlay::Rebuild, which must give the same list.
void RebuildOverlayReference(FieldOverlay& overlay, const Scene& scene);

}  // namespace zeph
