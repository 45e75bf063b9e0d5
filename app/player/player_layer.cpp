#include "app/player/player_layer.h"

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "model/convert.h"
#include "model/scene.h"
#include "play/marker.h"
#include "play/particle_force.h"
#include "render/field_views.h"

namespace zeph {

namespace {

const QColor MARKER_FILL(0xFF, 0x8C, 0x00);     // in no charge's colour nor the goal's
const QColor MARKER_LINE(0x40, 0x40, 0x40);     // outline and velocity line
const QColor BEST_PATH(0xA0, 0xA0, 0xA0, 153);  // light grey, 60 %
const QColor GHOST_MARKER(0x80, 0x80, 0x80);    // hollow
const QColor LAST_PATH(0xFF, 0xA8, 0x60, 102);  // light orange, 40 %
const QColor HINT_PATH(0x1E, 0x8C, 0x7E, 110);  // faint teal
const QColor HINT_MARK(0x1E, 0x8C, 0x7E, 190);
constexpr double HINT_MARK_SIZE = 6;   // from the mark's centre to its tip
const QColor COAST(0x8E, 0x24, 0xAA);  // purple: no charge's, path's or marker's colour
const QColor FORCE(0xB3, 0x47, 0x00);  // the marker's orange, darkened
constexpr double FORCE_WIDTH = 1.5;
constexpr double MARKER_OUTLINE = 1.5;
constexpr double PATH_WIDTH = 1.5;
// The coast is a dot per tick, so that the dots' spacing shows the speed.
constexpr double COAST_DOT_RADIUS = 1.5;
constexpr double COAST_END_SIZE = 5;  // half the cross's arms, the ring's radius
constexpr double COAST_END_WIDTH = 2;
// More boxes than this cost more to build, paint and send than the pixels between them.
constexpr std::size_t MAX_COAST_BOXES = 8;
// Boxes to repaint this close are repainted as one.
constexpr int MERGE_GAP = 2;
// Field pixels beyond each edge of the field, more than any disc, mark or marker of the layer
// reaches from its point: one whose point lies further out is not drawn, and the boxes to repaint
// are clamped to the field widened by this, so that no position, however far off the field,
// overflows their arithmetic.
constexpr int BOX_MARGIN = 64;
const QRect WIDENED_FIELD(-BOX_MARGIN, -BOX_MARGIN, FIELD_WIDTH + 2 * BOX_MARGIN,
                          FIELD_HEIGHT + 2 * BOX_MARGIN);

// The key caps of a replay: their side and the gap between them, in field pixels, from the
// field's bottom left corner.
constexpr int KEY_CAP = 14;
constexpr int KEY_CAP_GAP = 2;
constexpr int KEY_CAPS_MARGIN = 6;
const QColor KEY_CAP_LIT(0xFF, 0x8C, 0x00);  // the marker's orange
const QColor KEY_CAP_UNLIT(0xFF, 0xFF, 0xFF, 200);
const QColor KEY_CAP_LINE(0x40, 0x40, 0x40);

// A disc of up to `reach` field pixels drawn by `draw` around (0, 0), as a picture of `scale`
// device pixels per field pixel whose middle pixel holds the centre.
QImage DiscPicture(double scale, qreal ratio, double reach,
                   const std::function<void(QPainter&)>& draw) {
    const int half = static_cast<int>(std::ceil(reach * scale));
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

// Whether a drawing around field point (x, y) may show: the point lies in the widened field (a
// point that is not a number does not).
bool NearTheField(double x, double y) {
    return x >= WIDENED_FIELD.left() && x <= WIDENED_FIELD.right() + 1 &&
           y >= WIDENED_FIELD.top() && y <= WIDENED_FIELD.bottom() + 1;
}

// Draws a disc picture with its middle pixel on the device pixel nearest to field point (x, y).
// The painter maps the view's logical pixels.
void DrawDisc(QPainter& painter, const QImage& disc, double x, double y, double scale,
              qreal ratio) {
    if (!NearTheField(x, y)) return;
    const int half = disc.width() / 2;
    const double left = std::floor(x * scale) - half;
    const double top = std::floor(y * scale) - half;
    painter.drawImage(QPointF(left / ratio, top / ratio), disc);
}

QRect RectOf(const PixelBox& box) {
    const int left = std::clamp(box.left, WIDENED_FIELD.left(), WIDENED_FIELD.right() + 1);
    const int top = std::clamp(box.top, WIDENED_FIELD.top(), WIDENED_FIELD.bottom() + 1);
    const int right = std::clamp(box.right, WIDENED_FIELD.left(), WIDENED_FIELD.right() + 1);
    const int bottom = std::clamp(box.bottom, WIDENED_FIELD.top(), WIDENED_FIELD.bottom() + 1);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The whole pixel (floor) that holds field coordinate `v`, clamped to [-BOX_MARGIN,
// size + BOX_MARGIN].
int ClampedPixel(double v, int size) {
    const double low = -BOX_MARGIN;
    const double high = size + BOX_MARGIN;
    return TruncToInt32(std::floor(std::clamp(v, low, high)));
}

// The field pixels a drawing of up to `reach` pixels around (x, y) may touch, antialiasing and
// the rounding to device pixels included.
QRect BoxAround(double x, double y, double reach) {
    const int left = ClampedPixel(x - reach, FIELD_WIDTH) - 2;
    const int top = ClampedPixel(y - reach, FIELD_HEIGHT) - 2;
    const int size = TruncToInt32(std::ceil(2 * reach)) + 5;
    return QRect(left, top, size, size);
}

bool Finite(const TrackPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool SamePoint(const TrackPoint& a, const TrackPoint& b) { return a.x == b.x && a.y == b.y; }

// Where a coast's end mark stands: its last point, when it ends within its ticks.
std::optional<TrackPoint> EndMarkAt(const std::vector<TrackPoint>& coast, CoastEnd end) {
    if (end == CoastEnd::Going || coast.empty() || !Finite(coast.back())) return std::nullopt;
    return coast.back();
}

// The region of `boxes`, those that overlap or nearly touch made one box around them: overlapping
// boxes would cut each other into bands and slivers, each a blit and a request of its own.
QRegion MergedRegion(std::vector<QRect> boxes) {
    std::erase_if(boxes, [](const QRect& box) { return box.isEmpty(); });
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                const QRect near = boxes[i].adjusted(-MERGE_GAP, -MERGE_GAP, MERGE_GAP, MERGE_GAP);
                if (near.intersects(boxes[j])) {
                    boxes[i] |= boxes[j];
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                } else {
                    ++j;
                }
            }
        }
    }
    QRegion region;
    for (const QRect& box : boxes) region += box;
    return region;
}

// A triangle pointing the way `arrow` pushes (y grows downwards), filled for a press and hollow
// for a release.
void DrawHintMark(QPainter& painter, const PlayerLayer::HintMark& mark) {
    if (!Finite(mark.at)) return;
    double dx = 0;
    double dy = 0;
    switch (mark.arrow) {
        case Arrow::Left:
            dx = -1;
            break;
        case Arrow::Up:
            dy = -1;
            break;
        case Arrow::Right:
            dx = 1;
            break;
        case Arrow::Down:
            dy = 1;
            break;
    }
    const QPointF centre(mark.at.x, mark.at.y);
    const QPointF along(dx * HINT_MARK_SIZE, dy * HINT_MARK_SIZE);
    const QPointF across(-dy * HINT_MARK_SIZE * 0.7, dx * HINT_MARK_SIZE * 0.7);
    const QPointF triangle[3] = {centre + along, centre - along * 0.6 + across,
                                 centre - along * 0.6 - across};
    painter.setPen(QPen(HINT_MARK, 1.2));
    painter.setBrush(mark.down ? QBrush(HINT_MARK) : QBrush(Qt::NoBrush));
    painter.drawPolygon(triangle, 3);
}

}  // namespace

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

void PlayerLayer::SetHint(const Track* track, std::vector<HintMark> marks) {
    hint_ = track;
    hint_path_ = PathOf(track);
    hint_marks_ = std::move(marks);
    all_changed_ = true;
    paths_stale_ = true;
}

void PlayerLayer::SetFieldViews(std::vector<QImage> pictures) {
    field_views_ = std::move(pictures);
    all_changed_ = true;
    paths_stale_ = true;
}

void PlayerLayer::SetCoast(std::span<const TrackPoint> points, CoastEnd end) {
    coast_.assign(points.begin(), points.end());
    coast_end_ = end;
}

void PlayerLayer::AddCoastChange(std::vector<QRect>& changed) const {
    std::vector<QRect> boxes;
    const auto add_dots_missing_from = [&boxes](const std::vector<TrackPoint>& from,
                                                const std::vector<TrackPoint>& other) {
        for (const TrackPoint& p : from) {
            if (Finite(p) && std::none_of(other.begin(), other.end(),
                                          [&p](const TrackPoint& q) { return SamePoint(p, q); })) {
                boxes.push_back(BoxAround(p.x, p.y, COAST_DOT_RADIUS));
            }
        }
    };
    add_dots_missing_from(coast_, painted_coast_);
    add_dots_missing_from(painted_coast_, coast_);
    const std::optional<TrackPoint> mark = EndMarkAt(coast_, coast_end_);
    const std::optional<TrackPoint> painted_mark = EndMarkAt(painted_coast_, painted_coast_end_);
    const bool same_mark = coast_end_ == painted_coast_end_ &&
                           mark.has_value() == painted_mark.has_value() &&
                           (!mark || SamePoint(*mark, *painted_mark));
    if (!same_mark) {
        if (mark) boxes.push_back(BoxAround(mark->x, mark->y, COAST_END_SIZE + COAST_END_WIDTH));
        if (painted_mark) {
            boxes.push_back(
                BoxAround(painted_mark->x, painted_mark->y, COAST_END_SIZE + COAST_END_WIDTH));
        }
    }
    if (boxes.size() > MAX_COAST_BOXES) {
        QRect all;
        for (const QRect& box : boxes) all |= box;
        changed.push_back(all);
    } else {
        changed.insert(changed.end(), boxes.begin(), boxes.end());
    }
}

void PlayerLayer::PaintCoast(QPainter& painter, double scale, qreal ratio) const {
    for (const TrackPoint& p : coast_) {
        if (Finite(p)) DrawDisc(painter, coast_dot_, p.x, p.y, scale, ratio);
    }
    if (coast_end_ == CoastEnd::Going || coast_.empty() ||
        !NearTheField(coast_.back().x, coast_.back().y)) {
        return;
    }
    const double field = scale / ratio;
    // Centred as the dots are, on the middle of the device pixel that holds the point.
    const QPointF at((std::floor(coast_.back().x * scale) + 0.5) / ratio,
                     (std::floor(coast_.back().y * scale) + 0.5) / ratio);
    const double size = COAST_END_SIZE * field;
    painter.setPen(QPen(COAST, COAST_END_WIDTH * field, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (coast_end_ == CoastEnd::Goal) {
        painter.drawEllipse(at, size, size);
    } else {
        painter.drawLine(at + QPointF(-size, -size), at + QPointF(size, size));
        painter.drawLine(at + QPointF(-size, size), at + QPointF(size, -size));
    }
}

void PlayerLayer::PaintPaths(QPainter& painter) const {
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion clip = engine != nullptr ? engine->systemClip() : QRegion();
    if (clip.isEmpty()) {
        painter.drawImage(QPointF(0, 0), paths_);
        return;
    }
    const QTransform to_view = painter.deviceTransform().inverted();
    const qreal ratio = paths_.devicePixelRatio();
    const QRectF picture(QPointF(0, 0), paths_.deviceIndependentSize());
    for (const QRect& box : clip) {
        const QRectF target = QRectF(to_view.mapRect(QRectF(box)).toAlignedRect()) & picture;
        if (target.isEmpty()) continue;
        painter.drawImage(target, paths_, QRectF(target.topLeft() * ratio, target.size() * ratio));
    }
}

void PlayerLayer::SetForceArrow(bool on, double typical) {
    force_on_ = on;
    force_typical_ = typical;
}

std::optional<PlayerLayer::ForceArrowShape> PlayerLayer::ForceArrow() const {
    if (!force_on_) return std::nullopt;
    const Particle& p = world_.scene.particle;
    const bool running = world_.run.flags.running;
    const FieldVector force =
        ForceOnParticle(world_.scene, p.x, p.y, running ? p.vx : p.launch.start_vx,
                        running ? p.vy : p.launch.start_vy);
    const double magnitude = std::hypot(force.ax, force.ay);
    const double length = FieldArrowLength(magnitude, force_typical_);
    if (length == 0 || !NearTheField(p.x, p.y)) return std::nullopt;
    const QPointF u(force.ax / magnitude, force.ay / magnitude);
    const QPointF from = QPointF(p.x, p.y) + u * MARKER_RADIUS;
    return ForceArrowShape{from, from + u * length, std::min(5.0, length * 0.45)};
}

QRect PlayerLayer::ForceRect() const {
    if (!force_on_) return {};
    const Particle& p = world_.scene.particle;
    return BoxAround(p.x, p.y, MARKER_RADIUS + ARROW_MAX_LENGTH + FORCE_WIDTH);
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
        const double reach = MARKER_RADIUS + MARKER_OUTLINE_WIDTH + MARKER_ANTIALIAS_MARGIN;
        marker_disc_ = DiscPicture(scale, ratio, reach, [](QPainter& painter) {
            painter.setPen(QPen(MARKER_LINE, MARKER_OUTLINE));
            painter.setBrush(MARKER_FILL);
            painter.drawEllipse(QPointF(0, 0), MARKER_RADIUS, MARKER_RADIUS);
        });
        ghost_disc_ = DiscPicture(scale, ratio, reach, [](QPainter& painter) {
            painter.setPen(QPen(GHOST_MARKER, MARKER_OUTLINE));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(0, 0), MARKER_RADIUS, MARKER_RADIUS);
        });
        coast_dot_ = DiscPicture(scale, ratio, COAST_DOT_RADIUS + 1, [](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(COAST);
            painter.drawEllipse(QPointF(0, 0), COAST_DOT_RADIUS, COAST_DOT_RADIUS);
        });
    }
    if (!paths_stale_ && running == paths_running_) return;
    paths_stale_ = false;
    paths_running_ = running;
    const bool last_shown = last_ != nullptr && !running;
    const bool best_shown = ghosts_ && best_ != nullptr;
    paths_blank_ = field_views_.empty() && hint_ == nullptr && !last_shown && !best_shown;
    if (paths_blank_) return;
    const QSize size(static_cast<int>(std::ceil(FIELD_WIDTH * scale)),
                     static_cast<int>(std::ceil(FIELD_HEIGHT * scale)));
    if (paths_.size() != size) paths_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    paths_.setDevicePixelRatio(1);
    paths_.fill(Qt::transparent);
    QPainter painter(&paths_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    DrawFieldViewPictures(painter, field_views_);
    if (hint_ != nullptr) {
        painter.setPen(QPen(HINT_PATH, 2.5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hint_path_);
        for (const HintMark& mark : hint_marks_) DrawHintMark(painter, mark);
    }
    painter.setBrush(Qt::NoBrush);
    if (last_shown) {
        painter.setPen(QPen(LAST_PATH, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(last_path_);
    }
    if (best_shown) {
        painter.setPen(QPen(BEST_PATH, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(best_path_);
    }
    painter.end();
    paths_.setDevicePixelRatio(ratio);
}

void PlayerLayer::Paint(QPainter& painter) {
    // The pictures are blitted a device pixel to a pixel, from the view's own coordinates moved
    // to where the field's top left is shown.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const double scale = painter.worldTransform().m11() * ratio;
    UpdatePictures(scale, ratio);
    painter.save();
    painter.setTransform(
        QTransform::fromTranslate(painter.worldTransform().dx(), painter.worldTransform().dy()));
    if (!paths_blank_) PaintPaths(painter);
    PaintCoast(painter, scale, ratio);
    if (ghosts_ && best_ != nullptr) {
        if (const std::optional<TrackPoint> ghost = GhostPoint()) {
            DrawDisc(painter, ghost_disc_, ghost->x, ghost->y, scale, ratio);
        }
    }
    const Particle& p = world_.scene.particle;
    const bool running = world_.run.flags.running;
    const MarkerShape marker =
        MarkerOf(p.x, p.y, running ? p.vx : p.launch.start_vx, running ? p.vy : p.launch.start_vy);
    if (const std::optional<ForceArrowShape> force = ForceArrow()) {
        const double field = scale / ratio;
        painter.setPen(
            QPen(FORCE, FORCE_WIDTH * field, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(FORCE);
        DrawFieldArrow(painter, force->from * field, force->to * field, force->head * field);
    }
    if (NearTheField(marker.x, marker.y)) {
        const double field = scale / ratio;  // the view's pixels per field pixel
        painter.setPen(QPen(MARKER_LINE, MARKER_OUTLINE * field, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(marker.x, marker.y) * field,
                         QPointF(marker.tip_x, marker.tip_y) * field);
        DrawDisc(painter, marker_disc_, marker.x, marker.y, scale, ratio);
    }
    painter.restore();
    PaintKeyCaps(painter);
}

QRect PlayerLayer::KeyCapRect(Arrow arrow) {
    // As on a keyboard: up above down, left and right beside down.
    const int step = KEY_CAP + KEY_CAP_GAP;
    const int left = KEY_CAPS_MARGIN;
    const int bottom_row = FIELD_HEIGHT - KEY_CAPS_MARGIN - KEY_CAP;
    switch (arrow) {
        case Arrow::Left:
            return {left, bottom_row, KEY_CAP, KEY_CAP};
        case Arrow::Up:
            return {left + step, bottom_row - step, KEY_CAP, KEY_CAP};
        case Arrow::Right:
            return {left + 2 * step, bottom_row, KEY_CAP, KEY_CAP};
        case Arrow::Down:
            break;
    }
    return {left + step, bottom_row, KEY_CAP, KEY_CAP};
}

QRect PlayerLayer::KeyCapsRect() {
    QRect all;
    for (const Arrow arrow : ALL_ARROWS) all |= KeyCapRect(arrow);
    return all.adjusted(-2, -2, 2, 2);
}

void PlayerLayer::PaintKeyCaps(QPainter& painter) const {
    if (!replay_keys_) return;
    painter.save();
    for (const Arrow arrow : ALL_ARROWS) {
        const QRectF cap = QRectF(KeyCapRect(arrow)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(KEY_CAP_LINE, 1));
        painter.setBrush(replay_keys_->Has(arrow) ? KEY_CAP_LIT : KEY_CAP_UNLIT);
        painter.drawRoundedRect(cap, 2.5, 2.5);
        // The arrow's triangle, pointing its way.
        const QPointF c = cap.center();
        const double r = KEY_CAP * 0.28;
        QPointF tip(0, -r), left(-r, r * 0.6), right(r, r * 0.6);
        const int quarter_turns = arrow == Arrow::Up      ? 0
                                  : arrow == Arrow::Right ? 1
                                  : arrow == Arrow::Down  ? 2
                                                          : 3;
        QTransform turn;
        turn.rotate(90.0 * quarter_turns);
        QPolygonF triangle({c + turn.map(tip), c + turn.map(left), c + turn.map(right)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(KEY_CAP_LINE);
        painter.drawPolygon(triangle);
    }
    painter.restore();
}

QRegion PlayerLayer::TakeChanged() {
    const QRect marker = MarkerRect();
    const std::optional<QRect> ghost = GhostRect();
    std::vector<QRect> boxes;
    if (all_changed_) {
        boxes.emplace_back(0, 0, FIELD_WIDTH, FIELD_HEIGHT);
        all_changed_ = false;
    } else {
        if (marker != painted_marker_) boxes.insert(boxes.end(), {marker, painted_marker_});
        if (ghost != painted_ghost_) {
            if (ghost) boxes.push_back(*ghost);
            if (painted_ghost_) boxes.push_back(*painted_ghost_);
        }
    }
    AddCoastChange(boxes);
    const std::optional<ForceArrowShape> force = ForceArrow();
    const QRect force_rect = ForceRect();
    if (force != painted_force_ || force_rect != painted_force_rect_) {
        boxes.insert(boxes.end(), {force_rect, painted_force_rect_});
    }
    painted_force_ = force;
    painted_force_rect_ = force_rect;
    painted_marker_ = marker;
    painted_ghost_ = ghost;
    painted_coast_ = coast_;
    painted_coast_end_ = coast_end_;
    if (replay_keys_ != painted_keys_) boxes.push_back(KeyCapsRect());
    painted_keys_ = replay_keys_;
    return MergedRegion(std::move(boxes));
}

}  // namespace zeph
