#pragma once

#include "edit/rules/charge_radius.h"
#include "model/scene.h"
#include "model/undo_record.h"

namespace zeph {

// Lowest free slot, or -1 when all are used.
int FirstFreeCharge(const Scene& scene);
int FirstFreeRegion(const Scene& scene);

// Re-orders the region table by descending radius with an exchange sort over a permutation of
// the slots (not stable: equal radii can swap through a third). A saved region undo record
// follows its region to the new slot.
void SortRegionsByRadius(Scene& scene, UndoRecord& undo);

}  // namespace zeph
