/*
 * Finds the objects at a point or inside a rectangle, and the regions that overlap one another.
 * The searches start from AllObjects, whose fixed order settles ties. Point hits weigh two places
 * per object: its exact centre from CenterOf and its circle from DrawnCircleOf, which differ for
 * the start point. NextObjectAt steps through the ranked list from ObjectsAt, so repeated calls
 * can reach objects lying under others.
 */
#include "edit/design/hit_test.h"

#include <algorithm>
#include <cmath>

#include "model/convert.h"
#include "render/scene_renderer.h"

namespace zeph {

namespace {

// Returns the squared distance; callers compare it with squared lengths and need no square root.
double Distance2(double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return dx * dx + dy * dy;
}

struct Hit {
    ObjectRef ref;
    double distance2;
    double radius;
};

}  // namespace

DrawnCircle DrawnCircleOf(const Scene& scene, ObjectRef ref) {
    switch (ref.kind) {
        case ObjectKind::Charge: {
            const PointCharge& c = scene.charges[ref.index];
            return {c.x, c.y, c.radius};
        }
        case ObjectKind::Region: {
            const MagneticRegion& r = scene.regions[ref.index];
            return {r.x, r.y, r.radius};
        }
        case ObjectKind::Start: {
            const LaunchSettings& l = scene.particle.launch;
            // The circle sits on whole pixels: a start_x of 10.7 gives 10 here, while CenterOf
            // keeps 10.7.
            return {static_cast<double>(TruncToInt32(l.start_x)),
                    static_cast<double>(TruncToInt32(l.start_y)), START_MARKER_RADIUS};
        }
        case ObjectKind::Goal:
            return {scene.goal.x, scene.goal.y, scene.goal.radius};
    }
    return {};
}

std::vector<ObjectRef> ObjectsAt(const Scene& scene, double x, double y) {
    std::vector<Hit> hits;
    for (const ObjectRef ref : AllObjects(scene)) {
        const FieldPoint centre = CenterOf(scene, ref);
        const DrawnCircle circle = DrawnCircleOf(scene, ref);
        const double to_centre = Distance2(centre.x, centre.y, x, y);
        // Lets an object be hit near its centre even when its circle is tiny.
        const bool near = to_centre <= HIT_DISTANCE * HIT_DISTANCE;
        const bool inside = Distance2(circle.x, circle.y, x, y) <= circle.radius * circle.radius;
        // The inside test squares the radius and so ignores its sign; the absolute value makes the
        // tie-break do the same.
        if (near || inside) hits.push_back({ref, to_centre, std::fabs(circle.radius)});
    }
    // Nearest centre first, then the smaller circle, so a small object comes before a larger one
    // around the same centre. The stable sort leaves full ties in AllObjects order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.distance2 != b.distance2) return a.distance2 < b.distance2;
        return a.radius < b.radius;
    });
    std::vector<ObjectRef> refs;
    refs.reserve(hits.size());
    for (const Hit& hit : hits) refs.push_back(hit.ref);
    return refs;
}

// With hits A, B, C, a current B gives C and a current C wraps round to A. Without a current
// object, or with one not hit here, the result is A.
std::optional<ObjectRef> NextObjectAt(const Scene& scene, double x, double y,
                                      std::optional<ObjectRef> current) {
    const std::vector<ObjectRef> refs = ObjectsAt(scene, x, y);
    if (refs.empty()) return std::nullopt;
    if (current) {
        const auto at = std::find(refs.begin(), refs.end(), *current);
        if (at != refs.end()) {
            const auto next = std::next(at);
            return next == refs.end() ? refs.front() : *next;
        }
    }
    return refs.front();
}

std::vector<ObjectRef> ObjectsInRect(const Scene& scene, double x0, double y0, double x1,
                                     double y1) {
    // The corners may come in any order, as when a rectangle is dragged up or left.
    const double left = std::min(x0, x1);
    const double right = std::max(x0, x1);
    const double top = std::min(y0, y1);
    const double bottom = std::max(y0, y1);
    std::vector<ObjectRef> refs;
    for (const ObjectRef ref : AllObjects(scene)) {
        const FieldPoint c = CenterOf(scene, ref);
        // Only the centre counts, edges included; a circle that merely reaches into the rectangle
        // is not selected.
        if (c.x >= left && c.x <= right && c.y >= top && c.y <= bottom) refs.push_back(ref);
    }
    return refs;
}

// The result is in ObjectRef order and is never empty, since the start point and goal are added
// unconditionally.
std::vector<ObjectRef> AllObjects(const Scene& scene) {
    std::vector<ObjectRef> refs;
    for (int i = 0; i < MAX_CHARGES; ++i) {
        if (!IsFree(scene.charges[i])) refs.push_back({ObjectKind::Charge, i});
    }
    for (int i = 0; i < MAX_REGIONS; ++i) {
        if (!IsFree(scene.regions[i])) refs.push_back({ObjectKind::Region, i});
    }
    refs.push_back(START_REF);
    refs.push_back(GOAL_REF);
    return refs;
}

bool NeedsMarker(const PointCharge& charge) { return !IsFree(charge) && charge.radius < 2; }

std::vector<int> OverlappingRegions(const Scene& scene) {
    std::vector<int> slots;
    for (int i = 0; i < MAX_REGIONS; ++i) {
        const MagneticRegion& a = scene.regions[i];
        if (IsFree(a)) continue;
        // Runs over all slots, not just later ones, so both regions of a pair are listed, each on
        // its own turn.
        for (int j = 0; j < MAX_REGIONS; ++j) {
            const MagneticRegion& b = scene.regions[j];
            if (j == i || IsFree(b)) continue;
            const double reach = a.radius + b.radius;
            // Strict, so touching is not overlapping: radii 3 and 4 at distance 7 compare 49 < 49
            // and fail, while distance 6 gives 36 < 49.
            if (Distance2(a.x, a.y, b.x, b.y) < reach * reach) {
                slots.push_back(i);
                // One partner is enough, and stopping here keeps the slot from being listed twice.
                break;
            }
        }
    }
    return slots;
}

}  // namespace zeph
