#include "run/game_run.h"

#include "model/convert.h"
#include "render/hud.h"
#include "render/scene_renderer.h"
#include "render/tick_draw.h"
#include "render/trails_draw.h"
#include "sim/tick.h"

namespace zeph {

void RunHost::ShowRunEndBox(const RunEnd& end) { ShowMessage(end.text, end.icon); }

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

std::vector<RunEnd> RunEndsOf(const TickOutcome& outcome, double elapsed) {
    std::vector<RunEnd> ends;
    if (outcome.cleared()) {
        ends.push_back(
            {RunEnd::Clear, ClearMessageText(elapsed), MessageIcon::Information, outcome, elapsed});
    }
    if (outcome.crashed) {
        ends.push_back({RunEnd::GameOver, GAME_OVER_TEXT, MessageIcon::Warning, outcome, elapsed});
    }
    return ends;
}

TickResult OnTimer(World& world, Surface& surface, RunHost& host) {
    const TickOutcome outcome = AdvanceTick(world);
    if (outcome.stopped_early) host.KillRunTimer();
    DrawTick(world, outcome, surface);
    return {outcome, RunEndsOf(outcome, world.run.clock.elapsed)};
}

TickResult RunTick(World& world, Surface& surface, RunHost& host) {
    TickResult result = OnTimer(world, surface, host);
    host.TickDrawn(result);
    for (const RunEnd& end : result.ends) ShowRunEnd(world, surface, host, end);
    return result;
}

void OnGameStop(World& world, Surface& surface, RunHost& host) {
    BeginRunEnd(world, surface, host);
    FinishRunEnd(world, surface);
}

void ShowRunEnd(World& world, Surface& surface, RunHost& host, const RunEnd& end) {
    BeginRunEnd(world, surface, host);
    host.ShowRunEndBox(end);
    FinishRunEnd(world, surface);
}

void BeginRunEnd(World& world, Surface& surface, RunHost& host) {
    host.KillRunTimer();
    world.run.flags.timer_active = false;
    DrawStatusAndTail(world, surface);
}

void FinishRunEnd(World& world, Surface& surface) {
    world.run.flags.running = false;
    MoveToStart(world.scene.particle);
    ClearAndRedraw(world, surface);
}

}  // namespace zeph
