#pragma once

#include "model/scene.h"
#include "sim/substep.h"

namespace zeph {

// An acceleration in px/s^2.
struct FieldVector {
    double ax = 0;
    double ay = 0;
};

// What the scene's particle (its launch charge q) would feel at rest at (x, y) with no thrust and
// no drag: the charge step of the sub-step, by the same path and in the same slot order, so at
// the particle's own position it is bit for bit the electric part of the acceleration the next
// sub-step forms when vx = vy = 0. On a charge's centre the term divides by zero (NaN). Zero
// everywhere for a neutral particle: FieldOnUnitCharge is the field itself.
FieldVector FieldAt(const Scene& scene, double x, double y);
// The same from tables built once for many points (BuildSubstepTables of the scene).
FieldVector FieldAt(const SubstepTables& tables, double x, double y);

// The force on a unit positive charge at rest at (x, y): FieldAt with q = 1, whatever the
// particle's own charge.
FieldVector FieldOnUnitCharge(const Scene& scene, double x, double y);
// Tables of the scene with the particle's charge replaced by 1, for FieldAt on many points.
void BuildUnitChargeTables(const Scene& scene, SubstepTables& tables);

// The potential per unit positive charge: the sum of Q / r over the used charges in slot order,
// r the distance to the charge's centre. +-infinity on a centre, NaN where charges of opposite
// sign share a centre.
double PotentialAt(const Scene& scene, double x, double y);

// Which way a region bends a moving particle on the screen (y downwards): q * B > 0 turns it
// clockwise (moving right, it is pushed down), q * B < 0 counter-clockwise; None for a net of 0
// (a neutral particle, strengths that cancel) or NaN.
enum class TurnSense { None, Clockwise, CounterClockwise };

struct Turn {
    double qb = 0;  // the net q * B, summed over the regions in slot order
    TurnSense sense = TurnSense::None;
};

TurnSense SenseOf(double qb);

// The turn of one region slot alone (None for a free slot).
Turn RegionTurn(const Scene& scene, int region_slot);
// The net turn at (x, y): q * B of every used region strictly containing the point (the sub-step's
// inside test), added in slot order.
Turn TurnAt(const Scene& scene, double x, double y);

}  // namespace zeph
