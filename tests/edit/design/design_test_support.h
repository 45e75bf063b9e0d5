#pragma once

#include "edit/design/design_object.h"
#include "edit/rules/charge_radius.h"
#include "model/overlap_pixels.h"
#include "model/scene.h"

namespace zeph::test {

constexpr ObjectRef Charge(int slot) { return {ObjectKind::Charge, slot}; }
constexpr ObjectRef Region(int slot) { return {ObjectKind::Region, slot}; }

// A scene with the start point and goal out of the way of the objects the tests place.
inline Scene EmptyScene() {
    Scene scene;
    scene.particle.launch.start_x = 20;
    scene.particle.launch.start_y = 700;
    MoveToStart(scene.particle);
    scene.goal = {960, 40, 0, 10};
    return scene;
}

inline void PlaceCharge(Scene& scene, int slot, double x, double y, double charge) {
    scene.charges[slot] = {x, y, charge, ChargeRadius(charge)};
}

inline void PlaceRegion(Scene& scene, int slot, double x, double y, double strength,
                        double radius) {
    scene.regions[slot] = {x, y, strength, radius, RegionColor(strength)};
}

// Every charge slot used, on a grid clear of the start point and goal.
inline Scene FullOfCharges(int count = MAX_CHARGES) {
    Scene scene = EmptyScene();
    for (int i = 0; i < count; ++i) {
        PlaceCharge(scene, i, 100 + 60 * (i % 12), 100 + 60 * (i / 12), i % 2 ? 1000 : -1000);
    }
    return scene;
}

}  // namespace zeph::test
