#pragma once

#include "render/surface.h"

namespace zeph {

// The members of the four object dialogs (all doubles, 0 until the caller fills them).
struct ChargeDlgData {
    double m_charge = 0;
};
struct StartDlgData {
    double m_vx = 0, m_vy = 0, m_charge = 0, m_ax = 0, m_ay = 0, m_drag = 0;
};
struct GoalDlgData {
    double m_radius = 0;
};
struct RegionDlgData {
    double m_strength = 0, m_radius = 0;
};

// What the editor needs of its window. The game's window shows the real dialogs; tests script
// the answers. Each DoModal fills the dialog from the data, and on OK writes the validated values
// back and returns true; on cancel it returns false and leaves the data alone.
class EditorHost {
  public:
    virtual ~EditorHost() = default;
    virtual bool DoModal(ChargeDlgData& data) = 0;
    virtual bool DoModal(StartDlgData& data) = 0;
    virtual bool DoModal(GoalDlgData& data) = 0;
    virtual bool DoModal(RegionDlgData& data) = 0;
    // Queue a repaint of the whole view without erasing it first.
    virtual void InvalidateWithoutErase() = 0;
};

}  // namespace zeph
