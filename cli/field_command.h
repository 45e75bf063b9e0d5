#pragma once

#include <ostream>
#include <string>

#include "model/scene.h"

namespace zeph {

// Writes CSV "x,y,ax,ay,potential" for every point of the field whose x and y are multiples of
// `grid` from 0 (x < 1000, y < 750), row by row: the force on the scene's particle at rest there
// (FieldAt) and the potential per unit positive charge (PotentialAt), in shortest round-trip form
// and inf, -inf or nan where not finite. grid >= 1.
void WriteFieldCsv(const Scene& scene, int grid, std::ostream& out);

// A number as WriteFieldCsv writes it.
std::string FieldNumber(double value);

}  // namespace zeph
