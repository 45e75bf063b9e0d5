#include "render/field_views.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <system_error>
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

// A row of a legend: `mark` draws its symbol into a 24 x 16 box.
struct LegendRow {
    QString text;
    std::function<void(QPainter&, QRectF)> mark;
};

// A legend box in a lower corner of the field, a row of 20 px per entry; the pixels it covers.
std::optional<QRect> DrawLegend(QPainter& painter, const std::vector<LegendRow>& rows, bool right) {
    if (!HasFonts() || rows.empty()) return std::nullopt;
    painter.setFont(LegendFont());
    const QFontMetrics metrics(painter.font());
    int text_width = 0;
    for (const LegendRow& row : rows) {
        text_width = std::max(text_width, metrics.horizontalAdvance(row.text));
    }
    const int width = 8 + 24 + 6 + text_width + 8;
    const int height = 6 + 20 * static_cast<int>(rows.size());
    const QRectF box(right ? FIELD_WIDTH - 8 - width : 8, FIELD_HEIGHT - 8 - height, width, height);
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 4, 4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = box.top() + 3 + 20 * static_cast<double>(i);
        painter.save();
        rows[i].mark(painter, QRectF(box.left() + 8, top + 2, 24, 16));
        painter.restore();
        painter.setPen(INK);
        painter.drawText(QRectF(box.left() + 38, top, width - 38, 20),
                         Qt::AlignVCenter | Qt::AlignLeft, rows[i].text);
    }
    return box.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The legend's rectangle travels with the picture as a text of the image: "x y width height".
constexpr const char* LEGEND_KEY = "zeph-legend";

