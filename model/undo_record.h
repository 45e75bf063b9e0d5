#pragma once

#include <cstdint>

#include "model/scene.h"

namespace zeph {

// UndoRecord::kind values.
inline constexpr std::int32_t UNDO_NOTHING = 0;
inline constexpr std::int32_t UNDO_CHARGE = 1;
inline constexpr std::int32_t UNDO_START = 2;
inline constexpr std::int32_t UNDO_GOAL = 3;
inline constexpr std::int32_t UNDO_REGION = 4;

// The single-level undo snapshot. Only the record named by kind carries meaning.
struct UndoRecord {
    std::int32_t kind = UNDO_NOTHING;
    std::int32_t index = 0;  // slot of the saved charge (kind 1) or region (kind 4)
    MagneticRegion region{};
    PointCharge point_charge{};
    GoalZone goal{};
    LaunchSettings launch{};
};

}  // namespace zeph
