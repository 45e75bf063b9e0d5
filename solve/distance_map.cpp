#include "solve/distance_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace zeph {

namespace {

// A square's steps cost (1 + its penalty) times their length.
constexpr double INSIDE_NEGATIVE_PENALTY = 100;  // within a negative charge's radius + margin
constexpr double NEGATIVE_MARGIN_PX = 10;
constexpr double EDGE_PENALTY = 4;  // within EDGE_PX of the field's edge
constexpr double EDGE_PX = 15;
constexpr double PULL_PENALTY = 3;  // per thrust's worth of acceleration from the charges

struct Neighbour {
    int dc, dr;
    double length;
};

constexpr Neighbour NEIGHBOURS[] = {
    {1, 0, 1},       {-1, 0, 1},       {0, 1, 1},        {0, -1, 1},
    {1, 1, M_SQRT2}, {1, -1, M_SQRT2}, {-1, 1, M_SQRT2}, {-1, -1, M_SQRT2},
};

// The penalty of the square centred on (x, y).
double Penalty(const Scene& scene, double x, double y, double thrust) {
    const double q = scene.particle.launch.charge;
    double ax = 0, ay = 0;
    double penalty = 0;
    for (const PointCharge& c : scene.charges) {
        if (IsFree(c)) continue;
        const double dx = x - c.x;
        const double dy = y - c.y;
        const double r2 = dx * dx + dy * dy;
        const double reach = c.radius + NEGATIVE_MARGIN_PX;
        if (c.charge < 0 && r2 < reach * reach) penalty += INSIDE_NEGATIVE_PENALTY;
        if (r2 == 0) continue;
        const double r = std::sqrt(r2);
        const double f = q * c.charge / r2;
        ax += f * dx / r;
        ay += f * dy / r;
    }
    if (thrust > 0) penalty += PULL_PENALTY * std::sqrt(ax * ax + ay * ay) / thrust;
    if (x < EDGE_PX || y < EDGE_PX || FIELD_WIDTH - x < EDGE_PX || FIELD_HEIGHT - y < EDGE_PX) {
        penalty += EDGE_PENALTY;
    }
    return penalty;
}

}  // namespace

int GoalDistanceMap::Index(double x, double y) {
    const double cx = std::clamp(x / MAP_CELL_PX, 0.0, COLUMNS - 1.0);
    const double cy = std::clamp(y / MAP_CELL_PX, 0.0, ROWS - 1.0);
    // NaN clamps to itself: send it to square 0.
    if (std::isnan(cx) || std::isnan(cy)) return 0;
    return static_cast<int>(cy) * COLUMNS + static_cast<int>(cx);
}

GoalDistanceMap::GoalDistanceMap(const Scene& scene)
    : distance_(COLUMNS * ROWS, std::numeric_limits<double>::infinity()) {
    const double thrust =
        std::min(scene.particle.launch.thrust_ax, scene.particle.launch.thrust_ay);
    std::vector<double> cost(distance_.size());
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const GoalZone& g = scene.goal;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            const double x = (c + 0.5) * MAP_CELL_PX;
            const double y = (r + 0.5) * MAP_CELL_PX;
            const int i = r * COLUMNS + c;
            cost[i] = MAP_CELL_PX * (1 + Penalty(scene, x, y, thrust));
            // A square whose centre is within the goal's radius, or that holds the goal's centre.
            const double dx = x - g.x;
            const double dy = y - g.y;
            if (dx * dx + dy * dy <= g.radius * g.radius) {
                distance_[i] = 0;
                open.push({0, i});
            }
        }
    }
    if (open.empty()) {
        const int i = Index(g.x, g.y);
        distance_[i] = 0;
        open.push({0, i});
    }
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        if (d > distance_[i]) continue;
        const int r = i / COLUMNS;
        const int c = i % COLUMNS;
        for (const Neighbour& n : NEIGHBOURS) {
            const int nc = c + n.dc;
            const int nr = r + n.dr;
            if (nc < 0 || nr < 0 || nc >= COLUMNS || nr >= ROWS) continue;
            const int j = nr * COLUMNS + nc;
            const double nd = d + n.length * cost[j];
            if (nd < distance_[j]) {
                distance_[j] = nd;
                open.push({nd, j});
            }
        }
    }
}

void GoalDistanceMap::Downhill(double x, double y, double& ux, double& uy) const {
    ux = 0;
    uy = 0;
    const int i = Index(x, y);
    const int r = i / COLUMNS;
    const int c = i % COLUMNS;
    double best = distance_[i];
    for (const Neighbour& n : NEIGHBOURS) {
        const int nc = c + n.dc;
        const int nr = r + n.dr;
        if (nc < 0 || nr < 0 || nc >= COLUMNS || nr >= ROWS) continue;
        const double d = distance_[nr * COLUMNS + nc];
        if (d < best) {
            best = d;
            ux = n.dc / n.length;
            uy = n.dr / n.length;
        }
    }
}

}  // namespace zeph
