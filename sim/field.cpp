#include "sim/field.h"

#include <cmath>

namespace zeph {

FieldVector FieldAt(const SubstepTables& tables, double x, double y) {
    const ChargeSum sum = SumCharges(tables, x, y, 0.0, 0.0);
    return {sum.a_x, sum.a_y};
}

FieldVector FieldAt(const Scene& scene, double x, double y) {
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    return FieldAt(tables, x, y);
}

void BuildUnitChargeTables(const Scene& scene, SubstepTables& tables) {
    Scene unit = scene;
    unit.particle.launch.charge = 1.0;
    BuildSubstepTables(unit, tables);
}

FieldVector FieldOnUnitCharge(const Scene& scene, double x, double y) {
    SubstepTables tables;
    BuildUnitChargeTables(scene, tables);
    return FieldAt(tables, x, y);
}

double PotentialAt(const Scene& scene, double x, double y) {
    double sum = 0;
    for (const PointCharge& c : scene.charges) {
        if (IsFree(c)) continue;
        const double dx = x - c.x;
        const double dy = y - c.y;
        sum = sum + c.charge / std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

TurnSense SenseOf(double qb) {
    if (qb > 0) return TurnSense::Clockwise;
    if (qb < 0) return TurnSense::CounterClockwise;
    return TurnSense::None;
}

Turn RegionTurn(const Scene& scene, int region_slot) {
    const MagneticRegion& region = scene.regions[static_cast<std::size_t>(region_slot)];
    if (IsFree(region)) return {};
    const double qb = region.strength * scene.particle.launch.charge;
    return {qb, SenseOf(qb)};
}

Turn TurnAt(const Scene& scene, double x, double y) {
    const double q = scene.particle.launch.charge;
    double qb = 0;
    for (const MagneticRegion& region : scene.regions) {
        if (IsFree(region)) continue;
        const double dx = x - region.x;
        const double dy = y - region.y;
        if (region.radius * region.radius > dx * dx + dy * dy) qb = qb + region.strength * q;
    }
    return {qb, SenseOf(qb)};
}

}  // namespace zeph
