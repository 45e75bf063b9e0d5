#include "edit/dialogs/qt_editor_host.h"

#include <utility>

#include "edit/dialogs/object_dialogs.h"

namespace zeph {

namespace {

template <class Dialog, class Data>
bool RunDialog(QWidget* owner, Data& data) {
    Dialog dialog(owner);
    static_cast<Data&>(dialog) = data;
    if (!dialog.DoModal()) return false;
    data = static_cast<const Data&>(dialog);
    return true;
}

}  // namespace

QtEditorHost::QtEditorHost(QWidget* owner, std::function<void()> invalidate_without_erase)
    : owner_(owner), invalidate_without_erase_(std::move(invalidate_without_erase)) {}

bool QtEditorHost::DoModal(ChargeDlgData& data) { return RunDialog<CChargeDlg>(owner_, data); }
bool QtEditorHost::DoModal(StartDlgData& data) { return RunDialog<CStartDlg>(owner_, data); }
bool QtEditorHost::DoModal(GoalDlgData& data) { return RunDialog<CGoalDlg>(owner_, data); }
bool QtEditorHost::DoModal(RegionDlgData& data) { return RunDialog<CFieldDlg>(owner_, data); }

void QtEditorHost::InvalidateWithoutErase() {
    if (invalidate_without_erase_) invalidate_without_erase_();
}

}  // namespace zeph
