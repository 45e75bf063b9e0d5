#pragma once

#include <span>

#include "edit/editor_host.h"
#include "edit/rules/dialog_ranges.h"

namespace zeph {

// One numeric input of an object dialog: the edit control, the member it fills and its
// inclusive range. The tables list the inputs in the order they are read and validated on OK,
// which is not always the order on screen (the region dialog checks strength before radius).
template <class Data>
struct InputBinding {
    int input_id;
    double Data::*member;
    double minimum;
    double maximum;
};

inline constexpr InputBinding<ChargeDlgData> CHARGE_BINDINGS[] = {
    {1000, &ChargeDlgData::m_charge, CHARGE_RANGE.minimum, CHARGE_RANGE.maximum},
};

inline constexpr InputBinding<StartDlgData> START_BINDINGS[] = {
    {1000, &StartDlgData::m_vx, LAUNCH_VELOCITY_RANGE.minimum, LAUNCH_VELOCITY_RANGE.maximum},
    {1002, &StartDlgData::m_vy, LAUNCH_VELOCITY_RANGE.minimum, LAUNCH_VELOCITY_RANGE.maximum},
    {1003, &StartDlgData::m_charge, PARTICLE_CHARGE_RANGE.minimum, PARTICLE_CHARGE_RANGE.maximum},
    {1004, &StartDlgData::m_ax, THRUST_RANGE.minimum, THRUST_RANGE.maximum},
    {1001, &StartDlgData::m_ay, THRUST_RANGE.minimum, THRUST_RANGE.maximum},
    {1005, &StartDlgData::m_drag, DRAG_PERCENT_RANGE.minimum, DRAG_PERCENT_RANGE.maximum},
};

inline constexpr InputBinding<GoalDlgData> GOAL_BINDINGS[] = {
    {1003, &GoalDlgData::m_radius, GOAL_RADIUS_RANGE.minimum, GOAL_RADIUS_RANGE.maximum},
};

inline constexpr InputBinding<RegionDlgData> REGION_BINDINGS[] = {
    {1000, &RegionDlgData::m_strength, REGION_STRENGTH_RANGE.minimum,
     REGION_STRENGTH_RANGE.maximum},
    {1003, &RegionDlgData::m_radius, REGION_RADIUS_RANGE.minimum, REGION_RADIUS_RANGE.maximum},
};

}  // namespace zeph
