#pragma once

#include "model/scene.h"
#include "model/undo_record.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// Snapshots taken just before an edit writes the scene; each replaces the previous one.
void SaveCharge(UndoRecord& undo, const Scene& scene, int index);
void SaveRegion(UndoRecord& undo, const Scene& scene, int index);
void SaveStart(UndoRecord& undo, const Scene& scene);  // the eight launch settings only
void SaveGoal(UndoRecord& undo, const Scene& scene);   // x, y and radius

// Undo: exchanges the snapshot with the object it names, so a second undo redoes the edit; the
// record's kind and index stay. A region exchange rebuilds the overlap pixels while any region
// is in use; a launch-settings exchange outside a run puts the live position on the start point it
// brings back. Neither re-orders regions nor recomputes radii or colours. Always clears the field
// and redraws. Returns whether anything was exchanged (the scene changed).
bool OnEditUndo(World& world, Surface& surface);

}  // namespace zeph
