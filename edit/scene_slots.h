#pragma once

#include "model/scene.h"
#include "model/undo_record.h"

namespace zeph {

// Radius in pixels of a point charge: sqrt(|trunc(charge) + 120| div 150), so 0 for every
// charge whose whole part lies between -269 and 29.
double ChargeRadius(double charge);

// Lowest free slot, or -1 when all are used.
int FirstFreeCharge(const Scene& scene);
int FirstFreeRegion(const Scene& scene);

// Re-orders the region table by descending radius with an exchange sort over a permutation of
// the slots (not stable: equal radii can swap through a third). A saved region undo record
// follows its region to the new slot.
void SortRegionsByRadius(Scene& scene, UndoRecord& undo);

}  // namespace zeph
