#pragma once

#include <span>
#include <vector>

#include "edit/dialog_bindings.h"
#include "edit/dialogs/template_dialog.h"
#include "edit/editor_host.h"

namespace zeph {

// A numeric data-entry dialog: each bound member is shown in its input when the dialog opens;
// OK reads the inputs back in binding order and stops at the first one that is not a number or
// out of range, with a warning box and that input focused and selected. Cancel, Esc and the
// close box leave without reading anything.
class ObjectDialog : public TemplateDialog {
    Q_OBJECT

  public:
    ObjectDialog(const DialogTemplate& tmpl, QWidget* parent);

    // Fills the inputs from the members, runs the dialog; true on OK (members then hold the
    // validated values), false on cancel.
    bool DoModal();

    void accept() override;

  protected:
    template <class Data>
    void Bind(std::span<const InputBinding<Data>> table, Data& data) {
        for (const InputBinding<Data>& b : table) {
            inputs_.push_back({b.input_id, &(data.*b.member), b.minimum, b.maximum});
        }
    }

  private:
    struct BoundInput {
        int input_id;
        double* member;
        double minimum;
        double maximum;
    };
    std::vector<BoundInput> inputs_;
};

// The point-charge dialog (template 130).
class CChargeDlg final : public ObjectDialog, public ChargeDlgData {
    Q_OBJECT

  public:
    explicit CChargeDlg(QWidget* parent = nullptr);
};

// The start-point dialog with the launch settings (template 131); m_drag is in percent.
class CStartDlg final : public ObjectDialog, public StartDlgData {
    Q_OBJECT

  public:
    explicit CStartDlg(QWidget* parent = nullptr);
};

// The goal dialog (template 132).
class CGoalDlg final : public ObjectDialog, public GoalDlgData {
    Q_OBJECT

  public:
    explicit CGoalDlg(QWidget* parent = nullptr);
};

// The magnetic-region dialog (template 133).
class CFieldDlg final : public ObjectDialog, public RegionDlgData {
    Q_OBJECT

  public:
    explicit CFieldDlg(QWidget* parent = nullptr);
};

}  // namespace zeph
