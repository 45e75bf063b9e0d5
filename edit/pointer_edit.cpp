#include "edit/pointer_edit.h"

#include <array>
#include <cstddef>

#include "edit/scene_slots.h"
#include "edit/undo.h"
#include "model/convert.h"
#include "render/scene_renderer.h"

namespace zeph {

namespace {

struct ClickPoint {
    std::int32_t x;
    std::int32_t y;
};

// Whether a click exactly on a circle's rim hits it.
enum class Rim { Inside, Outside };

bool Hits(ClickPoint p, double x, double y, double radius, Rim rim) {
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    const double d2 = dx * dx + dy * dy;
    const double r2 = radius * radius;
    return rim == Rim::Inside ? d2 <= r2 : d2 < r2;
}

// The highest slot, used or free, whose circle the click hits; -1 when none is hit.
template <class Slot, std::size_t N>
int LastHit(const std::array<Slot, N>& slots, ClickPoint click, Rim rim) {
    int hit = -1;
    for (std::size_t i = 0; i < N; ++i) {
        if (Hits(click, slots[i].x, slots[i].y, slots[i].radius, rim)) hit = static_cast<int>(i);
    }
    return hit;
}

double WholePart(double value) { return static_cast<double>(TruncToInt32(value)); }

bool EditingBlocked(const World& world) { return world.edit_lock == 1 || world.run.flags.running; }

bool EditCharge(World& world, EditorHost& host, ClickPoint click) {
    Scene& scene = world.scene;
    ChargeDlgData dlg;
    dlg.m_charge = world.defaults.charge;
    int target = FirstFreeCharge(scene);
    const int hit = LastHit(scene.charges, click, Rim::Inside);
    if (hit >= 0) {
        const PointCharge& c = scene.charges[hit];
        target = hit;
        click = {TruncToInt32(c.x), TruncToInt32(c.y)};
        dlg.m_charge = WholePart(c.charge);
    }
    if (target < 0) return false;
    if (!host.DoModal(dlg)) return false;

    SaveCharge(world.undo, scene, target);
    PointCharge& c = scene.charges[target];
    c.x = click.x;
    c.y = click.y;
    c.charge = dlg.m_charge;
    world.defaults.charge = dlg.m_charge;
    c.radius = ChargeRadius(dlg.m_charge);
    return true;
}

bool EditStart(World& world, EditorHost& host, ClickPoint click) {
    Particle& p = world.scene.particle;
    LaunchSettings& launch = p.launch;
    const NewObjectDefaults& d = world.defaults;
    StartDlgData dlg{d.start_vx,  d.start_vy,  d.particle_charge,
                     d.thrust_ax, d.thrust_ay, d.drag * 100};
    const bool hit = Hits(click, launch.start_x, launch.start_y, START_MARKER_RADIUS, Rim::Inside);
    if (hit) {
        dlg = {launch.start_vx,  launch.start_vy,  launch.charge,
               launch.thrust_ax, launch.thrust_ay, launch.drag * 100};
    }
    if (!host.DoModal(dlg)) return false;

    SaveStart(world.undo, world.scene);
    if (!hit) {
        launch.start_x = click.x;
        launch.start_y = click.y;
    }
    NewObjectDefaults& nd = world.defaults;
    launch.start_vx = nd.start_vx = dlg.m_vx;
    launch.start_vy = nd.start_vy = dlg.m_vy;
    launch.charge = nd.particle_charge = dlg.m_charge;
    launch.thrust_ax = nd.thrust_ax = dlg.m_ax;
    launch.thrust_ay = nd.thrust_ay = dlg.m_ay;
    launch.drag = nd.drag = dlg.m_drag * 0.01;
    MoveToStart(p);
    return true;
}

bool EditGoal(World& world, EditorHost& host, ClickPoint click) {
    GoalZone& goal = world.scene.goal;
    GoalDlgData dlg;
    dlg.m_radius = world.defaults.goal_radius;
    const bool hit = Hits(click, goal.x, goal.y, goal.radius, Rim::Inside);
    if (hit) dlg.m_radius = goal.radius;
    if (!host.DoModal(dlg)) return false;

    SaveGoal(world.undo, world.scene);
    if (!hit) {
        goal.x = click.x;
        goal.y = click.y;
    }
    goal.radius = dlg.m_radius;
    world.defaults.goal_radius = dlg.m_radius;
    return true;
}

bool EditRegion(World& world, EditorHost& host, ClickPoint click) {
    Scene& scene = world.scene;
    RegionDlgData dlg;
    dlg.m_strength = world.defaults.region_strength;
    dlg.m_radius = world.defaults.region_radius;
    int target = FirstFreeRegion(scene);
    // Otherwise a click always prepares a new region, also inside existing ones.
    if (world.region_click_mode == REGION_CLICK_EDITS) {
        // With the table in descending order of radius the highest hit is the smallest region
        // around the point.
        const int hit = LastHit(scene.regions, click, Rim::Outside);
        if (hit >= 0) {
            const MagneticRegion& r = scene.regions[hit];
            target = hit;
            click = {TruncToInt32(r.x), TruncToInt32(r.y)};
            dlg.m_strength = WholePart(r.strength);
            dlg.m_radius = WholePart(r.radius);
        }
    }
    bool changed = false;
    if (target >= 0 && host.DoModal(dlg)) {
        SaveRegion(world.undo, scene, target);
        MagneticRegion& r = scene.regions[target];
        r.x = click.x;
        r.y = click.y;
        r.strength = dlg.m_strength;
        r.radius = dlg.m_radius;
        world.defaults.region_strength = dlg.m_strength;
        world.defaults.region_radius = dlg.m_radius;
        if (r.strength != 0) r.color = RegionColor(r.strength);
        SortRegionsByRadius(scene, world.undo);
        changed = true;
    }
    // Also after a cancel or when no slot was free.
    if (CountUsedRegions(scene) >= 2) world.overlap_pixels.Rebuild(scene);
    return changed;
}

bool DeleteRegion(World& world, ClickPoint click) {
    Scene& scene = world.scene;
    const int hit = LastHit(scene.regions, click, Rim::Outside);
    if (hit < 0) return false;
    SaveRegion(world.undo, scene, hit);
    FreeSlot(scene.regions[hit]);
    if (CountUsedRegions(scene) >= 1) world.overlap_pixels.Rebuild(scene);
    return true;
}

bool DeleteCharge(World& world, ClickPoint click) {
    Scene& scene = world.scene;
    const int hit = LastHit(scene.charges, click, Rim::Outside);
    if (hit < 0) return false;
    SaveCharge(world.undo, scene, hit);
    FreeSlot(scene.charges[hit]);
    return true;
}

}  // namespace

bool OnLButtonDown(World& world, EditorHost& host, Surface& surface, std::int32_t px,
                   std::int32_t py) {
    if (EditingBlocked(world)) return false;
    const ClickPoint click{px, py};
    bool changed = false;
    switch (world.edit_mode) {
        case MODE_CHARGE:
            changed = EditCharge(world, host, click);
            break;
        case MODE_START:
            changed = EditStart(world, host, click);
            break;
        case MODE_GOAL:
            changed = EditGoal(world, host, click);
            break;
        case MODE_REGION:
            changed = EditRegion(world, host, click);
            break;
        default:
            break;
    }
    ClearAndRedraw(world, surface);
    return changed;
}

bool OnRButtonDown(World& world, Surface& surface, std::int32_t px, std::int32_t py) {
    if (EditingBlocked(world)) return false;
    const ClickPoint click{px, py};
    bool changed = false;
    if (world.edit_mode == MODE_REGION) {
        changed = DeleteRegion(world, click);
    } else if (world.edit_mode == MODE_CHARGE) {
        changed = DeleteCharge(world, click);
    }
    ClearAndRedraw(world, surface);
    return changed;
}

}  // namespace zeph