void KeepLegendRect(QImage& image, const std::optional<QRect>& rect) {
    if (!rect) return;
    image.setText(QString::fromLatin1(LEGEND_KEY), QStringLiteral("%1 %2 %3 %4")
                                                       .arg(rect->x())
                                                       .arg(rect->y())
                                                       .arg(rect->width())
                                                       .arg(rect->height()));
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
    const std::optional<QRect> legend_rect =
        DrawLegend(painter,
                   {{legend,
                     [](QPainter& p, QRectF box) {
                         p.setPen(QPen(INK, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                         p.setBrush(INK);
                         const double y = box.center().y();
                         DrawArrow(p, QPointF(box.left() + 2, y), QPointF(box.right() - 2, y), 5);
                     }}},
                   false);
    painter.end();
    KeepLegendRect(image, legend_rect);
    return image;
}

namespace {

constexpr const char* POTENTIAL_LEGEND =
    QT_TRANSLATE_NOOP("zeph::FieldViews", "電位（単位正電荷あたり）：青は正、白は０、赤は負");
constexpr const char* CONTOUR_LEGEND = QT_TRANSLATE_NOOP("zeph::FieldViews", "等電位線の間隔 %1");

// How much of its strength the tint keeps over the goal and the regions.
constexpr double TINT_OVER_SHAPES = 0.35;
constexpr int TINT_ALPHA = 190;

struct PotentialGrid {
    std::vector<double> v;       // by cell, row by row
    std::vector<double> finite;  // the finite values, sorted
};

PotentialGrid PotentialGridOf(const Scene& scene) {
    PotentialGrid grid;
    grid.v.resize(static_cast<std::size_t>(MAP_COLUMNS) * MAP_ROWS);
    grid.finite.reserve(grid.v.size());
    for (int j = 0; j < MAP_ROWS; ++j) {
        for (int i = 0; i < MAP_COLUMNS; ++i) {
            const double p = PotentialAt(scene, (i + 0.5) * MAP_CELL, (j + 0.5) * MAP_CELL);
            grid.v[static_cast<std::size_t>(j) * MAP_COLUMNS + static_cast<std::size_t>(i)] = p;
            if (std::isfinite(p)) grid.finite.push_back(p);
        }
    }
    std::sort(grid.finite.begin(), grid.finite.end());
    return grid;
}

// 10^e exactly where it can be: a negative power divides, so that 5 * 10^-2 is the double 0.05.
double StepOf(int mantissa, int exponent) {
    return exponent >= 0 ? mantissa * std::pow(10.0, exponent)
                         : mantissa / std::pow(10.0, -exponent);
}

PotentialContours ContoursOf(const std::vector<double>& sorted) {
    PotentialContours contours;
    if (sorted.empty()) return contours;
    // Each side of zero is scaled to its own clip, so a level of weak negative and strong
    // positive charges still shows both.
    contours.low = std::min(0.0, Percentile(sorted, 0.02));
    contours.high = std::max(0.0, Percentile(sorted, 0.98));
    const double span = contours.high - contours.low;
    if (!(span > 0) || !std::isfinite(span)) return contours;
    const int first = static_cast<int>(std::floor(std::log10(span / POTENTIAL_MAX_LINES))) - 1;
    for (int exponent = first; contours.step == 0; ++exponent) {
        for (const int mantissa : {1, 2, 5}) {
            const double step = StepOf(mantissa, exponent);
            const double from = std::floor(contours.low / step) + 1;
            const double to = std::ceil(contours.high / step) - 1;
            // A step that underflows to 0 gives no count at all: a coarser one is tried.
            if (!(step > 0) || !(to - from + 1 <= POTENTIAL_MAX_LINES)) continue;
            contours.step = step;
            for (double k = from; k <= to; ++k) {
                const double level = k * step;
                if (contours.low < level && level < contours.high) {
                    contours.levels.push_back(level);
                }
            }
            break;
        }
    }
    return contours;
}

// The step as the legend writes it: the shortest decimal that reads back as the same double.
QString StepText(double step) {
    std::array<char, 64> digits{};
    const auto [end, error] =
        std::to_chars(digits.data(), digits.data() + digits.size(), step, std::chars_format::fixed);
    if (error != std::errc()) return QString();
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(end - digits.data()));
}

bool InDisc(double x, double y, double cx, double cy, double radius) {
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy < radius * radius;
}

// Marks the pixels whose centres lie in the disc, row by row over its span.
void MarkDisc(std::vector<std::uint8_t>& marked, double cx, double cy, double radius) {
    const double r = std::abs(radius);
    if (!(r > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    const int top = std::max(0, static_cast<int>(std::floor(cy - r)));
    const int bottom = std::min(FIELD_HEIGHT - 1, static_cast<int>(std::ceil(cy + r)));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - cy;
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        const int left = std::max(0, static_cast<int>(std::floor(cx - half)) - 1);
        const int right = std::min(FIELD_WIDTH - 1, static_cast<int>(std::ceil(cx + half)) + 1);
        for (int x = left; x <= right; ++x) {
            if (InDisc(x + 0.5, y + 0.5, cx, cy, r)) {
                marked[static_cast<std::size_t>(y) * FIELD_WIDTH + static_cast<std::size_t>(x)] = 1;
            }
        }
    }
}

// Pales the tint over the goal and every used region.
void PaleOverShapes(QImage& image, const Scene& scene) {
    std::vector<std::uint8_t> over(static_cast<std::size_t>(FIELD_WIDTH) * FIELD_HEIGHT, 0);
    MarkDisc(over, scene.goal.x, scene.goal.y, scene.goal.radius);
    for (const MagneticRegion& r : scene.regions) {
        if (!IsFree(r)) MarkDisc(over, r.x, r.y, r.radius);
    }
    const auto pale = [](int c) { return static_cast<int>(std::lround(c * TINT_OVER_SHAPES)); };
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            if (!over[static_cast<std::size_t>(y) * FIELD_WIDTH + static_cast<std::size_t>(x)]) {
                continue;
            }
            const QRgb p = row[x];
            row[x] = qRgba(pale(qRed(p)), pale(qGreen(p)), pale(qBlue(p)), pale(qAlpha(p)));
        }
    }
}

}  // namespace

PotentialContours PotentialContoursOf(const Scene& scene) {
    return ContoursOf(PotentialGridOf(scene).finite);
}

