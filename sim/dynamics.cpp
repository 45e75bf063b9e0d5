#include "sim/dynamics.h"

#include "sim/substep.h"

namespace zeph {

void ComputeAcceleration(Scene& scene, RunFlags& flags) {
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    ComputeAcceleration(tables, scene.particle, flags);
}

}  // namespace zeph
