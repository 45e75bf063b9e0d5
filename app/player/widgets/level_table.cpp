/*
 * Fills a tree widget used as a flat table with one item for each level row, and asks for a size
 * that shows its columns without sideways scrolling. The constructor sets everything up, column
 * widths included, and sizeHint() later adds up those widths and a limited number of row heights.
 * Items keep the order of the rows given, so an item's top-level index is also its row's index.
 */
#include "app/player/widgets/level_table.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>

#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/medal_disc.h"

namespace zeph {

namespace {

constexpr int ROWS_SHOWN = 20;

QString TimeText(const std::optional<double>& seconds) {
    return seconds ? ShownSeconds(*seconds) : QStringLiteral("—");
}

QIcon MedalIcon(Medal medal, int side, qreal device_pixel_ratio) {
    QPixmap pixmap(QSize(side, side) * device_pixel_ratio);
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    // A new pixmap's contents are undefined, so it is cleared before the medal is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintMedal(painter, QRectF(0, 0, side, side), medal);
    return QIcon(pixmap);
}

int Column(LevelColumn column) { return static_cast<int>(column); }

}  // namespace

LevelTable::LevelTable(const std::vector<LevelRow>& rows, bool with_cleared, QWidget* parent)
    : QTreeWidget(parent) {
    // Captions stand in the order of LevelColumn's values, which Column() uses as column indexes;
    // the optional one comes last so that leaving it out shifts no other.
    QStringList headers = {tr("番号"), tr("タイトル"), tr("パー"), tr("ベスト"), tr("メダル")};
    if (with_cleared) headers << tr("クリア");
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    headerItem()->setTextAlignment(Column(LevelColumn::Par), right);
    headerItem()->setTextAlignment(Column(LevelColumn::Best), right);
    if (with_cleared) headerItem()->setTextAlignment(Column(LevelColumn::Cleared), Qt::AlignCenter);

    const int icon_side = fontMetrics().ascent();
    setIconSize(QSize(icon_side, icon_side));
    for (const LevelRow& row : rows) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(Column(LevelColumn::Number), row.number);
        item->setText(Column(LevelColumn::Title), row.title);
        item->setText(Column(LevelColumn::Par), TimeText(row.par));
        item->setTextAlignment(Column(LevelColumn::Par), right);
        item->setText(Column(LevelColumn::Best), TimeText(row.best));
        item->setTextAlignment(Column(LevelColumn::Best), right);
        item->setText(Column(LevelColumn::Medal), MedalText(row.medal));
        item->setIcon(Column(LevelColumn::Medal),
                      MedalIcon(row.medal, icon_side, devicePixelRatioF()));
        if (with_cleared) {
            // A best time stands for a clear; no separate flag is read.
            item->setText(Column(LevelColumn::Cleared), row.best ? QStringLiteral("✓") : QString());
            item->setTextAlignment(Column(LevelColumn::Cleared), Qt::AlignCenter);
        }
        if (!row.problem.isEmpty()) {
            // Clearing these flags greys the row and stops it being selected;
            // LevelListDialog::Open() tests the enabled flag.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            for (int column = 0; column < columnCount(); ++column)
                item->setToolTip(column, row.problem);
        }
    }
    const int padding = fontMetrics().height();
    for (int column = 0; column < columnCount(); ++column) {
        resizeColumnToContents(column);
        // One text height of extra width keeps neighbouring columns apart.
        setColumnWidth(column, columnWidth(column) + padding);
    }
}

QSize LevelTable::sizeHint() const {
    const int frame = 2 * frameWidth();
    // Uniform row heights let the first row speak for all; an empty table uses the font's height
    // instead.
    const int row_height = topLevelItemCount() > 0 ? sizeHintForRow(0) : fontMetrics().height();
    // 25 levels ask for 20 rows and a scroll bar, 3 ask for 3 rows without one, and an empty list
    // still leaves room for one row.
    const int rows = std::clamp(topLevelItemCount(), 1, ROWS_SHOWN);
    const int scroll_bar = topLevelItemCount() > rows ? verticalScrollBar()->sizeHint().width() : 0;
    return {header()->length() + scroll_bar + frame,
            header()->sizeHint().height() + rows * row_height + frame};
}

}  // namespace zeph