QImage PotentialMapImage(const Scene& scene) {
    const PotentialGrid grid = PotentialGridOf(scene);
    const std::vector<double>& v = grid.v;
    QImage image = TransparentField();
    if (grid.finite.empty()) return image;
    const PotentialContours contours = ContoursOf(grid.finite);
    const double low = contours.low;
    const double high = contours.high;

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
                           static_cast<int>(std::lround(std::abs(t) * TINT_ALPHA)));
        }
    }
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, FIELD_WIDTH, FIELD_HEIGHT), cells);
    }
    PaleOverShapes(image, scene);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opaque, so that the joints of the segments do not darken into dots.
    const QPen line(QColor(110, 110, 110), 0.9);
    painter.setPen(line);
    const std::vector<bool> in_charges = CellsInCharges(scene);
    for (const double level : contours.levels) DrawContours(painter, v, in_charges, level);

    std::vector<LegendRow> rows;
    rows.push_back({QCoreApplication::translate(LEGEND_CONTEXT, POTENTIAL_LEGEND),
                    [](QPainter& p, QRectF box) {
                        // In the order the text names them: positive, zero, negative.
                        QLinearGradient ramp(box.left(), 0, box.right(), 0);
                        ramp.setColorAt(0, QColor(POSITIVE.red(), POSITIVE.green(), POSITIVE.blue(),
                                                  TINT_ALPHA));
                        ramp.setColorAt(0.5, Qt::white);
                        ramp.setColorAt(1, QColor(NEGATIVE.red(), NEGATIVE.green(), NEGATIVE.blue(),
                                                  TINT_ALPHA));
                        p.setPen(QPen(QColor(160, 160, 160), 1));
                        p.setBrush(ramp);
                        p.drawRect(box.adjusted(0, 3, 0, -3));
                    }});
    if (!contours.levels.empty()) {
        rows.push_back({QCoreApplication::translate(LEGEND_CONTEXT, CONTOUR_LEGEND)
                            .arg(StepText(contours.step)),
                        [line](QPainter& p, QRectF box) {
                            p.setPen(line);
                            const double y = box.center().y();
                            p.drawLine(QPointF(box.left() + 1, y), QPointF(box.right() - 1, y));
                        }});
    }
    if (!(high > low)) return image;  // no legend for a field without charges
    const std::optional<QRect> legend_rect = DrawLegend(painter, rows, true);
    painter.end();
    KeepLegendRect(image, legend_rect);
    return image;
}

namespace {

// The smallest arrow drawn, and the room kept free around an arrow's ink.
constexpr double TURN_MARK_MIN_RADIUS = 6;
constexpr double TURN_MARK_MARGIN = 2;
// The samples of the field searched for an arrow's place, every TURN_SAMPLE px.
constexpr int TURN_SAMPLE = 4;

// How far the ink of DrawTurnMark's arrow of radius r reaches from its centre, antialiasing
// included.
double TurnMarkExtent(double r, TurnSense sense) {
    const double width = std::max(1.8, r / 9);
    if (sense == TurnSense::None) return r * 0.5 + width / 2 + 1;
    const double head = std::max(6.0, r * 0.45);
    return std::max({std::hypot(r, head), r + head / 2, r + (width + 3) / 2}) + 1.5;
}

// The largest radius up to `wanted` whose arrow reaches at most `room`; 0 when not even the
// smallest fits.
double TurnMarkRadiusWithin(double wanted, double room, TurnSense sense) {
    if (TurnMarkExtent(wanted, sense) <= room) return wanted;
    if (TurnMarkExtent(TURN_MARK_MIN_RADIUS, sense) > room) return 0;
    double fits = TURN_MARK_MIN_RADIUS;
    double too_big = wanted;
    for (int k = 0; k < 30; ++k) {
        const double r = (fits + too_big) / 2;
        (TurnMarkExtent(r, sense) <= room ? fits : too_big) = r;
    }
    return fits;
}

std::uint32_t RegionsHolding(const Scene& scene, double x, double y) {
    std::uint32_t mask = 0;
    for (int k = 0; k < MAX_REGIONS; ++k) {
        const MagneticRegion& r = scene.regions[static_cast<std::size_t>(k)];
        if (!IsFree(r) && InDisc(x, y, r.x, r.y, r.radius)) mask |= 1u << k;
    }
    return mask;
}

// A lower bound of the distance from (x, y) to the edge of the part of the field it lies in (the
// nearest region's circle, the field's edges and the status band) and to the nearest used charge
// and the goal, which an arrow leaves uncovered.
double RoomAt(const Scene& scene, double x, double y) {
    double room = std::min({x, FIELD_WIDTH - x, FIELD_HEIGHT - y, y - STATUS_BAND_HEIGHT});
    for (const MagneticRegion& r : scene.regions) {
        if (IsFree(r)) continue;
        room = std::min(room, std::abs(std::hypot(x - r.x, y - r.y) - std::abs(r.radius)));
    }
    for (const PointCharge& c : scene.charges) {
        if (IsFree(c)) continue;
        room = std::min(room, std::hypot(x - c.x, y - c.y) - std::abs(c.radius));
    }
    return std::min(room,
                    std::hypot(x - scene.goal.x, y - scene.goal.y) - std::abs(scene.goal.radius));
}

struct Candidate {
    double x = 0;
    double y = 0;
    double room = -1;
};

}  // namespace

