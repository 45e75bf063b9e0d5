#pragma once

namespace zeph {

// The particle's marker in the player's layer: a disc of radius MARKER_RADIUS at the particle,
// and a line from its centre in the direction of the velocity, its length growing with the speed
// up to MARKER_MAX_LINE. All in field pixels (doubles, the layer is antialiased).
inline constexpr double MARKER_RADIUS = 5.0;
inline constexpr double MARKER_MAX_LINE = 30.0;

struct MarkerShape {
    double x = 0;
    double y = 0;
    double tip_x = 0;  // the velocity line's end; the centre when at rest
    double tip_y = 0;
};
MarkerShape MarkerOf(double x, double y, double vx, double vy);

// The whole pixels a marker may touch (outline and antialiasing included), as a box
// left <= x < right, top <= y < bottom: what must be repainted when it moves.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
PixelBox MarkerBox(const MarkerShape& marker);

}  // namespace zeph
