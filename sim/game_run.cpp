#include "sim/game_run.h"

#include <cmath>

#include "model/convert.h"
#include "render/hud.h"
#include "render/scene_renderer.h"
#include "render/trails_draw.h"
#include "sim/dynamics.h"
#include "sim/thrust.h"

namespace zeph {

namespace {

TrailPoint LivePoint(const Particle& p) { return {TruncToInt32(p.x), TruncToInt32(p.y)}; }

bool OutsideField(const Particle& p) {
    // NaN fails every comparison, so it is tested on its own.
    if (std::isnan(p.x) || std::isnan(p.y)) return true;
    return p.x < 0 || p.y < 0 || p.x >= FIELD_WIDTH || p.y >= FIELD_HEIGHT;
}

// The timer is killed and the final status line and tail are drawn before an end message.
void StopTimerAndShowTail(World& world, Surface& surface, RunHost& host) {
    host.KillRunTimer();
    world.flags.timer_active = 0;
    DrawStatus(world, surface);
    DrawRing(world.trails, surface);
}

void EndRunAndRepaint(World& world, Surface& surface) {
    world.flags.running = 0;
    ClearField(surface);
    OnDraw(world, surface);
}

}  // namespace

void SplitClock(RunClock& clock) {
    clock.whole_seconds = TruncToInt32(clock.elapsed);
    clock.millis = TruncToInt32(clock.elapsed * 1000 - clock.whole_seconds * 1000.0);
}

std::string ClearMessageText(double elapsed) {
    return "Clear! おめでとう  ﾀｲﾑ : " + FormatNumber(elapsed) + "秒";
}

void ShowClearMessage(const World& world, RunHost& host) {
    host.ShowMessage(ClearMessageText(world.clock.elapsed), MessageIcon::Information);
}

void OnGameStart(World& world, Surface& surface, RunHost& host) {
    if (world.flags.timer_active == 0) {
        host.SetRunTimer();
        world.flags.timer_active = 1;
    }
    ClearField(surface);
    Particle& p = world.scene.particle;
    p.x = p.start_x;
    p.y = p.start_y;
    p.vx = p.start_vx;
    p.vy = p.start_vy;
    p.ax = 0;
    p.ay = 0;
    world.keys = ThrustKeys{};
    world.flags.goal_reached = 0;
    world.flags.crashed = 0;
    UpdateThrust(world.keys, p);
    world.trails.Reset(LivePoint(p));
    world.flags.running = 1;
    DrawScene(world, surface);
    DrawPath(world.trails, surface);
    DrawRing(world.trails, surface);
    world.clock.millis = 0;
    world.clock.elapsed = 0.0;
}

void OnTimer(World& world, Surface& surface, RunHost& host) {
    Particle& p = world.scene.particle;
    for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
        AdvanceClock(world.clock);
        ComputeAcceleration(world.scene, world.flags);
        if (world.flags.crashed == 1 || world.flags.goal_reached == 1) {
            host.KillRunTimer();
            world.flags.timer_active = 0;
            Integrate(p);
            break;
        }
        Integrate(p);
    }

    DrawParticle(world, surface);
    world.trails.PushRing(LivePoint(p));
    world.trails.PushPath(LivePoint(p));
    SplitClock(world.clock);

    if (world.clock.millis < 50) {
        if (world.clock.whole_seconds % 16 == 0) {
            DrawScene(world, surface);
            DrawPath(world.trails, surface);
        }
        DrawStatus(world, surface);
        DrawRing(world.trails, surface);
    }

    if (OutsideField(p)) world.flags.crashed = 1;

    if (world.flags.goal_reached == 1) {
        StopTimerAndShowTail(world, surface, host);
        ShowClearMessage(world, host);
        EndRunAndRepaint(world, surface);
    }
    if (world.flags.crashed == 1) {
        StopTimerAndShowTail(world, surface, host);
        host.ShowMessage(GAME_OVER_TEXT, MessageIcon::Warning);
        EndRunAndRepaint(world, surface);
    }
}

void OnGameStop(World& world, Surface& surface, RunHost& host) {
    host.KillRunTimer();
    world.flags.timer_active = 0;
    DrawStatus(world, surface);
    DrawRing(world.trails, surface);
    world.flags.running = 0;
    ClearField(surface);
    OnDraw(world, surface);
}

}  // namespace zeph
