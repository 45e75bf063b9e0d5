#pragma once

#include <functional>

#include "edit/editor_host.h"

class QWidget;

namespace zeph {

// The editor's host in the game window: shows the real object dialogs over `owner` and passes
// repaint requests to the window.
class QtEditorHost final : public EditorHost {
  public:
    QtEditorHost(QWidget* owner, std::function<void()> invalidate_without_erase);

    bool DoModal(ChargeDlgData& data) override;
    bool DoModal(StartDlgData& data) override;
    bool DoModal(GoalDlgData& data) override;
    bool DoModal(RegionDlgData& data) override;
    void InvalidateWithoutErase() override;

  private:
    QWidget* owner_;
    std::function<void()> invalidate_without_erase_;
};

}  // namespace zeph
