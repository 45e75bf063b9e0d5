#include "run/game_run.h"

#include "model/convert.h"
#include "render/hud.h"
#include "render/scene_renderer.h"
#include "render/tick_draw.h"
#include "render/trails_draw.h"
#include "sim/thrust.h"
#include "sim/tick.h"

namespace zeph {

std::string ClearMessageText(double elapsed) {
    return "Clear! おめでとう  ﾀｲﾑ : " + FormatNumber(elapsed) + "秒";
}

void OnGameStart(World& world, Surface& surface, RunHost& host) {
    if (!world.flags.timer_active) {
        host.SetRunTimer();
        world.flags.timer_active = true;
    }
    ClearField(surface);
    Particle& p = world.scene.particle;
    MoveToStart(p);
    p.vx = p.launch.start_vx;
    p.vy = p.launch.start_vy;
    p.ax = 0;
    p.ay = 0;
    world.keys = ThrustKeys{};
    world.flags.goal_reached = false;
    world.flags.crashed = false;
    UpdateThrust(world.keys, p);
    world.trails.Reset({TruncToInt32(p.x), TruncToInt32(p.y)});
    world.flags.running = true;
    DrawScene(world, surface);
    DrawPath(world.trails, surface);
    DrawRing(world.trails, surface);
    world.clock.millis = 0;
    world.clock.elapsed = 0.0;
}

void OnTimer(World& world, Surface& surface, RunHost& host) {
    const TickOutcome outcome = AdvanceTick(world);
    if (outcome.stopped_early) host.KillRunTimer();
    DrawTick(world, outcome, surface);
    EndRunOnOutcome(world, outcome, surface, host);
}

void OnGameStop(World& world, Surface& surface, RunHost& host) {
    EndRun(world, surface, host, std::nullopt);
}

void EndRun(World& world, Surface& surface, RunHost& host,
            const std::optional<RunEndMessage>& message) {
    host.KillRunTimer();
    world.flags.timer_active = false;
    DrawStatusAndTail(world, surface);
    if (message) host.ShowMessage(message->text, message->icon);
    world.flags.running = false;
    MoveToStart(world.scene.particle);
    ClearAndRedraw(world, surface);
}

void EndRunOnOutcome(World& world, const TickOutcome& outcome, Surface& surface, RunHost& host) {
    if (outcome.goal_reached) {
        EndRun(world, surface, host,
               RunEndMessage{ClearMessageText(world.clock.elapsed), MessageIcon::Information});
    }
    if (outcome.crashed) {
        EndRun(world, surface, host, RunEndMessage{GAME_OVER_TEXT, MessageIcon::Warning});
    }
}

}  // namespace zeph
