#include "solve/plan.h"

#include "sim/run_recorder.h"
#include "sim/tick.h"

namespace zeph {

std::vector<KeyEvent> EventsFromSteps(std::span<const PlanStep> steps) {
    std::vector<KeyEvent> events;
    Arrows held;
    for (const PlanStep& step : steps) {
        for (const Arrow a : ALL_ARROWS) {
            if (held.Has(a) && !step.keys.Has(a)) events.push_back({step.tick, a, false});
        }
        for (const Arrow a : ALL_ARROWS) {
            if (!held.Has(a) && step.keys.Has(a)) events.push_back({step.tick, a, true});
        }
        held = step.keys;
    }
    return events;
}

PlanOutcome PlayPlan(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks) {
    Scene run = scene;
    RunState state;
    StartRun(run, state);
    const RunReplayer replayer({events.begin(), events.end()});
    PlanOutcome outcome;
    for (long long tick = 1; tick <= max_ticks; ++tick) {
        replayer.ApplyBeforeTick(tick, state.held, run.particle);
        const TickOutcome t = AdvanceTickPhysics(run, state);
        outcome.ticks = tick;
        if (t.goal_reached || t.crashed) {
            outcome.goal_reached = t.goal_reached;
            outcome.crashed = t.crashed;
            break;
        }
    }
    outcome.elapsed = state.clock.elapsed;
    return outcome;
}

}  // namespace zeph
