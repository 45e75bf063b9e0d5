#pragma once

#include <span>

#include "edit/editor_host.h"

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
    {1000, &ChargeDlgData::m_charge, -100000, 100000},
};

inline constexpr InputBinding<StartDlgData> START_BINDINGS[] = {
    {1000, &StartDlgData::m_vx, -100, 100},       {1002, &StartDlgData::m_vy, -100, 100},
    {1003, &StartDlgData::m_charge, -1000, 1000}, {1004, &StartDlgData::m_ax, 1, 1000},
    {1001, &StartDlgData::m_ay, 1, 1000},         {1005, &StartDlgData::m_drag, 0, 100},
};

inline constexpr InputBinding<GoalDlgData> GOAL_BINDINGS[] = {
    {1003, &GoalDlgData::m_radius, 1, 100},
};

inline constexpr InputBinding<RegionDlgData> REGION_BINDINGS[] = {
    {1000, &RegionDlgData::m_strength, -100000, 100000},
    {1003, &RegionDlgData::m_radius, 3, 500},
};

}  // namespace zeph
