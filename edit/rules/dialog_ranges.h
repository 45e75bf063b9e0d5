#pragma once

namespace zeph {

// The inclusive range of a numeric input of the object dialogs, compared as doubles.
struct InputRange {
    double minimum;
    double maximum;
};

inline constexpr InputRange CHARGE_RANGE = {-100000, 100000};
inline constexpr InputRange LAUNCH_VELOCITY_RANGE = {-100, 100};  // each of x and y
inline constexpr InputRange PARTICLE_CHARGE_RANGE = {-1000, 1000};
inline constexpr InputRange THRUST_RANGE = {1, 1000};  // each of x and y
inline constexpr InputRange DRAG_PERCENT_RANGE = {0, 100};
inline constexpr InputRange GOAL_RADIUS_RANGE = {1, 100};
inline constexpr InputRange REGION_STRENGTH_RANGE = {-100000, 100000};
inline constexpr InputRange REGION_RADIUS_RANGE = {3, 500};

}  // namespace zeph
