#pragma once

#include "model/scene.h"
#include "sim/field.h"

namespace zeph {

// The force on the scene's particle per unit of its mass (px/s^2) at (x, y) moving at (vx, vy):
// the electric part as FieldAt gives it, then q * v x B of every used region that holds the
// point, added in slot order as a sub-step adds them; without thrust and drag.
FieldVector ForceOnParticle(const Scene& scene, double x, double y, double vx, double vy);

}  // namespace zeph
