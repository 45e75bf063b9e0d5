#pragma once

#include <cmath>

#include "model/scene.h"

namespace zeph::bench {

// Every slot used: a ring of 60 charges of alternating sign and 15 regions overlapping around
// the field's centre.
inline void FillFullLevel(Scene& scene) {
    for (int i = 0; i < MAX_CHARGES; ++i) {
        // A ring of charges far from the particle's path, alternating sign.
        const double angle = i * (6.283185307179586 / MAX_CHARGES);
        scene.charges[i] = {500 + 350 * std::cos(angle), 375 + 300 * std::sin(angle),
                            (i % 2 ? -1 : 1) * (500.0 + i), 3};
    }
    for (int k = 0; k < MAX_REGIONS; ++k) {
        scene.regions[k] = {480 + 3.0 * k, 370 + 2.0 * k, (k % 3 ? 80.0 : -120.0), 60 + 4.0 * k, 0};
    }
}

}  // namespace zeph::bench
