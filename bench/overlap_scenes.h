#pragma once

#include "model/scene.h"

namespace zeph::bench {

// Fifteen regions of radius 500 around the field's centre: nearly every pixel is listed.
inline Scene WorstCaseOverlap() {
    Scene s{};
    for (int k = 0; k < MAX_REGIONS; ++k) {
        MagneticRegion& r = s.regions[static_cast<std::size_t>(k)];
        r.x = 500 + 10.0 * (k - 7);
        r.y = 375 + 5.0 * (k - 7);
        r.radius = 500;
        r.strength = (k % 2 == 0 ? 1 : -1) * 100.0 * (k + 1);
    }
    return s;
}

// Three regions of radius 50 overlapping in the middle of the field.
inline Scene TypicalOverlap() {
    Scene s{};
    s.regions[0] = MagneticRegion{400, 300, 100, 50, 0};
    s.regions[1] = MagneticRegion{440, 300, -300, 50, 0};
    s.regions[2] = MagneticRegion{420, 335, 1000, 50, 0};
    return s;
}

}  // namespace zeph::bench
