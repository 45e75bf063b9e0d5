#pragma once

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/scene.h"

namespace zeph::test {

// Levels for the solver with known answers, as a level file holds them: whole numbers only, and
// the thrust strengths a freshly opened level has (12). `quick` levels are the tests' (their
// plans are found in a fraction of a second, or they have none); the others are the benchmark's
// harder ones.
struct SolveLevel {
    std::string name;
    Scene scene;
    bool solvable = true;
    bool quick = true;
};

// A level by its name, in test listings and messages.
inline void PrintTo(const SolveLevel& level, std::ostream* os) { *os << level.name; }

namespace detail {

inline Scene Launch(double x, double y, double vx, double vy) {
    Scene s{};
    s.particle.launch.start_x = x;
    s.particle.launch.start_y = y;
    s.particle.launch.start_vx = vx;
    s.particle.launch.start_vy = vy;
    return s;
}

// Negative charges every `step` pixels from (x0, y0) to (x1, y1), ends included, from slot
// `first`; returns the next free slot.
inline int Wall(Scene& s, int first, double x0, double y0, double x1, double y1, double step,
                double charge, double radius) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int count = static_cast<int>(length / step) + 1;
    for (int i = 0; i < count; ++i) {
        const double t = count == 1 ? 0 : static_cast<double>(i) / (count - 1);
        s.charges[first++] = {std::trunc(x0 + (x1 - x0) * t), std::trunc(y0 + (y1 - y0) * t),
                              charge, radius};
    }
    return first;
}

}  // namespace detail

inline std::vector<SolveLevel> SolveLevels() {
    using detail::Launch;
    using detail::Wall;
    std::vector<SolveLevel> levels;

    // The launch velocity alone carries the particle into the goal.
    Scene coast = Launch(100, 375, 40, 0);
    coast.goal = {500, 375, 0, 20};
    levels.push_back({"coast", coast});

    // At rest, the goal straight to the right: one key.
    Scene one_key = Launch(100, 375, 0, 0);
    one_key.goal = {400, 375, 0, 15};
    levels.push_back({"one_key", one_key});

    // A negative charge on the straight line pulls the particle in: around it.
    Scene around = Launch(100, 375, 0, 0);
    around.goal = {800, 375, 0, 15};
    around.charges[0] = {450, 375, -5000, 25};
    levels.push_back({"around_negative", around});

    // The goal in the middle of a magnetic region: every way in is bent.
    Scene magnetic = Launch(150, 375, 0, 0);
    magnetic.goal = {650, 375, 0, 15};
    magnetic.regions[0] = {650, 375, 100, 120, 0};
    levels.push_back({"magnetic", magnetic});

    // A closed ring of negative charges around the start: no way out.
    Scene walled = Launch(500, 375, 0, 0);
    walled.goal = {850, 375, 0, 20};
    for (int i = 0; i < 24; ++i) {
        const double a = i * (2 * M_PI / 24);
        walled.charges[i] = {std::trunc(500 + 90 * std::cos(a)), std::trunc(375 + 90 * std::sin(a)),
                             -500, 16};
    }
    levels.push_back({"walled", walled, false});

    // A goal of radius 0 is reached only by standing exactly on its centre at a sub-step.
    Scene pinpoint = Launch(100, 375, 0, 0);
    pinpoint.goal = {500, 375, 0, 0};
    levels.push_back({"pinpoint", pinpoint, false});

    // Three walls of negative charges with their gaps at alternate ends.
    Scene slalom = Launch(60, 375, 0, 0);
    slalom.goal = {940, 375, 0, 15};
    int next = Wall(slalom, 0, 300, 0, 300, 480, 25, -300, 14);
    next = Wall(slalom, next, 550, 270, 550, 749, 25, -300, 14);
    Wall(slalom, next, 800, 0, 800, 480, 25, -300, 14);
    levels.push_back({"slalom", slalom, true, false});

    // The slalom's walls with a goal no plan hits: a search of the whole maze for its whole
    // budget.
    Scene maze = slalom;
    maze.goal.radius = 0;
    levels.push_back({"slalom_pinpoint", maze, false, false});

    // The goal in a box of negative charges open on the far side only.
    Scene box = Launch(100, 375, 0, 0);
    box.goal = {650, 375, 0, 15};
    next = Wall(box, 0, 560, 250, 740, 250, 20, -300, 12);
    next = Wall(box, next, 560, 500, 740, 500, 20, -300, 12);
    Wall(box, next, 560, 270, 560, 480, 20, -300, 12);
    levels.push_back({"box", box, true, false});

    // A strong negative charge between start and goal, flanked by positive ones, over a region.
    Scene well = Launch(80, 600, 0, 0);
    well.goal = {900, 150, 0, 12};
    well.charges[0] = {500, 375, -20000, 30};
    well.charges[1] = {300, 200, 4000, 10};
    well.charges[2] = {700, 550, 4000, 10};
    well.regions[0] = {500, 375, -150, 220, 0};
    levels.push_back({"well", well, true, false});

    return levels;
}

}  // namespace zeph::test
