#include "edit/dialogs/object_dialogs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include "edit/dialog_number.h"
#include "resources/strings.h"

namespace zeph {

namespace {

// The refusal of an input in the interface's language: CheckDialogInput's message is one of the
// two texts of dialog_number.h.
QString RefusalText(const std::string& message, double minimum, double maximum) {
    if (message == NOT_A_NUMBER_MESSAGE) {
        return QCoreApplication::translate(DIALOG_NUMBER_TEXT_CONTEXT, NOT_A_NUMBER_MESSAGE);
    }
    return QCoreApplication::translate(DIALOG_NUMBER_TEXT_CONTEXT, RANGE_MESSAGE_PATTERN)
        .arg(QString::fromStdString(FormatDialogNumber(minimum)),
             QString::fromStdString(FormatDialogNumber(maximum)));
}

}  // namespace

ObjectDialog::ObjectDialog(const DialogTemplate& tmpl, QWidget* parent)
    : TemplateDialog(tmpl, parent) {}

bool ObjectDialog::DoModal() {
    // No range test when filling: a value outside the range is shown as it is.
    for (const BoundInput& f : inputs_) {
        if (QLineEdit* edit = Edit(f.input_id)) {
            edit->setText(QString::fromStdString(FormatDialogNumber(*f.member)));
            // A number longer than its input shows its beginning.
            edit->setCursorPosition(0);
        }
    }
    return exec() == QDialog::Accepted;
}

void ObjectDialog::accept() {
    for (const BoundInput& f : inputs_) {
        QLineEdit* edit = Edit(f.input_id);
        if (edit == nullptr) continue;
        const QByteArray text = edit->text().toUtf8();
        const InputCheck check = CheckDialogInput(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())), f.minimum,
            f.maximum);
        if (!check.value) {
            QMessageBox box(QMessageBox::Warning, QString::fromUtf8(APPLICATION_TITLE),
                            RefusalText(check.message, f.minimum, f.maximum), QMessageBox::Ok,
                            this);
            box.exec();
            // The window system need not hand activation back to the dialog when the box
            // closes (no window manager, offscreen), and focus goes nowhere without it.
            activateWindow();
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return;
        }
        *f.member = *check.value;
    }
    QDialog::accept();
}

CChargeDlg::CChargeDlg(QWidget* parent) : ObjectDialog(CHARGE_TEMPLATE, parent) {
    Bind<ChargeDlgData>(CHARGE_BINDINGS, *this);
}

CStartDlg::CStartDlg(QWidget* parent) : ObjectDialog(START_TEMPLATE, parent) {
    Bind<StartDlgData>(START_BINDINGS, *this);
}

CGoalDlg::CGoalDlg(QWidget* parent) : ObjectDialog(GOAL_TEMPLATE, parent) {
    Bind<GoalDlgData>(GOAL_BINDINGS, *this);
}

CFieldDlg::CFieldDlg(QWidget* parent) : ObjectDialog(REGION_TEMPLATE, parent) {
    Bind<RegionDlgData>(REGION_BINDINGS, *this);
}

}  // namespace zeph
