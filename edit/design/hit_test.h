#pragma once

#include <optional>
#include <vector>

#include "edit/design/design_object.h"
#include "model/scene.h"

namespace zeph {

// Pixels: a pointer this close to an object's centre hits it, whatever its drawn size.
inline constexpr double HIT_DISTANCE = 6;

// The circle an object is drawn as in the field picture: a charge's or region's radius, the
// goal's radius, the start marker (START_MARKER_RADIUS around the truncated launch position).
struct DrawnCircle {
    double x = 0;
    double y = 0;
    double radius = 0;
};
DrawnCircle DrawnCircleOf(const Scene& scene, ObjectRef ref);

// Every used object hit by the point (x, y) in field pixels: its centre within HIT_DISTANCE
// (inclusive) or the point inside its drawn circle (rim included). In Tab order: nearest centre
// first; at equal distance the smaller drawn circle first; then by ref (kind, then slot). The
// first is what a click selects.
std::vector<ObjectRef> ObjectsAt(const Scene& scene, double x, double y);

// The object after `current` in the Tab order at (x, y), wrapping around; the first one when
// `current` is not among them or not given; nullopt when nothing is hit.
std::optional<ObjectRef> NextObjectAt(const Scene& scene, double x, double y,
                                      std::optional<ObjectRef> current);

// Every used object whose centre lies in the rectangle spanned by the two corners (any order,
// edges included), sorted by ref.
std::vector<ObjectRef> ObjectsInRect(const Scene& scene, double x0, double y0, double x1,
                                     double y1);

// Every used object, sorted by ref: the used charges, the used regions, the start point, the
// goal.
std::vector<ObjectRef> AllObjects(const Scene& scene);

// Whether a used charge is drawn too small to be seen (a radius below 2 px, which includes the
// charges drawn with no size at all) and gets a marker in the designer's layer.
bool NeedsMarker(const PointCharge& charge);

// The slots of the used regions that overlap another used region (their discs share more than
// a rim), in slot order: the regions the designer's layer outlines.
std::vector<int> OverlappingRegions(const Scene& scene);

}  // namespace zeph
