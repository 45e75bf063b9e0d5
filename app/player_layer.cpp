#include "app/player_layer.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <functional>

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

// A disc of radius MARKER_RADIUS drawn by `draw` around (0, 0) in field pixels, as a picture of
// `scale` device pixels per field pixel whose middle pixel holds the centre.
QImage DiscPicture(double scale, qreal ratio, const std::function<void(QPainter&)>& draw) {
    const int half = static_cast<int>(
        std::ceil((MARKER_RADIUS + MARKER_OUTLINE_WIDTH + MARKER_ANTIALIAS_MARGIN) * scale));
    QImage picture(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(half + 0.5, half + 0.5);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// Draws a disc picture with its middle pixel on the device pixel nearest to field point (x, y).
// The painter maps the view's logical pixels.
void DrawDisc(QPainter& painter, const QImage& disc, double x, double y, double scale,
              qreal ratio) {
    const int half = disc.width() / 2;
    const double left = std::floor(x * scale) - half;
    const double top = std::floor(y * scale) - half;
    painter.drawImage(QPointF(left / ratio, top / ratio), disc);
}

QRect RectOf(const PixelBox& box) {
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

}  // namespace

void PlayerLayer::SetBestTrack(const Track* track) {
    best_ = track;
    best_path_ = PathOf(track);
    all_changed_ = true;
    paths_stale_ = true;
}

void PlayerLayer::SetLastAttempt(const Track* track) {
    last_ = track;
    last_path_ = PathOf(track);
    all_changed_ = true;
    paths_stale_ = true;
}

void PlayerLayer::SetGhosts(bool on) {
    if (ghosts_ == on) return;
    ghosts_ = on;
    all_changed_ = true;
    paths_stale_ = true;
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

void PlayerLayer::UpdatePictures(double scale, qreal ratio) {
    const bool running = world_.run.flags.running;
    if (scale != pictures_scale_ || ratio != pictures_ratio_) {
        pictures_scale_ = scale;
        pictures_ratio_ = ratio;
        paths_stale_ = true;
        marker_disc_ = DiscPicture(scale, ratio, [](QPainter& painter) {
            painter.setPen(QPen(MARKER_LINE, MARKER_OUTLINE));
            painter.setBrush(MARKER_FILL);
            painter.drawEllipse(QPointF(0, 0), MARKER_RADIUS, MARKER_RADIUS);
        });
        ghost_disc_ = DiscPicture(scale, ratio, [](QPainter& painter) {
            painter.setPen(QPen(GHOST_MARKER, MARKER_OUTLINE));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(0, 0), MARKER_RADIUS, MARKER_RADIUS);
        });
    }
    if (!paths_stale_ && running == paths_running_) return;
    paths_stale_ = false;
    paths_running_ = running;
    const QSize size(static_cast<int>(std::ceil(FIELD_WIDTH * scale)),
                     static_cast<int>(std::ceil(FIELD_HEIGHT * scale)));
    if (paths_.size() != size) paths_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    paths_.setDevicePixelRatio(1);
    paths_.fill(Qt::transparent);
    QPainter painter(&paths_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setBrush(Qt::NoBrush);
    if (last_ != nullptr && !running) {
        painter.setPen(QPen(LAST_PATH, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(last_path_);
    }
    if (ghosts_ && best_ != nullptr) {
        painter.setPen(QPen(BEST_PATH, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(best_path_);
    }
    painter.end();
    paths_.setDevicePixelRatio(ratio);
}

void PlayerLayer::Paint(QPainter& painter) {
    // The pictures are blitted a device pixel to a pixel, from the view's own coordinates.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const double scale = painter.worldTransform().m11() * ratio;
    UpdatePictures(scale, ratio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), paths_);
    if (ghosts_ && best_ != nullptr) {
        if (const std::optional<TrackPoint> ghost = GhostPoint()) {
            DrawDisc(painter, ghost_disc_, ghost->x, ghost->y, scale, ratio);
        }
    }
    const Particle& p = world_.scene.particle;
    const bool running = world_.run.flags.running;
    const MarkerShape marker =
        MarkerOf(p.x, p.y, running ? p.vx : p.launch.start_vx, running ? p.vy : p.launch.start_vy);
    if (std::isfinite(marker.x) && std::isfinite(marker.y)) {
        const double field = scale / ratio;  // the view's pixels per field pixel
        painter.setPen(QPen(MARKER_LINE, MARKER_OUTLINE * field, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(marker.x, marker.y) * field,
                         QPointF(marker.tip_x, marker.tip_y) * field);
        DrawDisc(painter, marker_disc_, marker.x, marker.y, scale, ratio);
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
