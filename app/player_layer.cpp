#include "app/player_layer.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "model/scene.h"
#include "play/marker.h"

namespace zeph {

namespace {

const QColor MARKER_FILL(0xFF, 0x8C, 0x00);     // in no charge's colour nor the goal's
const QColor MARKER_LINE(0x40, 0x40, 0x40);     // outline and velocity line
const QColor BEST_PATH(0xA0, 0xA0, 0xA0, 153);  // light grey, 60 %
const QColor GHOST_MARKER(0x80, 0x80, 0x80);    // hollow
const QColor LAST_PATH(0xFF, 0xA8, 0x60, 102);  // light orange, 40 %
constexpr double MARKER_OUTLINE = 1.5;
constexpr double PATH_WIDTH = 1.5;

QPainterPath PathOf(const Track* track) {
    QPainterPath path;
    if (track == nullptr || track->empty()) return path;
    bool open = false;
    for (const TrackPoint& p : track->points) {
        // A point lost to a charge's centre is no place to draw a line to.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            open = false;
            continue;
        }
        if (open) {
            path.lineTo(p.x, p.y);
        } else {
            path.moveTo(p.x, p.y);
            open = true;
        }
    }
    return path;
}

QRect RectOf(const PixelBox& box) {
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

}  // namespace

void PlayerLayer::SetBestTrack(const Track* track) {
    best_ = track;
    best_path_ = PathOf(track);
    all_changed_ = true;
}

void PlayerLayer::SetLastAttempt(const Track* track) {
    last_ = track;
    last_path_ = PathOf(track);
    all_changed_ = true;
}

void PlayerLayer::SetGhosts(bool on) {
    if (ghosts_ == on) return;
    ghosts_ = on;
    all_changed_ = true;
}

std::optional<TrackPoint> PlayerLayer::GhostPoint() const {
    if (!ghosts_ || best_ == nullptr || best_->empty() || !world_.run.flags.running) {
        return std::nullopt;
    }
    const TrackPoint p = best_->At(tick_);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

QRect PlayerLayer::MarkerRect() const {
    const Particle& p = world_.scene.particle;
    const bool running = world_.run.flags.running;
    const MarkerShape marker =
        MarkerOf(p.x, p.y, running ? p.vx : p.launch.start_vx, running ? p.vy : p.launch.start_vy);
    return RectOf(MarkerBox(marker));
}

std::optional<QRect> PlayerLayer::GhostRect() const {
    const std::optional<TrackPoint> ghost = GhostPoint();
    if (!ghost) return std::nullopt;
    return RectOf(MarkerBox(MarkerOf(ghost->x, ghost->y, 0, 0)));
}

void PlayerLayer::Paint(QPainter& painter) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (last_ != nullptr && !world_.run.flags.running) {
        painter.setPen(QPen(LAST_PATH, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(last_path_);
    }
    if (ghosts_ && best_ != nullptr) {
        painter.setPen(QPen(BEST_PATH, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(best_path_);
        if (const std::optional<TrackPoint> ghost = GhostPoint()) {
            painter.setPen(QPen(GHOST_MARKER, MARKER_OUTLINE));
            painter.drawEllipse(QPointF(ghost->x, ghost->y), MARKER_RADIUS, MARKER_RADIUS);
        }
    }
    const Particle& p = world_.scene.particle;
    const bool running = world_.run.flags.running;
    const MarkerShape marker =
        MarkerOf(p.x, p.y, running ? p.vx : p.launch.start_vx, running ? p.vy : p.launch.start_vy);
    if (std::isfinite(marker.x) && std::isfinite(marker.y)) {
        const QPointF centre(marker.x, marker.y);
        const QPen line(MARKER_LINE, MARKER_OUTLINE, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(line);
        painter.drawLine(centre, QPointF(marker.tip_x, marker.tip_y));
        painter.setBrush(MARKER_FILL);
        painter.drawEllipse(centre, MARKER_RADIUS, MARKER_RADIUS);
    }
    painter.restore();
}

QRegion PlayerLayer::TakeChanged() {
    const QRect marker = MarkerRect();
    const std::optional<QRect> ghost = GhostRect();
    QRegion changed;
    if (all_changed_) {
        changed = QRect(0, 0, FIELD_WIDTH, FIELD_HEIGHT);
        all_changed_ = false;
    } else {
        if (marker != painted_marker_) changed += QRegion(marker) + QRegion(painted_marker_);
        if (ghost != painted_ghost_) {
            if (ghost) changed += *ghost;
            if (painted_ghost_) changed += *painted_ghost_;
        }
    }
    painted_marker_ = marker;
    painted_ghost_ = ghost;
    return changed;
}

}  // namespace zeph
