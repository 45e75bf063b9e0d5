#pragma once

#include "edit/design/design_object.h"
#include "model/scene.h"

namespace zeph {

// The designer's edits as pure functions on a scene. Positions are field pixels; the field is
// 0..FIELD_WIDTH-1 by 0..FIELD_HEIGHT-1.

// Why an edit did nothing, or that it did something.
enum class EditStatus {
    Done,
    Unchanged,     // nothing to do (empty selection, zero offset, nothing deletable)
    ChargesFull,   // all MAX_CHARGES charge slots are used
    RegionsFull,   // all MAX_REGIONS region slots are used
    InvalidValue,  // a charge of 0 or a region of strength 0 would be a free slot
};

// Offset the selection moves by when it is moved by (dx, dy) whole pixels: the whole selection
// stops together at the field's edge, so the objects keep their layout. An object already
// outside the field (a hand-made file) is never moved further out. Unused refs count for
// nothing.
struct PixelOffset {
    int dx = 0;
    int dy = 0;
    bool operator==(const PixelOffset&) const = default;
};
PixelOffset ClampOffset(const Scene& scene, const Selection& selection, PixelOffset wanted);

// Moves every used object of the selection by ClampOffset(wanted) and returns that offset. The
// start point moves the launch position and puts the particle on it (MoveToStart); its velocity,
// acceleration and thrust stay as they are.
PixelOffset MoveSelection(Scene& scene, const Selection& selection, PixelOffset wanted);

// The multiple of grid nearest to value (halves away from zero); value itself for grid <= 1.
double SnapToGrid(double value, int grid);

// Grid sizes the designer offers, in pixels.
inline constexpr int SNAP_GRIDS[] = {5, 10, 25};

// The result of an edit that makes objects: the new objects' refs (after any re-sort of the
// regions) and the selection given, its region refs following the re-sort.
struct AddResult {
    EditStatus status = EditStatus::Unchanged;
    Selection added;
    Selection followed;
};

// A new charge in the lowest free slot at (x, y) truncated to whole pixels and clamped into the
// field, its radius ChargeRadius(charge). The charge value is taken as given (check it first).
AddResult AddCharge(Scene& scene, const Selection& selection, double x, double y, double charge);

// A new region in the lowest free slot, its colour RegionColor(strength); then the regions are
// re-sorted by radius as the classic editor sorts them.
AddResult AddRegion(Scene& scene, const Selection& selection, double x, double y, double strength,
                    double radius);

// Re-sorts the regions by descending radius exactly as SortRegionsByRadius does and returns the
// selection with its region refs following their regions.
Selection SortRegions(Scene& scene, const Selection& selection);

// Frees the slots of the selected charges and regions (the start point and goal cannot be
// deleted and are skipped). Returns Done when at least one object was deleted.
EditStatus DeleteSelection(Scene& scene, const Selection& selection);

// Pixels the copies of a duplicate are offset by, right and down (clamped as a move).
inline constexpr PixelOffset DUPLICATE_OFFSET{10, 10};

// Copies of the selected charges and regions (not the start point or goal), offset together
// by ClampOffset(offset) of the originals. Refused whole, nothing changed, when the free slots
// do not hold them all (ChargesFull or RegionsFull). `added` holds the copies.
AddResult DuplicateSelection(Scene& scene, const Selection& selection,
                             PixelOffset offset = DUPLICATE_OFFSET);

// Copies of every used charge and region of `source` (its start point and goal are not
// objects to place), offset together by ClampOffset(offset) of their positions in `source`.
// Refused whole, nothing changed, as DuplicateSelection is.
AddResult PasteObjects(Scene& scene, const Selection& selection, const Scene& source,
                       PixelOffset offset = DUPLICATE_OFFSET);

// The used slots, for the counts in view.
struct ObjectCounts {
    int charges = 0;
    int regions = 0;
    bool operator==(const ObjectCounts&) const = default;
};
ObjectCounts CountObjects(const Scene& scene);

}  // namespace zeph
