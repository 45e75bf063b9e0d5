/*
 * Turns wheel, key and mouse events on the view into a zoom and a display origin. Every change
 * ends in Apply, which limits the origin, hands both values to the view and then calls `changed`.
 * The view holds the zoom and the origin; this object keeps only whether Space is down and where a
 * pan last was.
 */
#include "app/designer/field_zoom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "app/classic/zeph_view.h"
#include "model/scene.h"

namespace zeph {

FieldZoom::FieldZoom(CZephView& view) : QObject(&view), view_(view) {
    view_.installEventFilter(this);
}

double FieldZoom::zoom() const { return view_.DisplayZoom(); }

// Scale() already includes the display zoom, so dividing it out leaves the fitted scale: with
// Scale() 3 at zoom 2 the fit is 1.5, and zoom 4 gives 6.
double FieldZoom::ScaleAt(double zoom) const { return view_.Scale() / view_.DisplayZoom() * zoom; }

void FieldZoom::ZoomIn(std::optional<QPointF> anchor) {
    for (const double step : ZOOM_STEPS) {
        // Strictly greater, so 2 goes to 3, a zoom of 2.5 also goes to 3, and at 8 nothing
        // happens.
        if (step > zoom()) {
            SetZoom(step, anchor);
            return;
        }
    }
}

void FieldZoom::ZoomOut(std::optional<QPointF> anchor) {
    for (auto it = std::rbegin(ZOOM_STEPS); it != std::rend(ZOOM_STEPS); ++it) {
        if (*it < zoom()) {
            SetZoom(*it, anchor);
            return;
        }
    }
}

void FieldZoom::ResetZoom() { SetZoom(1); }

void FieldZoom::SetZoom(double zoom, std::optional<QPointF> anchor) {
    zoom = std::clamp(zoom, ZOOM_STEPS[0], std::end(ZOOM_STEPS)[-1]);
    const QPointF at = anchor.value_or(QPointF(view_.width() / 2.0, view_.height() / 2.0));
    const QPointF field = view_.ToField(at);
    // Solves origin + field * scale = at. With the anchor at 300 over field point 100, a new scale
    // of 4 gives origin -100. Near an edge the clamping in Apply may still shift the point.
    Apply(zoom, at - field * ScaleAt(zoom));
}

void FieldZoom::PanBy(QPointF delta) { Apply(zoom(), view_.DisplayOrigin() + delta); }

QPointF FieldZoom::Clamped(double zoom, QPointF origin) const {
    const double scale = ScaleAt(zoom);
    // A view 800 wide showing a field scaled to 1200 allows origins from -400 to 0. A field that
    // fits gets 0 for both limits, which pins it to the top left and keeps std::clamp's bounds in
    // order.
    const double low_x = std::min(0.0, view_.width() - FIELD_WIDTH * scale);
    const double low_y = std::min(0.0, view_.height() - FIELD_HEIGHT * scale);
    return QPointF(std::clamp(origin.x(), low_x, 0.0), std::clamp(origin.y(), low_y, 0.0));
}

void FieldZoom::Apply(double zoom, QPointF origin) {
    const QPointF clamped = Clamped(zoom, origin);
    // A pan pushed against an edge clamps to the same origin and ends here, without a repaint or a
    // call to `changed`.
    if (zoom == view_.DisplayZoom() && clamped == view_.DisplayOrigin()) return;
    view_.SetDisplayZoom(zoom, clamped);
    if (changed) changed();
}

bool FieldZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_) return false;
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
            const int dy = wheel->angleDelta().y();
            if (dy > 0) ZoomIn(wheel->position());
            if (dy < 0) ZoomOut(wheel->position());
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
            // A held key repeats as presses and releases; those are swallowed but must not clear
            // the flag.
            if (!key->isAutoRepeat()) space_held_ = event->type() == QEvent::KeyPress;
            return true;
        }
        case QEvent::FocusOut:
            // The release of Space may go to another widget now, which would leave the flag set.
            space_held_ = false;
            return false;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool pans = mouse->button() == Qt::MiddleButton ||
                              (mouse->button() == Qt::LeftButton && space_held_);
            if (!pans) return false;
            pan_from_ = mouse->position();
            return true;
        }
        case QEvent::MouseMove: {
            if (!pan_from_) return false;
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            PanBy(at - *pan_from_);
            // Each move is measured from the last one, so turning back at an edge moves the field
            // at once.
            pan_from_ = at;
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            if (!pan_from_) return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
            if (event->type() == QEvent::MouseButtonRelease) pan_from_.reset();
            return true;
        }
        // The limits depend on the view's size, so an origin allowed before may now lie outside
        // them.
        case QEvent::Resize:
            // After the view has taken its new size and scale.
            QMetaObject::invokeMethod(
                this, [this] { Apply(zoom(), view_.DisplayOrigin()); }, Qt::QueuedConnection);
            return false;
        default:
            return false;
    }
}

}  // namespace zeph
