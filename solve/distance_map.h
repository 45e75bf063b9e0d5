#pragma once

#include <vector>

#include "model/scene.h"

namespace zeph {

// An estimate of how far the goal is from each point of the field along a way around danger:
// the shortest path over a grid of MAP_CELL_PX squares, each square's steps costing more the
// stronger the charges pull or push there against the particle's thrust and the nearer the
// field's edge, and far more inside a negative charge's radius (with a margin). The goal's
// squares are at 0. Built once per search; read only after.
class GoalDistanceMap {
  public:
    static constexpr double MAP_CELL_PX = 10;
    static constexpr int COLUMNS = 100;  // FIELD_WIDTH / MAP_CELL_PX
    static constexpr int ROWS = 75;      // FIELD_HEIGHT / MAP_CELL_PX

    explicit GoalDistanceMap(const Scene& scene);

    // Pixels to the goal from the square holding (x, y), clamped into the field.
    double At(double x, double y) const { return distance_[Index(x, y)]; }

    // The unit vector from (x, y) toward the neighbouring square (of eight) nearest the goal;
    // (0, 0) in the goal's squares or where no neighbour is nearer.
    void Downhill(double x, double y, double& ux, double& uy) const;

  private:
    static int Index(double x, double y);
    std::vector<double> distance_;
};

}  // namespace zeph
