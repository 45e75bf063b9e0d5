/*
 * Builds the summary shown at the end of a course: the count of cleared levels, the table of
 * levels and the sum of the bests, above a single button. The two text functions stand outside the
 * class, so other widgets can show the same wording.
 */
#include "app/player/widgets/course_complete_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/player/widgets/dialog_parts.h"

namespace zeph {

// A free function has no tr() of its own, so it names the dialog's translation context. A missing
// sum shows a dash, which keeps it apart from a sum of zero.
QString SumOfBestsText(std::optional<double> sum_of_bests) {
    return QCoreApplication::translate("zeph::CourseCompleteDialog", "ベストの合計 %1")
        .arg(sum_of_bests ? ShownSeconds(*sum_of_bests) : QStringLiteral("—"));
}

QString ClearedCountText(std::size_t cleared, std::size_t levels) {
    return QCoreApplication::translate("zeph::CourseCompleteDialog", "クリアしたレベル %1 / %2")
        .arg(cleared)
        .arg(levels);
}

CourseCompleteDialog::CourseCompleteDialog(const std::vector<LevelRow>& rows,
                                           std::optional<double> sum_of_bests, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("コース完走"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeadingLabel(tr("コースを完走しました!"), 1.5, this), 0, Qt::AlignHCenter);
    // A level counts as cleared when its row has a best: 20 rows of which 9 have one give "9 /
    // 20".
    const auto cleared = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const LevelRow& row) { return row.best; }));
    layout->addWidget(TextLabel(ClearedCountText(cleared, rows.size()), this), 0, Qt::AlignHCenter);
    auto* table = new LevelTable(rows, false, this);
    // The table cannot take the focus by click or Tab, so it stays on the button.
    table->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(table);
    layout->addWidget(TextLabel(SumOfBestsText(sum_of_bests), this), 0, Qt::AlignRight);
    QPushButton* close = AddButton(AddButtonRow(layout), tr("閉じる"), this);
    close->setDefault(true);
    close->setFocus();
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zeph
