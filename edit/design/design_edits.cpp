/*
 * Carries out edits on a scene in place: moving, adding, deleting, duplicating and pasting
 * objects. Moves and copies first get one shared offset from ClampOffset, then go through
 * MoveObject object by object. Region slots are kept ordered by radius, so adding or copying a
 * region can renumber the others. SortByRadius therefore returns the permutation it applied, and
 * FollowOrder uses it to translate refs taken before the sort. Refs held across a sort without
 * that step would name other regions.
 */
#include "edit/design/design_edits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "edit/rules/charge_radius.h"
#include "edit/scene_slots.h"
#include "model/convert.h"
#include "model/overlap_pixels.h"
#include "model/undo_record.h"

namespace zeph {

namespace {

// The range [lo, hi] of offsets that keep a coordinate inside [0, last], widened to hold 0 so
// that a coordinate already outside is never pushed further out.
struct OffsetRange {
    double lo;
    double hi;
};

// With last = 99, a value of 95 gives [-95, 4]. A value of 105, already outside, gives [-105, 0],
// so it can come back but not go further out.
OffsetRange RangeFor(double value, int last) {
    return {std::min(0.0, -value), std::max(0.0, static_cast<double>(last) - value)};
}

// Both bounds straddle 0, so rounding them inwards still leaves low <= 0 <= high, the order
// std::clamp requires. For a coordinate of 2.5 the lower bound -2.5 becomes -2, and the object
// stops at 0.5 rather than crossing 0.
int ClampAxis(int wanted, double lo, double hi) {
    // The bounds may be fractional (a hand-made file): the offset stays whole and inside.
    const double low = std::ceil(lo);
    const double high = std::floor(hi);
    const double clamped = std::clamp(static_cast<double>(wanted), low, high);
    return static_cast<int>(clamped);
}

// Indexes the slot arrays without a check, so the caller must pass a ref that names a valid slot.
void MoveObject(Scene& scene, ObjectRef ref, double dx, double dy) {
    switch (ref.kind) {
        case ObjectKind::Charge:
            scene.charges[ref.index].x += dx;
            scene.charges[ref.index].y += dy;
            break;
        case ObjectKind::Region:
            scene.regions[ref.index].x += dx;
            scene.regions[ref.index].y += dy;
            break;
        case ObjectKind::Start:
            scene.particle.launch.start_x += dx;
            scene.particle.launch.start_y += dy;
            // The particle holds its own position, so it has to be put back on the launch point
            // after that has moved.
            MoveToStart(scene.particle);
            break;
        case ObjectKind::Goal:
            scene.goal.x += dx;
            scene.goal.y += dy;
            break;
    }
}

// Truncates before clamping: 12.9 becomes 12, and a value beyond last becomes last.
double FieldCoordinate(double value, int last) {
    return std::clamp(static_cast<double>(TruncToInt32(value)), 0.0, static_cast<double>(last));
}

// SortRegionsByRadius moves whole records; marking each record with its slot in the colour of
// a copy gives the permutation it makes.
std::vector<int> RegionOrder(const Scene& scene) {
    Scene marked = scene;
    for (int k = 0; k < MAX_REGIONS; ++k) marked.regions[k].color = static_cast<Color>(k);
    // The sort requires an undo record; its contents are dropped, because only the order of the
    // marked copy matters.
    UndoRecord unused;
    SortRegionsByRadius(marked, unused);
    std::vector<int> order(MAX_REGIONS);
    // The slot number now in position k tells which old region landed there, so order maps new
    // slot to old slot.
    for (int k = 0; k < MAX_REGIONS; ++k) order[k] = static_cast<int>(marked.regions[k].color);
    return order;
}

// Sorts the regions; returns the old slot of each new slot.
std::vector<int> SortByRadius(Scene& scene) {
    const std::vector<int> order = RegionOrder(scene);
    // Reads from a snapshot, since filling the slots in place would overwrite regions still to be
    // moved. It also keeps the true colours, which the marked copy in RegionOrder has lost.
    const std::array<MagneticRegion, MAX_REGIONS> before = scene.regions;
    for (int k = 0; k < MAX_REGIONS; ++k) scene.regions[k] = before[order[k]];
    return order;
}

// Inverts the lookup: order is indexed by new slot, so a ref's new index is the position where its
// old index is found. With an order starting 2, 0, 1, region ref 2 becomes 0 and region ref 0
// becomes 1. Refs of other kinds pass through unchanged.
Selection FollowOrder(const Selection& selection, const std::vector<int>& order) {
    std::vector<ObjectRef> refs;
    for (ObjectRef ref : selection) {
        if (ref.kind == ObjectKind::Region) {
            const auto at = std::find(order.begin(), order.end(), ref.index);
            // A region ref whose index is no slot at all is dropped.
            if (at == order.end()) continue;
            ref.index = static_cast<int>(at - order.begin());
        }
        refs.push_back(ref);
    }
    // Renumbering can break the sorted order, which the Selection constructor restores.
    return Selection(std::move(refs));
}

// Lists the free slots in ascending order. A kind other than Charge is treated as Region.
std::vector<int> FreeSlots(const Scene& scene, ObjectKind kind) {
    std::vector<int> slots;
    if (kind == ObjectKind::Charge) {
        for (int i = 0; i < MAX_CHARGES; ++i) {
            if (IsFree(scene.charges[i])) slots.push_back(i);
        }
    } else {
        for (int i = 0; i < MAX_REGIONS; ++i) {
            if (IsFree(scene.regions[i])) slots.push_back(i);
        }
    }
    return slots;
}

}  // namespace

// Intersects the ranges of all used objects. Each range contains 0, so the intersection is never
// empty. With a last coordinate of 99 and objects at x = 10 and x = 95, the ranges [-10, 89] and
// [-95, 4] leave [-10, 4], and a wanted dx of 20 becomes 4 for both.
PixelOffset ClampOffset(const Scene& scene, const Selection& selection, PixelOffset wanted) {
    double lo_x = -1e300;
    double hi_x = 1e300;
    double lo_y = -1e300;
    double hi_y = 1e300;
    bool any = false;
    for (const ObjectRef ref : selection) {
        if (!IsUsed(scene, ref)) continue;
        any = true;
        const FieldPoint c = CenterOf(scene, ref);
        const OffsetRange rx = RangeFor(c.x, FIELD_WIDTH - 1);
        const OffsetRange ry = RangeFor(c.y, FIELD_HEIGHT - 1);
        lo_x = std::max(lo_x, rx.lo);
        hi_x = std::min(hi_x, rx.hi);
        lo_y = std::max(lo_y, ry.lo);
        hi_y = std::min(hi_y, ry.hi);
    }
    // With no used object the wide starting bounds would let the wanted offset through unchanged,
    // so report no movement instead.
    if (!any) return {};
    return {ClampAxis(wanted.dx, lo_x, hi_x), ClampAxis(wanted.dy, lo_y, hi_y)};
}

PixelOffset MoveSelection(Scene& scene, const Selection& selection, PixelOffset wanted) {
    const PixelOffset offset = ClampOffset(scene, selection, wanted);
    // Leaves the scene wholly untouched on a zero offset; moving the start point by 0 would still
    // run MoveToStart.
    if (offset == PixelOffset{}) return offset;
    for (const ObjectRef ref : selection) {
        if (IsUsed(scene, ref)) MoveObject(scene, ref, offset.dx, offset.dy);
    }
    return offset;
}

// For grid 5, 12 gives 2.4 steps and snaps to 10, while 12.5 gives 2.5 steps and snaps to 15.
double SnapToGrid(double value, int grid) {
    if (grid <= 1) return value;
    return std::round(value / grid) * grid;
}

AddResult AddCharge(Scene& scene, const Selection& selection, double x, double y, double charge) {
    // Adding a charge renumbers nothing, so the given selection is already the right followed
    // value on every return path.
    AddResult result{EditStatus::Unchanged, {}, selection};
    // Tested before the search for a slot, so a zero charge reports InvalidValue even when the
    // slots are full.
    if (charge == 0) {
        result.status = EditStatus::InvalidValue;
        return result;
    }
    const int slot = FirstFreeCharge(scene);
    if (slot < 0) {
        result.status = EditStatus::ChargesFull;
        return result;
    }
    PointCharge& c = scene.charges[slot];
    c.x = FieldCoordinate(x, FIELD_WIDTH - 1);
    c.y = FieldCoordinate(y, FIELD_HEIGHT - 1);
    c.charge = charge;
    c.radius = ChargeRadius(charge);
    result.status = EditStatus::Done;
    result.added = Selection({{ObjectKind::Charge, slot}});
    return result;
}

AddResult AddRegion(Scene& scene, const Selection& selection, double x, double y, double strength,
                    double radius) {
    AddResult result{EditStatus::Unchanged, {}, selection};
    if (strength == 0) {
        result.status = EditStatus::InvalidValue;
        return result;
    }
    const int slot = FirstFreeRegion(scene);
    if (slot < 0) {
        result.status = EditStatus::RegionsFull;
        return result;
    }
    MagneticRegion& r = scene.regions[slot];
    r.x = FieldCoordinate(x, FIELD_WIDTH - 1);
    r.y = FieldCoordinate(y, FIELD_HEIGHT - 1);
    r.strength = strength;
    r.radius = radius;
    r.color = RegionColor(strength);
    const std::vector<int> order = SortByRadius(scene);
    result.status = EditStatus::Done;
    // The sort may have moved the new region, so slot is now an old index and has to be translated
    // like the refs of the selection.
    result.added = FollowOrder(Selection({{ObjectKind::Region, slot}}), order);
    result.followed = FollowOrder(selection, order);
    return result;
}

Selection SortRegions(Scene& scene, const Selection& selection) {
    return FollowOrder(selection, SortByRadius(scene));
}

// Does not re-sort, so the remaining objects keep their slots and refs to them stay good. The
// selection itself is not changed and still holds the freed refs; UsedPart removes such refs.
EditStatus DeleteSelection(Scene& scene, const Selection& selection) {
    bool deleted = false;
    for (const ObjectRef ref : selection) {
        if (!IsUsed(scene, ref)) continue;
        if (ref.kind == ObjectKind::Charge) {
            FreeSlot(scene.charges[ref.index]);
            deleted = true;
        } else if (ref.kind == ObjectKind::Region) {
            FreeSlot(scene.regions[ref.index]);
            deleted = true;
        }
    }
    return deleted ? EditStatus::Done : EditStatus::Unchanged;
}

namespace {

// Copies the objects `originals` of `source` into the free slots of `scene`, offset together.
AddResult CopyObjects(Scene& scene, const Selection& selection, const Scene& source,
                      const std::vector<ObjectRef>& originals, PixelOffset offset) {
    AddResult result{EditStatus::Unchanged, {}, selection};
    // Nothing to copy is reported as Unchanged, not as a full scene.
    if (originals.empty()) return result;
    const auto charges = std::count_if(originals.begin(), originals.end(), [](ObjectRef ref) {
        return ref.kind == ObjectKind::Charge;
    });
    // Whatever is not a charge counts as a region here and in the loop below, so originals must
    // hold only those two kinds.
    const auto regions = static_cast<std::ptrdiff_t>(originals.size()) - charges;
    const std::vector<int> free_charges = FreeSlots(scene, ObjectKind::Charge);
    const std::vector<int> free_regions = FreeSlots(scene, ObjectKind::Region);
    // Both counts are checked before the first write, which is what makes a refusal leave the
    // scene unchanged.
    if (charges > static_cast<std::ptrdiff_t>(free_charges.size())) {
        result.status = EditStatus::ChargesFull;
        return result;
    }
    if (regions > static_cast<std::ptrdiff_t>(free_regions.size())) {
        result.status = EditStatus::RegionsFull;
        return result;
    }
    // Clamped against source, because the originals' indices refer to its slots. One original on
    // the right edge brings dx down to 0 for all the copies.
    const PixelOffset shift = ClampOffset(source, Selection(originals), offset);
    std::vector<ObjectRef> copies;
    std::size_t next_charge = 0;
    std::size_t next_region = 0;
    for (const ObjectRef ref : originals) {
        ObjectRef copy = ref;
        if (ref.kind == ObjectKind::Charge) {
            // The free lists are used up in order: with free slots 1 and 4, the first charge goes
            // to 1 and the second to 4.
            copy.index = free_charges[next_charge++];
            scene.charges[copy.index] = source.charges[ref.index];
        } else {
            copy.index = free_regions[next_region++];
            scene.regions[copy.index] = source.regions[ref.index];
        }
        MoveObject(scene, copy, shift.dx, shift.dy);
        copies.push_back(copy);
    }
    Selection added(std::move(copies));
    // Only regions are sorted, so a copy of charges alone leaves all indices as they were.
    // Otherwise both the new refs and the given selection date from before the sort and need
    // translating.
    if (regions > 0) {
        const std::vector<int> order = SortByRadius(scene);
        added = FollowOrder(added, order);
        result.followed = FollowOrder(selection, order);
    }
    result.status = EditStatus::Done;
    result.added = std::move(added);
    return result;
}

bool IsChargeOrRegion(ObjectRef ref) {
    return ref.kind == ObjectKind::Charge || ref.kind == ObjectKind::Region;
}

}  // namespace

AddResult DuplicateSelection(Scene& scene, const Selection& selection, PixelOffset offset) {
    std::vector<ObjectRef> originals;
    for (const ObjectRef ref : selection) {
        if (IsUsed(scene, ref) && IsChargeOrRegion(ref)) originals.push_back(ref);
    }
    // A snapshot keeps the originals fixed while CopyObjects writes into scene.
    const Scene source = scene;
    return CopyObjects(scene, selection, source, originals, offset);
}

AddResult PasteObjects(Scene& scene, const Selection& selection, const Scene& source,
                       PixelOffset offset) {
    std::vector<ObjectRef> originals;
    for (int i = 0; i < MAX_CHARGES; ++i) {
        if (IsUsed(source, {ObjectKind::Charge, i})) originals.push_back({ObjectKind::Charge, i});
    }
    for (int i = 0; i < MAX_REGIONS; ++i) {
        if (IsUsed(source, {ObjectKind::Region, i})) originals.push_back({ObjectKind::Region, i});
    }
    return CopyObjects(scene, selection, source, originals, offset);
}

ObjectCounts CountObjects(const Scene& scene) {
    ObjectCounts counts;
    // Used charge slots can have gaps between them after a deletion, so the count tests each slot.
    for (const PointCharge& c : scene.charges) counts.charges += IsFree(c) ? 0 : 1;
    counts.regions = CountUsedRegions(scene);
    return counts;
}

}  // namespace zeph
