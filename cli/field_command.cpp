#include "cli/field_command.h"

#include <cmath>

#include "course/run_command.h"
#include "sim/field.h"
#include "sim/substep.h"

namespace zeph {

std::string FieldNumber(double value) {
    // to_chars writes a NaN with its sign bit as "-nan".
    if (std::isnan(value)) return "nan";
    return ShortestNumber(value);
}

void WriteFieldCsv(const Scene& scene, int grid, std::ostream& out) {
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    out << "x,y,ax,ay,potential\n";
    for (int y = 0; y < FIELD_HEIGHT; y += grid) {
        for (int x = 0; x < FIELD_WIDTH; x += grid) {
            const FieldVector a = FieldAt(tables, x, y);
            out << x << ',' << y << ',' << FieldNumber(a.ax) << ',' << FieldNumber(a.ay) << ','
                << FieldNumber(PotentialAt(scene, x, y)) << '\n';
        }
    }
}

}  // namespace zeph
