/*
 * Builds a tool window that explains the keys, aids, views, colours, goal and medals, paints its
 * picture of two magnets, and works out where the window stands. The constructor fills a scrolled
 * page from the constant tables through small lambdas, and keeps the close button outside the
 * page. SetPicture() fills or hides the label at the page's top, which exists from the start.
 * sizeHint() measures the finished page, and the button and the keys handled here close the window
 * through closeEvent(), which emits closed().
 */
#include "app/player/widgets/how_to_panel.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/medal_disc.h"
#include "model/overlap_pixels.h"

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

// The aids: the coast, and the hint of the course menu.
constexpr Entry AIDS[] = {
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "F7"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel",
                       "ゆくえ: キーを押さないと粒子がどこへ行くかを点で示します")},
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "コース > ヒント"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "クリアできる走りを点線とキーの印で示します")},
};

// The views of 表示, with their keys.
constexpr Entry VIEWS[] = {
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "F2"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "電界の矢印: 止まった粒子にかかる力")},
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "F3"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "電位マップ: 青は正の電位、赤は負の電位")},
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "F4"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "磁界の向き: 磁場が粒子を曲げる向き")},
    {QT_TRANSLATE_NOOP("zeph::HowToPanel", "F6"),
     QT_TRANSLATE_NOOP("zeph::HowToPanel", "粒子にかかる力: いま粒子にかかる電気と磁気の力")},
};

struct MedalEntry {
    Medal medal;
    const char* rule;
};

// Rows appear in this order, best medal first; each rule goes in the third column, beside the disc
// and the medal's name.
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

