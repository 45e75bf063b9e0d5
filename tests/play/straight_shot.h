#pragma once

#include "model/scene.h"

namespace zeph::test {

// A particle launched to the right at `vx` px/s from (100, 375) at a goal of radius 20 at
// (300, 375), without charges: the run without keys clears within a second or two.
inline Scene StraightShot(double vx = 200) {
    Scene s;
    s.particle.launch.start_x = 100;
    s.particle.launch.start_y = 375;
    s.particle.launch.start_vx = vx;
    s.goal = {300, 375, 0, 20};
    return s;
}

}  // namespace zeph::test
