#pragma once

#include <array>
#include <cstdint>

#include "model/color.h"

namespace zeph {

// Slots of the scene's fixed tables: nothing is allocated per object, and the level file holds
// exactly this many records of each.
inline constexpr int MAX_CHARGES = 60;  // point charges
inline constexpr int MAX_REGIONS = 15;  // magnetic regions

// The play field in pixels, x to the right, y downwards: the view's picture, the area a run must
// stay inside and the raster of the overlap pixels.
inline constexpr int FIELD_WIDTH = 1000;
inline constexpr int FIELD_HEIGHT = 750;

// A slot is free when its charge is exactly 0.0.
struct PointCharge {
    double x = 0;
    double y = 0;
    double charge = 0;
    double radius = 0;
};

// A slot is free when its strength is exactly 0.0.
struct MagneticRegion {
    double x = 0;
    double y = 0;
    double strength = 0;
    double radius = 0;
    Color color = 0;
};

// Same shape as a point charge; the third field is never read or written by any operation.
struct GoalZone {
    double x = 0;
    double y = 0;
    double unused = 0;
    double radius = 0;
};

// What a run starts from: the values the start-point dialog edits and undo takes back together.
struct LaunchSettings {
    double start_x = 20;
    double start_y = 200;
    double start_vx = 0;
    double start_vy = 0;
    double thrust_ax = 12;  // thrust strengths, px/s^2 while an arrow key is held
    double thrust_ay = 12;
    double charge = 10;
    double drag = 0;  // fraction per unit of speed; the start dialog shows it x100

    bool operator==(const LaunchSettings&) const = default;
};

// The live state, then the launch settings.
struct Particle {
    double x;
    double y;
    double vx;
    double vy;
    double ax;
    double ay;
    double thrust_x;
    double thrust_y;
    LaunchSettings launch;
    double radius;  // kept in the level file only

    Particle() { Reset(); }
    // Every member back to its default.
    void Reset();
};

// The live position onto the launch position; velocity, acceleration and thrust stay. Outside a
// run the live position is kept on the launch position (the stop command's status line shows
// it): the end of a run, the stop command and every change of the launch position between runs
// call this.
void MoveToStart(Particle& particle);

struct Scene {
    std::array<MagneticRegion, MAX_REGIONS> regions{};
    GoalZone goal{};
    std::array<PointCharge, MAX_CHARGES> charges{};
    Particle particle{};
};

inline bool IsFree(const PointCharge& c) { return c.charge == 0.0; }
inline bool IsFree(const MagneticRegion& r) { return r.strength == 0.0; }

// Frees the slot: charge (strength) and radius 0, for a region the colour 0 too. The position is
// kept, as a stale value that means nothing.
inline void FreeSlot(PointCharge& c) {
    c.charge = 0;
    c.radius = 0;
}
inline void FreeSlot(MagneticRegion& r) {
    r.strength = 0;
    r.radius = 0;
    r.color = 0;
}

// The values the object dialogs were last confirmed with. The magnetic-region dialog's two,
// region_strength and region_radius, are also known as field_strength and field_radius.
struct NewObjectDefaults {
    double charge = 1000;
    double start_vx = 0;
    double start_vy = 0;
    double particle_charge = 10;
    double thrust_ax = 12;
    double thrust_ay = 12;
    double goal_radius = 3;
    double region_strength = 100;
    double region_radius = 50;
    double drag = 0;  // fraction; shown x100
};

// EditMode values.
inline constexpr std::int32_t MODE_CHARGE = 1;
inline constexpr std::int32_t MODE_START = 2;
inline constexpr std::int32_t MODE_GOAL = 3;
inline constexpr std::int32_t MODE_REGION = 4;

// Region click mode values: what a left click inside a region does in region mode. The edit-mode
// marker names them "上書" (overwrite) and "重ね" (stack).
inline constexpr std::int32_t REGION_CLICK_EDITS = 0;  // edits the smallest region around it
inline constexpr std::int32_t REGION_CLICK_ADDS = 1;   // adds a new region, also inside others

}  // namespace zeph
