#pragma once

#include <cmath>

#include "model/scene.h"

namespace zeph::bench {

// Every slot used: 60 charges on a ring far from the field's centre, alternating sign, and 15
// overlapping regions around the centre. The goal and the particle are the caller's.
inline void FillFullLevel(Scene& scene) {
    for (int i = 0; i < MAX_CHARGES; ++i) {
        const double angle = i * (6.283185307179586 / MAX_CHARGES);
        scene.charges[i] = {500 + 350 * std::cos(angle), 375 + 300 * std::sin(angle),
                            (i % 2 ? -1 : 1) * (500.0 + i), 3};
    }
    for (int k = 0; k < MAX_REGIONS; ++k) {
        scene.regions[k] = {480 + 3.0 * k, 370 + 2.0 * k, (k % 3 ? 80.0 : -120.0), 60 + 4.0 * k, 0};
    }
}

// Four charges in the corners and two regions, the other slots free with stale fields.
inline void FillSparseLevel(Scene& scene) {
    for (int i = 0; i < MAX_CHARGES; ++i) scene.charges[i] = {40.0 + i, 30.0 + i, 0, 9};
    for (int k = 0; k < MAX_REGIONS; ++k) scene.regions[k] = {500, 375, 0, 200, 0};
    scene.charges[3] = {100, 100, 800, 3};
    scene.charges[17] = {900, 100, -600, 3};
    scene.charges[38] = {100, 650, -700, 3};
    scene.charges[59] = {900, 650, 900, 3};
    scene.regions[2] = {480, 370, 80, 90, 0};
    scene.regions[11] = {700, 500, -120, 60, 0};
}

}  // namespace zeph::bench