// Red sits in the low byte and blue in the third: 0x00FF8C00 gives red 0, green 0x8C and blue
// 0xFF. The bits above are ignored and the result is opaque.
QColor ColourOf(Color colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

QImage MagnetPicture(qreal device_pixel_ratio) {
    const QSize size(MAGNET_PICTURE_WIDTH, MAGNET_PICTURE_HEIGHT);
    // The image holds device pixels, 480 x 160 at a ratio of 2, while the ratio set on it lets the
    // drawing below use logical coordinates of 240 x 80.
    QImage image(size * device_pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(device_pixel_ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = 34;
    const double middle = MAGNET_PICTURE_HEIGHT / 2.0;
    // A positive particle comes in from the left along the middle and turns inside the region:
    // clockwise on the screen (to its right) in a region of positive strength, the other way in
    // one of negative strength.
    struct Magnet {
        double centre_x;
        double strength;
        double turn;  // +1 clockwise
    };
    const Magnet magnets[] = {{MAGNET_PICTURE_WIDTH * 0.25, 2000, 1},
                              {MAGNET_PICTURE_WIDTH * 0.75, -2000, -1}};
    const QColor track(0xFF, 0x8C, 0x00);
    for (const Magnet& m : magnets) {
        const QPointF centre(m.centre_x, middle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColourOf(RegionColor(m.strength)));
        painter.drawEllipse(centre, radius, radius);
        // For the left magnet, centred at (60, 40), the track starts at x = 6, runs straight to
        // 39.6 inside the circle, then curves to (65.1, 65.5). Screen y grows downwards, so a turn
        // of +1 bends down, which is to the right of a particle moving right.
        QPainterPath path(QPointF(m.centre_x - radius - 20, middle));
        path.lineTo(m.centre_x - radius * 0.6, middle);
        const QPointF end(m.centre_x + radius * 0.15, middle + m.turn * radius * 0.75);
        path.quadTo(QPointF(m.centre_x + radius * 0.1, middle), end);
        painter.setPen(QPen(track, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        // The curve's control point has almost the same x as its end, so the track arrives nearly
        // vertical and an upright arrowhead fits: its tip is 6 beyond the end, its base 2 before
        // it.
        const QPointF tip = end + QPointF(0, m.turn * 6);
        const QPolygonF head({tip, end + QPointF(-5, -m.turn * 2), end + QPointF(5, -m.turn * 2)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(track);
        painter.drawPolygon(head);
    }
    painter.end();
    return image;
}

HowToPanel::HowToPanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(tr("遊び方"));
    auto* outer = new QVBoxLayout(this);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget(scroll_);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* page = content_;
    picture_ = new QLabel(page);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::Box);
    picture_->hide();
    layout->addWidget(picture_);

    const int indent = QFontMetrics(font()).height();
    const auto heading = [page, layout, indent](const QString& text) {
        // The hidden picture label already counts as one item, so the first heading gets no space
        // above it.
        if (layout->count() > 1) layout->addSpacing(indent / 2);
        layout->addWidget(HeadingLabel(text, 1.0, page));
    };
    const auto table = [layout, indent] {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(indent, 0, 0, 0);
        grid->setHorizontalSpacing(indent);
        grid->setColumnStretch(2, 1);
        layout->addLayout(grid);
        return grid;
    };
    const auto entries = [page, &table](std::span<const Entry> rows) {
        QGridLayout* grid = table();
        for (int row = 0; const Entry& entry : rows) {
            // Top alignment keeps the name level with the first line of a meaning that wraps.
            grid->addWidget(TextLabel(tr(entry.name), page), row, 0, Qt::AlignTop);
            QLabel* meaning = Paragraph(tr(entry.meaning), page);
            // Spans the second column and the stretching third one, so a long text gets the rest
            // of the width.
            grid->addWidget(meaning, row, 1, 1, 2);
            ++row;
        }
    };
    const auto paragraph = [page, layout, indent](const QString& text) {
        QLabel* label = Paragraph(text, page);
        label->setContentsMargins(indent, 0, 0, 0);
        layout->addWidget(label);
    };

    heading(tr("キー"));
    entries(KEYS);
    heading(tr("助け"));
    entries(AIDS);
    heading(tr("表示"));
    entries(VIEWS);

    heading(tr("色の意味"));
    paragraph(
        tr("青い電荷は正の粒子を押し、赤い電荷は引き寄せます。"
           "赤い電荷に触れるとゲームオーバー。"
           "磁場の円は動く粒子を色によって左右どちらかに曲げます。"));
    paragraph(
        tr("緑の磁場は正の粒子を右回りに、青の磁場は左回りに曲げます"
           "（負の粒子は逆、中性の粒子は曲がりません）。"));
    auto* magnets = new QLabel(page);
    magnets->setObjectName(QStringLiteral("magnets"));
    magnets->setPixmap(QPixmap::fromImage(MagnetPicture(devicePixelRatioF())));
    magnets->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(magnets);

    heading(tr("ゴール"));
    QGridLayout* goal = table();
    goal->addWidget(TextLabel(tr("緑の円"), page), 0, 0);
    goal->addWidget(TextLabel(tr("ゴール"), page), 0, 1);
    goal->addWidget(TextLabel(tr("フィールドの外に出てもゲームオーバー。"), page), 1, 0, 1, 3);

    heading(tr("メダル"));
    QGridLayout* medals = table();
    const int diameter = QFontMetrics(font()).ascent();
    for (int row = 0; const MedalEntry& entry : MEDALS) {
        medals->addWidget(new MedalDisc(entry.medal, diameter, page), row, 0, Qt::AlignVCenter);
        medals->addWidget(TextLabel(MedalText(entry.medal), page), row, 1);
        medals->addWidget(TextLabel(tr(entry.rule), page), row, 2);
        ++row;
    }
    paragraph(tr("ヒントを見た走りと、コマ送りやスローを使った走りは銅メダルまでです。"));
    // Takes up spare height, so that the rows stay together at the top when the window is taller
    // than the page.
    layout->addStretch(1);

    // The page's layout is in place by now, as QScrollArea asks; the scroll area takes ownership
    // of the page.
    scroll_->setWidget(content_);
    outer->addWidget(scroll_, 1);
    close_ = AddButton(AddButtonRow(outer), tr("閉じる"), this);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    close_->setFocus();
    // The paragraphs wrap at the picture's width rather than growing the window.
    content_->setMinimumWidth(PICTURE_WIDTH + 2 * indent);
}

QSize HowToPanel::sizeHint() const {
    // The whole page without scrolling; a screen too small for it gets a smaller panel that
    // scrolls (FitHowTo).
    const QMargins margins = layout()->contentsMargins();
    // Room for the vertical bar is included even when no bar shows, so a panel made too short for
    // the page does not lose page width when the bar appears.
    const int scroll_bar = scroll_->verticalScrollBar()->sizeHint().width();
    const int width = content_->minimumWidth() + margins.left() + margins.right() + scroll_bar;
    // The wrapped paragraphs make the height depend on the width, hence heightForWidth(). The rest
    // is the close button and the one gap the outer layout puts above it.
    const int height = content_->heightForWidth(content_->minimumWidth()) + margins.top() +
                       margins.bottom() + layout()->spacing() + close_->sizeHint().height();
    return {width, height};
}

void HowToPanel::SetPicture(const QImage& picture) {
    if (picture.isNull()) {
        picture_->clear();
        picture_->hide();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage shown = picture;
    // Compared in device pixels: at a ratio of 2 a picture 1600 wide is scaled to 800 and shows as
    // 400 logical, while one 600 wide is left alone and shows as 300.
    if (picture.width() > PICTURE_WIDTH * ratio) {
        shown = picture.scaledToWidth(static_cast<int>(PICTURE_WIDTH * ratio),
                                      Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(ratio);
    picture_->setPixmap(pixmap);
    picture_->show();
}

bool HowToPanel::CloseButtonShown() const {
    // A hidden panel gives false too, because isVisible() also needs the button's ancestors to be
    // shown.
    if (!close_->isVisible()) return false;
    const QRect button(close_->mapTo(this, QPoint(0, 0)), close_->size());
    return rect().contains(button);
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
    // QWidget hides only after this handler returns, so a receiver of closed() still finds the
    // panel visible.
    emit closed();
}

QPoint HowToPlace(const QRect& window, const QRect& field, const QRect& goal, const QSize& panel,
                  const QRect& available) {
    // x plus width gives the edge just past the area; QRect::right() would be one pixel less.
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    // With an area from 0 to 1080, a field at 300 and a panel 900 high, the top rises to 180. The
    // max comes last, so a panel higher than the area starts at the area's top.
    const int y = std::max(std::min(field.y(), bottom - panel.height()), available.y());
    const int beside_right = window.x() + window.width();
    const int beside_left = window.x() - panel.width();
    int x = 0;
    if (beside_right + panel.width() <= right) {
        x = beside_right;
    } else if (beside_left >= available.x()) {
        x = beside_left;
    } else {
        const int against_right = right - panel.width();
        const auto covered = [&](int left) {
            const QRect shared = QRect(QPoint(left, y), panel).intersected(goal);
            return shared.isEmpty() ? 0LL
                                    : static_cast<long long>(shared.width()) * shared.height();
        };
        // Strictly less, so equal overlaps, including none on either side, choose the right edge.
        x = covered(available.x()) < covered(against_right) ? available.x() : against_right;
    }
    // A panel wider than the area puts against_right left of the area; this brings it back to the
    // left edge.
    return {std::max(x, available.x()), y};
}

}  // namespace zeph
