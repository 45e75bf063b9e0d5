#include "app/player/course_complete_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/player/dialog_parts.h"

namespace zeph {

QString SumOfBestsText(std::optional<double> sum_of_bests) {
    return QCoreApplication::translate("zeph::CourseCompleteDialog", "ベストの合計 %1")
        .arg(sum_of_bests ? ShownSeconds(*sum_of_bests) : QStringLiteral("—"));
}

CourseCompleteDialog::CourseCompleteDialog(const std::vector<LevelRow>& rows,
                                           std::optional<double> sum_of_bests, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("コース完走"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeadingLabel(tr("コースを完走しました!"), 1.5, this), 0, Qt::AlignHCenter);
    auto* table = new LevelTable(rows, false, this);
    table->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(table);
    layout->addWidget(TextLabel(SumOfBestsText(sum_of_bests), this), 0, Qt::AlignRight);
    QPushButton* close = AddButton(AddButtonRow(layout), tr("閉じる"), this);
    close->setDefault(true);
    close->setFocus();
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zeph
