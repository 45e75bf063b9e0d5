#include "play/marker.h"

#include <algorithm>
#include <cmath>

namespace zeph {

namespace {

// floor or ceil of `value`, inside +-MARKER_BOX_LIMIT (a double that is not a number gives 0).
int Clamped(double value) {
    if (std::isnan(value)) return 0;
    const double limit = MARKER_BOX_LIMIT;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

}  // namespace

MarkerShape MarkerOf(double x, double y, double vx, double vy) {
    MarkerShape m{x, y, x, y};
    const double speed = std::hypot(vx, vy);
    if (speed == 0 || !std::isfinite(speed)) return m;
    const double length = std::min(MARKER_MAX_LINE, speed * MARKER_LINE_SECONDS);
    m.tip_x = x + vx / speed * length;
    m.tip_y = y + vy / speed * length;
    return m;
}

PixelBox MarkerBox(const MarkerShape& marker) {
    if (!std::isfinite(marker.x) || !std::isfinite(marker.y)) return {};
    const double disc = MARKER_RADIUS + MARKER_OUTLINE_WIDTH + MARKER_ANTIALIAS_MARGIN;
    // A full pen width around the tip holds the line's cap, whatever its style.
    const double tip = MARKER_OUTLINE_WIDTH + MARKER_ANTIALIAS_MARGIN;
    double left = marker.x - disc;
    double right = marker.x + disc;
    double top = marker.y - disc;
    double bottom = marker.y + disc;
    if (std::isfinite(marker.tip_x) && std::isfinite(marker.tip_y)) {
        left = std::min(left, marker.tip_x - tip);
        right = std::max(right, marker.tip_x + tip);
        top = std::min(top, marker.tip_y - tip);
        bottom = std::max(bottom, marker.tip_y + tip);
    }
    return {Clamped(std::floor(left)), Clamped(std::floor(top)), Clamped(std::ceil(right)),
            Clamped(std::ceil(bottom))};
}

}  // namespace zeph
