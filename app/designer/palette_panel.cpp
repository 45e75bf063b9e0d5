/*
 * Builds the palette as four checkable buttons in one exclusive group, so that checking one tool
 * unchecks the one before. The buttons themselves hold the choice, and Tool() reads it from them.
 * A button with an item can also be dragged: it writes the item's number as text into the drag's
 * MIME data, and ItemOfMime() turns such data back into an item.
 */
#include "app/designer/palette_panel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDrag>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zeph {

namespace {

// A tool button that is also dragged onto the field as the object it places.
class PaletteButton final : public QToolButton {
  public:
    PaletteButton(std::optional<PaletteItem> item, const QString& name, QWidget* parent)
        : QToolButton(parent), item_(item) {
        setObjectName(name);
        setCheckable(true);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) press_ = event->position().toPoint();
        QToolButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Short moves stay a click, and the select button, having no item, is not dragged at all.
        // Pressed at (10, 10) and moved to (14, 13), the mouse has gone 4 + 3 = 7, which is no
        // drag yet if the start distance is 10.
        if (!item_ || !(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - press_).manhattanLength() <
                QApplication::startDragDistance()) {
            QToolButton::mouseMoveEvent(event);
            return;
        }
        // Lifted before the drag takes over the mouse, the button neither stays drawn pressed nor
        // counts as clicked, so a drag leaves the chosen tool as it was.
        setDown(false);
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(PALETTE_MIME_TYPE),
                      QByteArray::number(static_cast<int>(*item_)));
        auto* drag = new QDrag(this);
        // The drag owns the MIME data from here on, and Qt disposes of the drag itself, so neither
        // is deleted here.
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

  private:
    std::optional<PaletteItem> item_;
    QPoint press_;
};

}  // namespace

PalettePanel::PalettePanel(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    select_ = new PaletteButton(std::nullopt, QStringLiteral("paletteSelect"), this);
    positive_ =
        new PaletteButton(PaletteItem::PositiveCharge, QStringLiteral("palettePositive"), this);
    negative_ =
        new PaletteButton(PaletteItem::NegativeCharge, QStringLiteral("paletteNegative"), this);
    region_ = new PaletteButton(PaletteItem::Region, QStringLiteral("paletteRegion"), this);
    for (QToolButton* button : {select_, positive_, negative_, region_}) {
        group_->addButton(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    select_->setChecked(true);
    Retranslate();
}

std::optional<PaletteItem> PalettePanel::Tool() const {
    if (positive_->isChecked()) return PaletteItem::PositiveCharge;
    if (negative_->isChecked()) return PaletteItem::NegativeCharge;
    if (region_->isChecked()) return PaletteItem::Region;
    return std::nullopt;
}

void PalettePanel::SelectTool() { select_->setChecked(true); }

std::optional<PaletteItem> PalettePanel::ItemOfMime(const QByteArray& data) {
    bool ok = false;
    const int value = data.toInt(&ok);
    if (!ok) return std::nullopt;
    // The number is compared with the known items before it becomes one: "abc" already fails the
    // parse, and a number that no item has falls through to nullopt instead of being cast to a
    // meaningless PaletteItem.
    for (const PaletteItem item :
         {PaletteItem::PositiveCharge, PaletteItem::NegativeCharge, PaletteItem::Region}) {
        if (static_cast<int>(item) == value) return item;
    }
    return std::nullopt;
}

void PalettePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void PalettePanel::Retranslate() {
    select_->setText(tr("選択"));
    positive_->setText(tr("＋ 電荷"));
    negative_->setText(tr("− 電荷"));
    region_->setText(tr("磁界"));
    select_->setToolTip(tr("クリックで選択、ドラッグで移動"));
    positive_->setToolTip(tr("クリックした所に正の電荷を置きます（ドラッグでも置けます）"));
    negative_->setToolTip(tr("クリックした所に負の電荷を置きます（ドラッグでも置けます）"));
    region_->setToolTip(tr("クリックした所に磁界を置きます（ドラッグでも置けます）"));
}

}  // namespace zeph