std::vector<TurnMarkPlace> TurnMarkPlaces(const Scene& scene) {
    // The deepest sample of every part, by its set of regions.
    std::map<std::uint32_t, Candidate> deepest;
    for (int y = TURN_SAMPLE / 2; y < FIELD_HEIGHT; y += TURN_SAMPLE) {
        for (int x = TURN_SAMPLE / 2; x < FIELD_WIDTH; x += TURN_SAMPLE) {
            const std::uint32_t mask = RegionsHolding(scene, x, y);
            if (mask == 0) continue;
            const double room = RoomAt(scene, x, y);
            Candidate& best = deepest[mask];
            if (room > best.room) best = {static_cast<double>(x), static_cast<double>(y), room};
        }
    }
    std::vector<TurnMarkPlace> places;
    for (const auto& [mask, sample] : deepest) {
        Candidate at = sample;
        double wanted = 0;
        TurnSense sense = TurnSense::None;
        if (std::popcount(mask) == 1) {
            const int k = std::countr_zero(mask);
            const MagneticRegion& region = scene.regions[static_cast<std::size_t>(k)];
            sense = RegionTurn(scene, k).sense;
            wanted = TurnMarkRadius(region.strength, 0.6 * std::abs(region.radius));
            const Candidate centre{region.x, region.y, RoomAt(scene, region.x, region.y)};
            if (RegionsHolding(scene, centre.x, centre.y) == mask &&
                TurnMarkExtent(wanted, sense) + TURN_MARK_MARGIN <= centre.room) {
                at = centre;
            }
        } else {
            sense = TurnAt(scene, at.x, at.y).sense;
            double strength = 0;
            for (int k = 0; k < MAX_REGIONS; ++k) {
                if ((mask & (1u << k)) != 0)
                    strength += scene.regions[static_cast<std::size_t>(k)].strength;
            }
            const double r = 0.6 * (5 + 2 * std::sqrt(std::abs(strength)));
            wanted = std::isfinite(r) ? std::max(r, TURN_MARK_MIN_RADIUS) : TURN_MARK_MIN_RADIUS;
        }
        const double radius = TurnMarkRadiusWithin(wanted, at.room - TURN_MARK_MARGIN, sense);
        if (radius == 0) continue;
        places.push_back({at.x, at.y, radius, TurnMarkExtent(radius, sense), sense, mask});
    }
    return places;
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
    for (const TurnMarkPlace& place : TurnMarkPlaces(scene)) {
        DrawTurnMark(painter, QPointF(place.x, place.y), place.radius, place.sense);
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

std::optional<QRect> FieldViewLegendRect(const QImage& picture) {
    const QStringList parts = picture.text(QString::fromLatin1(LEGEND_KEY)).split(u' ');
    if (parts.size() != 4) return std::nullopt;
    std::array<int, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        bool ok = false;
        v[i] = parts[static_cast<qsizetype>(i)].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

void DrawFieldViewPictures(QPainter& painter, std::span<const QImage> pictures) {
    for (const QImage& picture : pictures) painter.drawImage(QPointF(0, 0), picture);
    for (const QImage& picture : pictures) {
        if (const std::optional<QRect> legend = FieldViewLegendRect(picture)) {
            painter.drawImage(QPointF(legend->topLeft()), picture, QRectF(*legend));
        }
    }
}

void DrawFieldViews(QImage& picture, const Scene& scene, std::span<const FieldView> views) {
    std::vector<QImage> pictures;
    for (const FieldView view : views) pictures.push_back(FieldViewImage(scene, view));
    QPainter painter(&picture);
    DrawFieldViewPictures(painter, pictures);
}

}  // namespace zeph
