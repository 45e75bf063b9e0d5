/*
 * Paints the two icons with QPainter. A shared helper clears the image and sets the scale, so the
 * drawing code works in the same coordinates whatever size is asked for.
 */
#include "app/classic/app_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zeph {

namespace {

// Both icons are drawn on a 256-unit canvas scaled to the requested size.
QImage Canvas(int size, QPainter& painter) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared first.
    image.fill(Qt::transparent);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 64 the factor is 0.25, so a 16-unit pen comes out 4 pixels wide.
    painter.scale(size / 256.0, size / 256.0);
    return image;
}

}  // namespace

QImage RenderAppIcon(int size) {
    QPainter painter;
    QImage image = Canvas(size, painter);

    QPainterPath path(QPointF(16, 222));
    path.cubicTo(QPointF(70, 232), QPointF(96, 200), QPointF(106, 164));
    path.cubicTo(QPointF(114, 136), QPointF(124, 122), QPointF(140, 112));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xE8, 0xB4, 0x00), 16, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    // The thinner second stroke over the same path leaves 5.5 units of the darker yellow on each
    // side.
    painter.setPen(QPen(QColor(0xFF, 0xF0, 0x90), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);

    // The gradient's centre lies up and left of the ball's centre at (166, 94), which puts the
    // highlight there.
    QRadialGradient ball(QPointF(140, 70), 110);
    ball.setColorAt(0.0, QColor(0xB8, 0xD4, 0xFF));
    ball.setColorAt(0.45, QColor(0x2F, 0x6F, 0xE0));
    ball.setColorAt(1.0, QColor(0x0C, 0x2A, 0x78));
    painter.setBrush(ball);
    painter.setPen(QPen(QColor(0x0A, 0x1F, 0x5C), 6));
    painter.drawEllipse(QPointF(166, 94), 76, 76);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Both bars are centred on (166, 94), the middle of the ball.
    painter.drawRoundedRect(QRectF(128, 84, 76, 20), 5, 5);
    painter.drawRoundedRect(QRectF(156, 56, 20, 76), 5, 5);
    painter.end();
    return image;
}

QImage RenderRegionIcon(int size) {
    QPainter painter;
    QImage image = Canvas(size, painter);
    painter.setBrush(QColor(0xC0, 0xFF, 0xC0));
    painter.setPen(QPen(QColor(0x3E, 0x9A, 0x3E), 10));
    painter.drawEllipse(QPointF(128, 128), 114, 114);
    const QColor line(0x2F, 0x7A, 0x2F);
    const QPointF centres[] = {{80, 84}, {176, 84}, {80, 172}, {176, 172}};
    for (const QPointF& c : centres) {
        // Brush and pen are set anew on each pass, because the dot leaves the opposite of what the
        // ring needs.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(line, 9));
        painter.drawEllipse(c, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(line);
        painter.drawEllipse(c, 8, 8);
    }
    painter.end();
    return image;
}

}  // namespace zeph
