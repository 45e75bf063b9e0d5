/*
 * Draws a level's medal as a disc and gives its name as text. PaintMedal does all the drawing and
 * takes the fill from MedalColor, so other painting code gets the same picture as the MedalDisc
 * widget. The widget keeps just a medal and a diameter; its paintEvent picks the square and leaves
 * the rest to PaintMedal.
 */
#include "app/player/widgets/medal_disc.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace zeph {

namespace {

const QColor OUTLINE(0x40, 0x40, 0x40);
constexpr double OUTLINE_WIDTH = 1.0;
const QColor STAR(Qt::white);

// A five-pointed star, point up, filling `share` of the disc's radius.
QPolygonF StarIn(const QRectF& disc, double share) {
    // Ten corners, 36 degrees apart, lie on the outer and inner radius in turn. The first is at
    // -90 degrees, which is up because y grows downwards. A disc 20 wide with a share of 0.8 gives
    // radii of 8 and 3.6.
    QPolygonF star;
    const double outer = share * std::min(disc.width(), disc.height()) / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        star << disc.center() + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return star;
}

}  // namespace

QColor MedalColor(Medal medal) {
    switch (medal) {
        case Medal::Par:
        case Medal::Gold:
            return QColor(0xD4, 0xAF, 0x37);
        case Medal::Silver:
            return QColor(0xA8, 0xA9, 0xAD);
        case Medal::Bronze:
            return QColor(0xCD, 0x7F, 0x32);
        case Medal::None:
            break;
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

void PaintMedal(QPainter& painter, const QRectF& box, Medal medal) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The outline is centred on the path: inset by half its width so that it stays in the box.
    const QRectF disc =
        box.adjusted(OUTLINE_WIDTH / 2, OUTLINE_WIDTH / 2, -OUTLINE_WIDTH / 2, -OUTLINE_WIDTH / 2);
    // The brush is cleared too, or the caller's own brush would fill the hollow circle.
    if (medal == Medal::None) {
        painter.setPen(QPen(MedalColor(medal), OUTLINE_WIDTH));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(QPen(OUTLINE, OUTLINE_WIDTH));
        painter.setBrush(MedalColor(medal));
    }
    painter.drawEllipse(disc);
    if (medal == Medal::Par) {
        // The outline's pen is still set here and would draw a dark edge around the star.
        painter.setPen(Qt::NoPen);
        painter.setBrush(STAR);
        painter.drawPolygon(StarIn(disc, 0.8));
    }
    painter.restore();
}

QString MedalText(Medal medal) {
    switch (medal) {
        case Medal::Par:
            return QCoreApplication::translate("zeph::MedalDisc", "パー");
        case Medal::Gold:
            return QCoreApplication::translate("zeph::MedalDisc", "金");
        case Medal::Silver:
            return QCoreApplication::translate("zeph::MedalDisc", "銀");
        case Medal::Bronze:
            return QCoreApplication::translate("zeph::MedalDisc", "銅");
        case Medal::None:
            break;
    }
    return QStringLiteral("—");
}

MedalDisc::MedalDisc(Medal medal, int diameter, QWidget* parent)
    : QWidget(parent), medal_(medal), diameter_(diameter) {
    // Layouts then keep the widget at its size hint, neither stretching nor squeezing it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MedalDisc::SetMedal(Medal medal) {
    if (medal == medal_) return;
    medal_ = medal;
    update();
}

QSize MedalDisc::sizeHint() const { return {diameter_, diameter_}; }

void MedalDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Whatever size the widget is given, the disc stays round and centred: 30 by 20 gives a box of
    // 20 at (5, 0).
    const int side = std::min(width(), height());
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    PaintMedal(painter, box, medal_);
}

}  // namespace zeph
