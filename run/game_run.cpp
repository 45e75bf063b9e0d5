#include "run/game_run.h"

#include "model/convert.h"
#include "render/hud.h"
#include "render/scene_renderer.h"
#include "render/tick_draw.h"
#include "render/trails_draw.h"
#include "sim/tick.h"

namespace zeph {

std::string ClearMessageText(double elapsed) {
    return "Clear! おめでとう  ﾀｲﾑ : " + FormatNumber(elapsed) + "秒";
}

void OnGameStart(World& world, Surface& surface, RunHost& host) {
    if (!world.run.flags.timer_active) host.SetRunTimer();
    ClearField(surface);
    StartRun(world.scene, world.run);
    const Particle& p = world.scene.particle;
    world.trails.Reset({TruncToInt32(p.x), TruncToInt32(p.y)});
    DrawScene(world, surface);
    DrawPath(world.trails, surface);
    DrawRing(world.trails, surface);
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
    world.run.flags.timer_active = false;
    DrawStatusAndTail(world, surface);
    if (message) host.ShowMessage(message->text, message->icon);
    world.run.flags.running = false;
    MoveToStart(world.scene.particle);
    ClearAndRedraw(world, surface);
}

void EndRunOnOutcome(World& world, const TickOutcome& outcome, Surface& surface, RunHost& host) {
    if (outcome.goal_reached) {
        EndRun(world, surface, host,
               RunEndMessage{ClearMessageText(world.run.clock.elapsed), MessageIcon::Information});
    }
    if (outcome.crashed) {
        EndRun(world, surface, host, RunEndMessage{GAME_OVER_TEXT, MessageIcon::Warning});
    }
}

}  // namespace zeph
