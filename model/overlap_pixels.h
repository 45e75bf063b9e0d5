#pragma once

#include <cstdint>
#include <vector>

#include "model/color.h"
#include "model/scene.h"

namespace zeph {

// One pixel of the list, in its colour.
struct OverlapPixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    Color color = 0;
    bool operator==(const OverlapPixel&) const = default;
};

// The overlap pixel list (also called the field overlay): the field pixels inside two or more
// regions, in row-major order, each coloured by the sum of the truncated strengths of the
// regions that contain it. Derived data: never stored.
struct OverlapPixels {
    std::int32_t pixel_count = 0;
    std::vector<OverlapPixel> pixels;  // exactly pixel_count entries

    // Recomputes the list from all 15 region slots (free ones included), row by row from the
    // discs' spans: the same list as accumulating sum and count in a full raster. Centres and
    // radii far outside 32 bits (hand-made files) only ever give in-field cells. The array's
    // memory is kept when the new list is about as long as the old one. If memory for the list
    // cannot be had, the list is left empty with pixel_count 0.
    void Rebuild(const Scene& scene);
};

// Colour of a non-zero signed region strength; components wrap around beyond +-10000.
Color RegionColor(double value);

// Number of region slots whose strength is not 0.0.
int CountUsedRegions(const Scene& scene);

}  // namespace zeph
