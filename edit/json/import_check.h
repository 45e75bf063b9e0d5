#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/scene.h"

namespace zeph {

// What is asked of the scene to import besides what the level file can hold.
struct ImportRules {
    // Only what the file cannot hold is refused, and values beyond the dialogs' ranges pass
    // without a warning.
    bool allow_any = false;
    // The charge radii set by the editor's rule (ChargeRadius), whose fraction the file cuts off
    // as the editor's save does, without a warning.
    std::array<bool, MAX_CHARGES> derived_charge_radius{};
};

// What a level file makes of the values of a scene to import. The file holds every number as a
// 32-bit whole number, truncated toward zero (the drag as drag x 100). A value is refused when
// its whole part does not fit in 32 bits, or when it would turn the charge of a used point charge
// or the strength of a used region into 0, which frees the slot. A value that is stored otherwise
// than it is (a fraction cut off) is kept with a warning. Unless allow_any, a start point or a
// goal whose stored position lies outside the field (0 <= x < 1000, 0 <= y < 750) is refused, and
// so is a goal radius or a used region's radius that is not positive as stored; a value the
// editor's dialog for it would not accept (the launch velocity, the particle's charge and drag,
// the goal radius, a used charge's charge, a used region's strength and radius) is kept with a
// warning.
struct ImportCheck {
    // "charges[3].charge 0.4 would be stored as 0, which frees the slot"; the first in file order.
    std::optional<std::string> refusal;
    // "particle.start_vx 0.5 is stored as 0", "particle.start_vx 110 is outside -100 to 100,
    // the range of the start point dialog": for each member in file order, what is stored
    // changed, then the range.
    std::vector<std::string> warnings;
};

// The members are named as the JSON document names them; the values are shown in the shortest
// form that reads back the same.
ImportCheck CheckImport(const Scene& scene, const ImportRules& rules = {});

}  // namespace zeph
