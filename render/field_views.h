#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/scene.h"
#include "sim/field.h"

class QPainter;

namespace zeph {

// The pictures of the forces drawn over the field picture: transparent ARGB images of the
// field's size (1000 x 750), antialiased. Each reads the scene alone; none changes it. Text
// needs a QGuiApplication (the font database); without one the legend's words are left out.
enum class FieldView { Arrows, Potential, Turns };

// "arrows", "potential", "turns".
std::string_view FieldViewName(FieldView view);
std::optional<FieldView> FieldViewNamed(std::string_view name);

// Grid spacing of the arrows, in pixels; an arrow is centred on its point and never longer than
// ARROW_MAX_LENGTH, so two arrows never touch.
inline constexpr int ARROW_GRID = 25;
inline constexpr double ARROW_MAX_LENGTH = 21;
// Grid points closer than this to a used charge's circle get no arrow.
inline constexpr double ARROW_CHARGE_MARGIN = 3;

// The force on the scene's particle at rest (FieldAt) at the centre of every 25 px cell, dark
// grey, its length growing with the logarithm of the magnitude (8 px at the median of the grid,
// 8 px more for each factor of ten: the level's own range); for a neutral particle the field
// on a unit positive charge instead. A legend in the lower left corner says which (none when
// no arrow is drawn).
QImage FieldArrowsImage(const Scene& scene);
// The arrows' scale: the median magnitude of the grid FieldArrowsImage draws (px/s^2; 0 when no
// arrow has a force), and the length in pixels it draws for a magnitude against it (0: none).
double FieldArrowTypical(const Scene& scene);
double FieldArrowLength(double magnitude, double typical);
// An arrow as the grid's are drawn, with the painter's pen and brush: a line from `from` and a
// filled head of length `head` ending at `to`.
void DrawFieldArrow(QPainter& painter, QPointF from, QPointF to, double head);
// The potential per unit positive charge as a diverging colour map (blue for positive, red for
// negative, as the charges are coloured; white at zero), each side clipped at a percentile of
// the grid's values, paler over the goal and the regions so that their colours still read, with
// the equipotential lines of PotentialContoursOf and a legend in the lower right corner naming
// the colours and the lines' step. Points where the potential is not finite are left
// transparent.
QImage PotentialMapImage(const Scene& scene);

// The potential map's lines: one at every whole multiple of `step` strictly between the clip
// values low = min(0, the 2nd percentile) and high = max(0, the 98th percentile) of the map's
// finite values. `step` is 1, 2 or 5 times a power of ten, the smallest that gives at most
// POTENTIAL_MAX_LINES lines; 0, with no line, when low == high.
inline constexpr int POTENTIAL_MAX_LINES = 12;
struct PotentialContours {
    double low = 0;
    double high = 0;
    double step = 0;
    std::vector<double> levels;  // ascending
};
PotentialContours PotentialContoursOf(const Scene& scene);

// Height of the band at the top of the field where the status line and the edit-mode marker are
// drawn; no turn arrow reaches into it.
inline constexpr int STATUS_BAND_HEIGHT = 20;

// A circular arrow of the turns picture: centred on (x, y), of radius `radius`, its ink (halo
// and head included) within `extent` of the centre; for the part of the field held by exactly
// the regions of the bit set `regions` (bit k: slot k).
struct TurnMarkPlace {
    double x = 0;
    double y = 0;
    double radius = 0;
    double extent = 0;
    TurnSense sense = TurnSense::None;
    std::uint32_t regions = 0;
};
// One arrow for each part of the field held by one set of regions (a region outside the others,
// or an overlap): at the region's centre when its whole arrow fits inside its part there, else at
// the point of the part farthest from its edges, the field's edges, the status band, the used
// charges and the goal, and no larger than fits there, so that two arrows never overlap and none
// covers a charge or the goal. A region's own arrow is sized by |strength| and shows the region's
// turn; an overlap's is smaller and shows the net turn. A part with no room for the smallest
// arrow gets none.
std::vector<TurnMarkPlace> TurnMarkPlaces(const Scene& scene);

// Each used region's outline and the circular arrows of TurnMarkPlaces in the sense they turn
// the particle.
QImage TurnsImage(const Scene& scene);

QImage FieldViewImage(const Scene& scene, FieldView view);

// Where a view's picture has its legend (none for a picture without one).
std::optional<QRect> FieldViewLegendRect(const QImage& picture);
// Draws the pictures of views in their order, and then each one's legend again over them all, so
// that no view hides another's legend.
void DrawFieldViewPictures(QPainter& painter, std::span<const QImage> pictures);

// Draws the views in the order given over `picture` (the field picture as drawn), as
// DrawFieldViewPictures does.
void DrawFieldViews(QImage& picture, const Scene& scene, std::span<const FieldView> views);

}  // namespace zeph
