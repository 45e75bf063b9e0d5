#include "render/field_views.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

#include "sim/field.h"
#include "sim/substep.h"

namespace zeph {

namespace {

// The arrows' legend: what the arrows show.
constexpr const char* LEGEND_CONTEXT = "zeph::FieldViews";
constexpr const char* PARTICLE_LEGEND = QT_TRANSLATE_NOOP("zeph::FieldViews", "この粒子にかかる力");
constexpr const char* NEUTRAL_LEGEND =
    QT_TRANSLATE_NOOP("zeph::FieldViews", "単位正電荷にかかる力（中性の粒子）");

const QColor INK(64, 64, 64);  // arrows, outlines, lines
const QColor POSITIVE(33, 102, 172);
const QColor NEGATIVE(178, 24, 43);

QImage TransparentField() {
    QImage image(FIELD_WIDTH, FIELD_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool HasFonts() { return QGuiApplication::instance() != nullptr; }

QFont LegendFont() {
    QFont font(QStringLiteral("VL Gothic"));
    font.setPixelSize(13);
    return font;
}

// A legend box in the lower left corner: `mark` draws its symbol into a 24 x 16 box at the
// rectangle's left.
template <typename Mark>
void DrawLegend(QPainter& painter, const QString& text, Mark mark) {
    if (!HasFonts()) return;
    painter.setFont(LegendFont());
    const QFontMetrics metrics(painter.font());
    const int width = 8 + 24 + 6 + metrics.horizontalAdvance(text) + 8;
    const QRectF box(8, FIELD_HEIGHT - 8 - 26, width, 26);
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(box, 4, 4);
    mark(QRectF(box.left() + 8, box.top() + 5, 24, 16));
    painter.setPen(INK);
    painter.drawText(QRectF(box.left() + 38, box.top(), width - 38, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

void DrawArrow(QPainter& painter, QPointF from, QPointF to, double head) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0)) return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const QPointF base = to - u * head;
    painter.drawLine(from, base);
    const QPolygonF tip({to, base + n * (head * 0.45), base - n * (head * 0.45)});
    painter.drawPolygon(tip);
}

// Pixels of arrow for a magnitude: 8 px at the grid's median magnitude `typical`, 8 px more for
// every factor of ten, at most ARROW_MAX_LENGTH; 0 (no arrow) where it would be shorter than 2 px
// or the magnitude is not finite.
double ArrowLength(double magnitude, double typical) {
    if (!std::isfinite(magnitude) || !(magnitude > 0) || !(typical > 0)) return 0;
    const double length = 8 + 8 * std::log10(magnitude / typical);
    if (!(length >= 2)) return 0;
    return std::min(length, ARROW_MAX_LENGTH);
}

bool NearACharge(const Scene& scene, double x, double y) {
    for (const PointCharge& c : scene.charges) {
        if (IsFree(c)) continue;
        if (std::hypot(x - c.x, y - c.y) < std::abs(c.radius) + ARROW_CHARGE_MARGIN) return true;
    }
    return false;
}

// The grid of the potential map: the centres of 5 px cells.
constexpr int MAP_CELL = 5;
constexpr int MAP_COLUMNS = FIELD_WIDTH / MAP_CELL;
constexpr int MAP_ROWS = FIELD_HEIGHT / MAP_CELL;

// The value at `share` (0 to 1) of the sorted values, nearest rank.
double Percentile(const std::vector<double>& sorted, double share) {
    const auto last = static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<std::size_t>(std::lround(share * last))];
}

// Whether a map cell's centre lies inside a used charge's circle: no contour is drawn there.
std::vector<bool> CellsInCharges(const Scene& scene) {
    std::vector<bool> inside(static_cast<std::size_t>(MAP_COLUMNS) * MAP_ROWS, false);
    for (int j = 0; j < MAP_ROWS; ++j) {
        for (int i = 0; i < MAP_COLUMNS; ++i) {
            const double x = (i + 1.0) * MAP_CELL;
            const double y = (j + 1.0) * MAP_CELL;
            for (const PointCharge& c : scene.charges) {
                const double dx = x - c.x;
                const double dy = y - c.y;
                if (!IsFree(c) && dx * dx + dy * dy < c.radius * c.radius) {
                    inside[static_cast<std::size_t>(j) * MAP_COLUMNS +
                           static_cast<std::size_t>(i)] = true;
                    break;
                }
            }
        }
    }
    return inside;
}

void DrawContours(QPainter& painter, const std::vector<double>& v, const std::vector<bool>& skip,
                  double level) {
    const auto at = [&](int i, int j) {
        return v[static_cast<std::size_t>(j) * MAP_COLUMNS + static_cast<std::size_t>(i)];
    };
    const auto point = [](double i, double j) {
        return QPointF((i + 0.5) * MAP_CELL, (j + 0.5) * MAP_CELL);
    };
    // Where the level crosses the edge from corner a (value va) to corner b.
    const auto cross = [&](QPointF a, double va, QPointF b, double vb) {
        const double t = (level - va) / (vb - va);
        return a + (b - a) * t;
    };
    for (int j = 0; j + 1 < MAP_ROWS; ++j) {
        for (int i = 0; i + 1 < MAP_COLUMNS; ++i) {
            const double v00 = at(i, j), v10 = at(i + 1, j), v11 = at(i + 1, j + 1),
                         v01 = at(i, j + 1);
            if (skip[static_cast<std::size_t>(j) * MAP_COLUMNS + static_cast<std::size_t>(i)] ||
                !std::isfinite(v00) || !std::isfinite(v10) || !std::isfinite(v11) ||
                !std::isfinite(v01)) {
                continue;
            }
            const int index = (v00 > level ? 1 : 0) | (v10 > level ? 2 : 0) |
                              (v11 > level ? 4 : 0) | (v01 > level ? 8 : 0);
            if (index == 0 || index == 15) continue;
            const QPointF p00 = point(i, j), p10 = point(i + 1, j), p11 = point(i + 1, j + 1),
                          p01 = point(i, j + 1);
            const QPointF top = cross(p00, v00, p10, v10);
            const QPointF right = cross(p10, v10, p11, v11);
            const QPointF bottom = cross(p01, v01, p11, v11);
            const QPointF left = cross(p00, v00, p01, v01);
            const bool centre_above = (v00 + v10 + v11 + v01) / 4 > level;
            switch (index) {
                case 1:
                case 14:
                    painter.drawLine(left, top);
                    break;
                case 2:
                case 13:
                    painter.drawLine(top, right);
                    break;
                case 3:
                case 12:
                    painter.drawLine(left, right);
                    break;
                case 4:
                case 11:
                    painter.drawLine(right, bottom);
                    break;
                case 6:
                case 9:
                    painter.drawLine(top, bottom);
                    break;
                case 7:
                case 8:
                    painter.drawLine(left, bottom);
                    break;
                case 5:  // v00 and v11 above
                    if (centre_above) {
                        painter.drawLine(left, bottom);
                        painter.drawLine(top, right);
                    } else {
                        painter.drawLine(left, top);
                        painter.drawLine(right, bottom);
                    }
                    break;
                case 10:  // v10 and v01 above
                    if (centre_above) {
                        painter.drawLine(left, top);
                        painter.drawLine(right, bottom);
                    } else {
                        painter.drawLine(left, bottom);
                        painter.drawLine(top, right);
                    }
                    break;
                default:
                    break;
            }
        }
    }
}

// A circular arrow of radius r around `centre` turning in `sense` (None: a ring with a dot).
void DrawTurnMark(QPainter& painter, QPointF centre, double r, TurnSense sense) {
    const double width = std::max(1.8, r / 9);
    if (sense == TurnSense::None) {
        painter.setPen(QPen(INK, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r * 0.5, r * 0.5);
        painter.setBrush(INK);
        painter.drawEllipse(centre, width, width);
        return;
    }
    // Angles grow clockwise on the screen (y downwards): the clockwise arc runs from -60 to 240
    // degrees, the other one back.
    const double sign = sense == TurnSense::Clockwise ? 1.0 : -1.0;
    const double start = -std::numbers::pi / 3;
    const double sweep = sign * 5 * std::numbers::pi / 3;
    constexpr int steps = 48;
    QPainterPath arc;
    for (int k = 0; k <= steps; ++k) {
        const double a = start + sweep * k / steps;
        const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * r;
        if (k == 0) {
            arc.moveTo(p);
        } else {
            arc.lineTo(p);
        }
    }
    const double end = start + sweep;
    const QPointF tip_base = centre + QPointF(std::cos(end), std::sin(end)) * r;
    const QPointF tangent = QPointF(-std::sin(end), std::cos(end)) * sign;
    const QPointF normal(std::cos(end), std::sin(end));
    const double head = std::max(6.0, r * 0.45);
    const QPolygonF tip({tip_base + tangent * head, tip_base + normal * (head * 0.5),
                         tip_base - normal * (head * 0.5)});
    // A pale halo first, so the mark reads on a region's colour as on white.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 170), width + 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
    painter.setPen(QPen(INK, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
    painter.setPen(QPen(INK, 1));
    painter.setBrush(INK);
    painter.drawPolygon(tip);
}

// Radius of a turn mark for a strength: 8 px for the weakest, growing with its square root.
double TurnMarkRadius(double strength, double most) {
    const double r = 5 + 2 * std::sqrt(std::abs(strength));
    if (!std::isfinite(r)) return std::max(8.0, most);
    return std::clamp(r, 8.0, std::max(8.0, most));
}

}  // namespace

std::string_view FieldViewName(FieldView view) {
    switch (view) {
        case FieldView::Arrows:
            return "arrows";
        case FieldView::Potential:
            return "potential";
        case FieldView::Turns:
            return "turns";
    }
    return "?";
}

std::optional<FieldView> FieldViewNamed(std::string_view name) {
    for (const FieldView view : {FieldView::Arrows, FieldView::Potential, FieldView::Turns}) {
        if (FieldViewName(view) == name) return view;
    }
    return std::nullopt;
}

namespace {

struct GridArrow {
    QPointF centre;
    FieldVector a;
    double magnitude;
};

// The arrows' grid and the median of its finite nonzero magnitudes (0 when there is none).
struct ArrowGrid {
    std::vector<GridArrow> arrows;
    double typical = 0;
};

ArrowGrid GridOfArrows(const Scene& scene) {
    SubstepTables tables;
    if (scene.particle.launch.charge == 0.0) {
        BuildUnitChargeTables(scene, tables);
    } else {
        BuildSubstepTables(scene, tables);
    }
    ArrowGrid grid;
    std::vector<double> magnitudes;
    for (int gy = 0; gy < FIELD_HEIGHT / ARROW_GRID; ++gy) {
        for (int gx = 0; gx < FIELD_WIDTH / ARROW_GRID; ++gx) {
            const double x = (gx + 0.5) * ARROW_GRID;
            const double y = (gy + 0.5) * ARROW_GRID;
            if (NearACharge(scene, x, y)) continue;
            const FieldVector a = FieldAt(tables, x, y);
            const double magnitude = std::hypot(a.ax, a.ay);
            grid.arrows.push_back({QPointF(x, y), a, magnitude});
            if (std::isfinite(magnitude) && magnitude > 0) magnitudes.push_back(magnitude);
        }
    }
    if (!magnitudes.empty()) {
        const auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
        std::nth_element(magnitudes.begin(), middle, magnitudes.end());
        grid.typical = *middle;
    }
    return grid;
}

}  // namespace

double FieldArrowTypical(const Scene& scene) { return GridOfArrows(scene).typical; }

double FieldArrowLength(double magnitude, double typical) {
    return ArrowLength(magnitude, typical);
}

void DrawFieldArrow(QPainter& painter, QPointF from, QPointF to, double head) {
    DrawArrow(painter, from, to, head);
}

QImage FieldArrowsImage(const Scene& scene) {
    QImage image = TransparentField();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool neutral = scene.particle.launch.charge == 0.0;
    const ArrowGrid grid = GridOfArrows(scene);
    const std::vector<GridArrow>& arrows = grid.arrows;
    const double typical = grid.typical;
    painter.setPen(QPen(INK, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(INK);
    int drawn = 0;
    for (const GridArrow& arrow : arrows) {
        const double length = ArrowLength(arrow.magnitude, typical);
        if (length == 0) continue;
        ++drawn;
        const QPointF u(arrow.a.ax / arrow.magnitude, arrow.a.ay / arrow.magnitude);
        DrawArrow(painter, arrow.centre - u * (length / 2), arrow.centre + u * (length / 2),
                  std::min(5.0, length * 0.45));
    }
    if (drawn == 0) return image;  // no legend for a field without force
    // In the language of the program's translation; zeph-cli installs none and draws Japanese.
    const QString legend =
        QCoreApplication::translate(LEGEND_CONTEXT, neutral ? NEUTRAL_LEGEND : PARTICLE_LEGEND);
    DrawLegend(painter, legend, [&](QRectF box) {
        painter.setPen(QPen(INK, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(INK);
        const double y = box.center().y();
        DrawArrow(painter, QPointF(box.left() + 2, y), QPointF(box.right() - 2, y), 5);
    });
    return image;
}

QImage PotentialMapImage(const Scene& scene) {
    std::vector<double> v(static_cast<std::size_t>(MAP_COLUMNS) * MAP_ROWS);
    std::vector<double> finite;
    finite.reserve(v.size());
    for (int j = 0; j < MAP_ROWS; ++j) {
        for (int i = 0; i < MAP_COLUMNS; ++i) {
            const double p = PotentialAt(scene, (i + 0.5) * MAP_CELL, (j + 0.5) * MAP_CELL);
            v[static_cast<std::size_t>(j) * MAP_COLUMNS + static_cast<std::size_t>(i)] = p;
            if (std::isfinite(p)) finite.push_back(p);
        }
    }
    QImage image = TransparentField();
    if (finite.empty()) return image;
    std::sort(finite.begin(), finite.end());
    // Each side of zero is scaled to its own clip, so a level of weak negative and strong
    // positive charges still shows both.
    const double low = std::min(0.0, Percentile(finite, 0.02));
    const double high = std::max(0.0, Percentile(finite, 0.98));

    QImage cells(MAP_COLUMNS, MAP_ROWS, QImage::Format_ARGB32);
    for (int j = 0; j < MAP_ROWS; ++j) {
        auto* row = reinterpret_cast<QRgb*>(cells.scanLine(j));
        for (int i = 0; i < MAP_COLUMNS; ++i) {
            const double p =
                v[static_cast<std::size_t>(j) * MAP_COLUMNS + static_cast<std::size_t>(i)];
            double t = 0;
            if (!std::isfinite(p)) {
                row[i] = qRgba(0, 0, 0, 0);
                continue;
            }
            if (p > 0 && high > 0) t = std::min(1.0, p / high);
            if (p < 0 && low < 0) t = -std::min(1.0, p / low);
            const QColor& hue = t >= 0 ? POSITIVE : NEGATIVE;
            row[i] = qRgba(hue.red(), hue.green(), hue.blue(),
                           static_cast<int>(std::lround(std::abs(t) * 190)));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, FIELD_WIDTH, FIELD_HEIGHT), cells);

    // Ten equipotentials, each enclosing a tenth more of the field's sampled area.
    painter.setRenderHint(QPainter::Antialiasing);
    // Opaque, so that the joints of the segments do not darken into dots.
    painter.setPen(QPen(QColor(110, 110, 110), 0.9));
    const std::vector<bool> in_charges = CellsInCharges(scene);
    double previous = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < 10; ++k) {
        const double level = Percentile(finite, 0.05 + 0.1 * k);
        if (level == previous) continue;
        previous = level;
        DrawContours(painter, v, in_charges, level);
    }
    return image;
}

QImage TurnsImage(const Scene& scene) {
    QImage image = TransparentField();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    for (int k = 0; k < MAX_REGIONS; ++k) {
        const MagneticRegion& region = scene.regions[static_cast<std::size_t>(k)];
        if (IsFree(region)) continue;
        painter.setPen(QPen(QColor(48, 48, 48, 200), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(region.x, region.y), region.radius, region.radius);
    }
    for (int k = 0; k < MAX_REGIONS; ++k) {
        const MagneticRegion& region = scene.regions[static_cast<std::size_t>(k)];
        if (IsFree(region)) continue;
        const Turn turn = RegionTurn(scene, k);
        DrawTurnMark(painter, QPointF(region.x, region.y),
                     TurnMarkRadius(region.strength, 0.6 * std::abs(region.radius)), turn.sense);
    }

    // The overlaps: 4 px samples grouped by the set of regions that hold them.
    struct Lens {
        double sum_x = 0, sum_y = 0;
        int count = 0;
        std::vector<QPointF> points;
    };
    std::map<std::uint32_t, Lens> lenses;
    constexpr int step = 4;
    for (int y = step / 2; y < FIELD_HEIGHT; y += step) {
        for (int x = step / 2; x < FIELD_WIDTH; x += step) {
            std::uint32_t mask = 0;
            for (int k = 0; k < MAX_REGIONS; ++k) {
                const MagneticRegion& r = scene.regions[static_cast<std::size_t>(k)];
                if (IsFree(r)) continue;
                const double dx = x - r.x;
                const double dy = y - r.y;
                if (r.radius * r.radius > dx * dx + dy * dy) mask |= 1u << k;
            }
            if (std::popcount(mask) < 2) continue;
            Lens& lens = lenses[mask];
            lens.sum_x += x;
            lens.sum_y += y;
            ++lens.count;
            lens.points.emplace_back(x, y);
        }
    }
    for (const auto& [mask, lens] : lenses) {
        if (lens.count < 6) continue;  // slivers of a few pixels
        QPointF centre(lens.sum_x / lens.count, lens.sum_y / lens.count);
        // A lens cut by a third region need not hold its centroid: take its nearest sample.
        const QPointF* nearest = &lens.points.front();
        double best = std::numeric_limits<double>::infinity();
        for (const QPointF& p : lens.points) {
            const double d = std::hypot(p.x() - centre.x(), p.y() - centre.y());
            if (d < best) {
                best = d;
                nearest = &p;
            }
        }
        centre = *nearest;
        const Turn turn = TurnAt(scene, centre.x(), centre.y());
        double strength = 0;
        for (int k = 0; k < MAX_REGIONS; ++k) {
            if ((mask & (1u << k)) != 0)
                strength += scene.regions[static_cast<std::size_t>(k)].strength;
        }
        // Smaller than a region's own mark and within the lens.
        const double room = 0.35 * std::sqrt(lens.count * step * step / std::numbers::pi);
        const double r = 0.6 * (5 + 2 * std::sqrt(std::abs(strength)));
        DrawTurnMark(painter, centre,
                     std::isfinite(r) ? std::clamp(r, 6.0, std::max(6.0, room)) : 6.0, turn.sense);
    }
    return image;
}

QImage FieldViewImage(const Scene& scene, FieldView view) {
    switch (view) {
        case FieldView::Arrows:
            return FieldArrowsImage(scene);
        case FieldView::Potential:
            return PotentialMapImage(scene);
        case FieldView::Turns:
            return TurnsImage(scene);
    }
    return TransparentField();
}

void DrawFieldViews(QImage& picture, const Scene& scene, std::span<const FieldView> views) {
    QPainter painter(&picture);
    for (const FieldView view : views) painter.drawImage(0, 0, FieldViewImage(scene, view));
}

}  // namespace zeph
