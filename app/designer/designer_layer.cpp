/*
 * Draws the designer's overlays above another layer and tells the view what to repaint. Paint lets
 * the lower layer draw first and then, outside a run, adds overlap outlines, charge markers,
 * selection boxes, the paint_over hook and the rubber band, so later items cover earlier ones.
 * Changes are only noted in changed_; TakeChanged hands them out once and clears the note.
 */
#include "app/designer/designer_layer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "edit/design/hit_test.h"

namespace zeph {

namespace {

// Field pixels.
constexpr double SELECTION_GAP = 3;
constexpr double SELECTION_MIN_RADIUS = 6;
constexpr double HANDLE_SIZE = 5;
constexpr double MARKER_RADIUS = 5;

const QColor SELECTION_COLOUR(0x20, 0x20, 0x20);
const QColor OVERLAP_COLOUR(0x50, 0x50, 0x50);
const QColor MARKER_POSITIVE(0x00, 0x00, 0xC0);
const QColor MARKER_NEGATIVE(0xC0, 0x00, 0x00);
const QColor BAND_FILL(0x30, 0x60, 0xC0, 0x28);

}  // namespace

void DesignerLayer::SetRubberBand(std::optional<QRect> band) {
    band_ = band;
    changed_ = true;
}

// The lower layer's region is taken in every case, so its own pending changes are not lost. A run
// that began or ended since the last paint also counts as a change, because the overlays vanish or
// return with it without a call of Changed().
QRegion DesignerLayer::TakeChanged() {
    QRegion region = under_.TakeChanged();
    const bool running = world_.run.flags.running;
    if (changed_ || running != painted_running_) {
        region += QRect(0, 0, FIELD_WIDTH, FIELD_HEIGHT);
        changed_ = false;
        painted_running_ = running;
    }
    return region;
}

void DesignerLayer::Paint(QPainter& painter) {
    under_.Paint(painter);
    painted_running_ = world_.run.flags.running;
    if (painted_running_) return;
    painter.save();
    PaintOverlaps(painter);
    PaintMarkers(painter);
    PaintSelection(painter);
    if (paint_over) paint_over(painter);
    if (band_) {
        QPen pen(SELECTION_COLOUR, 1, Qt::DashLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(BAND_FILL);
        painter.drawRect(QRectF(*band_));
    }
    painter.restore();
}

void DesignerLayer::PaintOverlaps(QPainter& painter) const {
    QPen pen(OVERLAP_COLOUR, 1, Qt::DotLine);
    // A cosmetic pen stays one device pixel wide however the painter is scaled.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const int slot : OverlappingRegions(world_.scene)) {
        const DrawnCircle c = DrawnCircleOf(world_.scene, ObjectRef{ObjectKind::Region, slot});
        painter.drawEllipse(QPointF(c.x, c.y), c.radius, c.radius);
    }
}

void DesignerLayer::PaintMarkers(QPainter& painter) const {
    for (int slot = 0; slot < MAX_CHARGES; ++slot) {
        const PointCharge& charge = world_.scene.charges[slot];
        if (IsFree(charge) || !NeedsMarker(charge)) continue;
        const QColor colour = charge.charge > 0 ? MARKER_POSITIVE : MARKER_NEGATIVE;
        QPen pen(colour, 1.5);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF at(charge.x, charge.y);
        painter.drawEllipse(at, MARKER_RADIUS, MARKER_RADIUS);
        painter.drawLine(at - QPointF(2, 0), at + QPointF(2, 0));
        // The horizontal stroke alone reads as a minus; a positive charge gets the vertical one
        // too.
        if (charge.charge > 0) painter.drawLine(at - QPointF(0, 2), at + QPointF(0, 2));
    }
}

void DesignerLayer::PaintSelection(QPainter& painter) const {
    QPen pen(SELECTION_COLOUR, 1, Qt::DashLine);
    pen.setCosmetic(true);
    for (const ObjectRef ref : selection()) {
        if (!IsUsed(world_.scene, ref)) continue;
        const DrawnCircle c = DrawnCircleOf(world_.scene, ref);
        // A radius of 2 is raised to 6 and gives a box 18 wide; a radius of 45 gives one 96 wide.
        const double r = std::max(c.radius, SELECTION_MIN_RADIUS) + SELECTION_GAP;
        const QRectF box(c.x - r, c.y - r, 2 * r, 2 * r);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(QPen(SELECTION_COLOUR, 1));
        painter.setBrush(Qt::white);
        for (const QPointF corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            // Moving by half the size, 2.5, centres the handle on the corner.
            painter.drawRect(QRectF(corner - QPointF(HANDLE_SIZE / 2, HANDLE_SIZE / 2),
                                    QSizeF(HANDLE_SIZE, HANDLE_SIZE)));
        }
    }
}

}  // namespace zeph
