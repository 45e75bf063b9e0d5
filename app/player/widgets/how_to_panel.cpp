#include "app/player/widgets/how_to_panel.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/medal_disc.h"

namespace zeph {

namespace {

// Texts of the tables, translated under the panel's context where they are shown.
struct Entry {
    const char* name;
    const char* meaning;
};

constexpr Entry KEYS[] = {
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "F5"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "スタート")},
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "Esc"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "ストップ")},
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "矢印キー"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "噴射")},
};

struct MedalEntry {
    Medal medal;
    const char* rule;
};

constexpr MedalEntry MEDALS[] = {
    {Medal::Par, QT_TRANSLATE_NOOP("zeph::HowToPanel", "パー以内")},
    {Medal::Gold, QT_TRANSLATE_NOOP("zeph::HowToPanel", "パーの1.05倍以内")},
    {Medal::Silver, QT_TRANSLATE_NOOP("zeph::HowToPanel", "パーの1.25倍以内")},
    {Medal::Bronze, QT_TRANSLATE_NOOP("zeph::HowToPanel", "クリア")},
};

QLabel* Paragraph(const QString& text, QWidget* parent) {
    QLabel* label = TextLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

HowToPanel::HowToPanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(tr("遊び方"));
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::Box);
    picture_->hide();
    layout->addWidget(picture_);

    const int indent = QFontMetrics(font()).height();
    const auto heading = [this, layout, indent](const QString& text) {
        if (layout->count() > 1) layout->addSpacing(indent / 2);
        layout->addWidget(HeadingLabel(text, 1.0, this));
    };
    const auto table = [layout, indent] {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(indent, 0, 0, 0);
        grid->setHorizontalSpacing(indent);
        grid->setColumnStretch(2, 1);
        layout->addLayout(grid);
        return grid;
    };

    heading(tr("キー"));
    QGridLayout* keys = table();
    for (int row = 0; const Entry& key : KEYS) {
        keys->addWidget(TextLabel(tr(key.name), this), row, 0);
        keys->addWidget(TextLabel(tr(key.meaning), this), row, 1);
        ++row;
    }

    heading(tr("色の意味"));
    QLabel* colours = Paragraph(tr("青い電荷は正の粒子を押し、赤い電荷は引き寄せます。"
                                   "赤い電荷に触れるとゲームオーバー。"
                                   "磁場の円は動く粒子を色によって左右どちらかに曲げます。"),
                                this);
    colours->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(colours);

    heading(tr("ゴール"));
    QGridLayout* goal = table();
    goal->addWidget(TextLabel(tr("緑の円"), this), 0, 0);
    goal->addWidget(TextLabel(tr("ゴール"), this), 0, 1);
    goal->addWidget(TextLabel(tr("フィールドの外に出てもゲームオーバー。"), this), 1, 0, 1, 3);

    heading(tr("メダル"));
    QGridLayout* medals = table();
    const int diameter = QFontMetrics(font()).ascent();
    for (int row = 0; const MedalEntry& entry : MEDALS) {
        medals->addWidget(new MedalDisc(entry.medal, diameter, this), row, 0, Qt::AlignVCenter);
        medals->addWidget(TextLabel(MedalText(entry.medal), this), row, 1);
        medals->addWidget(TextLabel(tr(entry.rule), this), row, 2);
        ++row;
    }

    layout->addStretch(1);
    QPushButton* close = AddButton(AddButtonRow(layout), tr("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    close->setFocus();
    // The paragraphs wrap at the picture's width rather than growing the window.
    setMinimumWidth(PICTURE_WIDTH + 2 * indent);
}

void HowToPanel::SetPicture(const QImage& picture) {
    if (picture.isNull()) {
        picture_->clear();
        picture_->hide();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage shown = picture;
    if (picture.width() > PICTURE_WIDTH * ratio) {
        shown = picture.scaledToWidth(static_cast<int>(PICTURE_WIDTH * ratio),
                                      Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(ratio);
    picture_->setPixmap(pixmap);
    picture_->show();
}

void HowToPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            close();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void HowToPanel::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

QPoint HowToPlace(const QRect& window, int field_top, const QSize& panel, const QRect& available) {
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    int x = window.x() + window.width();
    if (x + panel.width() > right) x = right - panel.width();
    const int y = std::min(field_top, bottom - panel.height());
    return {std::max(x, available.x()), std::max(y, available.y())};
}

}  // namespace zeph
