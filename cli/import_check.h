#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/scene.h"

namespace zeph {

// What a level file makes of the values of a scene to import. The file holds every number as a
// 32-bit whole number, truncated toward zero (the drag as drag x 100). A value is refused when
// its whole part does not fit in 32 bits, or when it would turn the charge of a used point charge
// or the strength of a used region into 0, which frees the slot. A value that is stored otherwise
// than it is (a fraction cut off) is kept with a warning.
struct ImportCheck {
    // "charges[3].charge 0.4 would be stored as 0, which frees the slot"; the first in file order.
    std::optional<std::string> refusal;
    // "particle.start_vx 0.5 is stored as 0", one for each value stored changed, in file order.
    std::vector<std::string> warnings;
};

// The members are named as the JSON document names them; the values are shown in the shortest
// form that reads back the same.
ImportCheck CheckImport(const Scene& scene);

}  // namespace zeph
