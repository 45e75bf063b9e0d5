#pragma once

#include <QImage>
#include <QPointF>
#include <optional>
#include <span>
#include <string_view>

#include "model/scene.h"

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
// the grid's values, with equipotential lines. Points where the potential is not finite are left
// transparent.
QImage PotentialMapImage(const Scene& scene);
// Each used region's outline and a circular arrow at its centre in the sense it turns the
// particle, sized by |strength|; in every overlap of regions, a smaller arrow of the net sense.
QImage TurnsImage(const Scene& scene);

QImage FieldViewImage(const Scene& scene, FieldView view);

// Draws the views in the order given over `picture` (the field picture as drawn).
void DrawFieldViews(QImage& picture, const Scene& scene, std::span<const FieldView> views);

}  // namespace zeph
