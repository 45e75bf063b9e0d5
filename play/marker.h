#pragma once

namespace zeph {

// The particle's marker in the player's layer: a disc of radius MARKER_RADIUS at the particle,
// its outline MARKER_OUTLINE_WIDTH wide, and a line from its centre in the direction of the
// velocity to where the particle would be MARKER_LINE_SECONDS ahead at its speed, at most
// MARKER_MAX_LINE long. All in field pixels (doubles, the layer is antialiased).
inline constexpr double MARKER_RADIUS = 5.0;
inline constexpr double MARKER_MAX_LINE = 30.0;
inline constexpr double MARKER_LINE_SECONDS = 0.1;
inline constexpr double MARKER_OUTLINE_WIDTH = 1.5;  // the disc's outline; the line's pen too
// How far antialiasing may tint pixels beyond a shape's edge.
inline constexpr double MARKER_ANTIALIAS_MARGIN = 1.0;

struct MarkerShape {
    double x = 0;
    double y = 0;
    double tip_x = 0;  // the velocity line's end; the centre when at rest
    double tip_y = 0;
};
// A speed of 0, or one that is not a finite number, draws no line: the tip is the centre.
MarkerShape MarkerOf(double x, double y, double vx, double vy);

// The whole pixels a marker may touch (outline and antialiasing included), as a box
// left <= x < right, top <= y < bottom: what must be repainted when it moves. A marker whose
// centre is not a finite number is drawn nowhere: its box is empty (all 0). Coordinates are
// clamped to +-MARKER_BOX_LIMIT, far outside any field, so that every box is defined.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const PixelBox&) const = default;
};
inline constexpr int MARKER_BOX_LIMIT = 1 << 30;
PixelBox MarkerBox(const MarkerShape& marker);

}  // namespace zeph
