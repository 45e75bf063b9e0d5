#pragma once

namespace zeph {

// Radius in pixels of a point charge: sqrt(|trunc(charge) + 120| div 150), so 0 for every
// charge whose whole part lies between -269 and 29.
double ChargeRadius(double charge);

}  // namespace zeph
