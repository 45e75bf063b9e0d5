/*
 * Lets the user pick one row of a level table. Open() stores the current row's index and accepts;
 * accept() and reject() both pass through done(), which clears that index on rejection. The caller
 * reads chosen() after the dialog has ended.
 */
#include "app/player/widgets/level_list_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/player/widgets/dialog_parts.h"

namespace zeph {

LevelListDialog::LevelListDialog(const std::vector<LevelRow>& rows, int current, QWidget* parent)
    : QDialog(parent), table_(new LevelTable(rows, true, this)) {
    setWindowTitle(tr("レベル一覧"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    QBoxLayout* buttons = AddButtonRow(layout);
    QPushButton* open = AddButton(buttons, tr("開く"), this);
    QPushButton* close = AddButton(buttons, tr("閉じる"), this);
    open->setDefault(true);
    connect(open, &QPushButton::clicked, this, &LevelListDialog::Open);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the table reaches the dialog, which presses the default button.
    connect(table_, &QTreeWidget::itemDoubleClicked, this, &LevelListDialog::Open);

    // topLevelItem() returns null for an index out of range, a negative one included, and then no
    // row is selected here.
    if (QTreeWidgetItem* item = table_->topLevelItem(current)) {
        table_->setCurrentItem(item);
        table_->scrollToItem(item);
    }
    table_->setFocus();
}

void LevelListDialog::Open() {
    QTreeWidgetItem* item = table_->currentItem();
    // A level that cannot be opened is greyed and cannot be chosen.
    if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled)) return;
    chosen_ = table_->indexOfTopLevelItem(item);
    accept();
}

void LevelListDialog::done(int result) {
    // Drops a choice left from an earlier showing of the same dialog.
    if (result == Rejected) chosen_.reset();
    QDialog::done(result);
}

}  // namespace zeph
