#include "solve/plan.h"

#include <array>

#include "sim/run_recorder.h"
#include "sim/thrust.h"
#include "sim/tick.h"

namespace zeph {

namespace {

struct KeyBit {
    HeldKeys bit;
    std::uint32_t key;
};

constexpr std::array<KeyBit, 4> KEY_BITS{{
    {HOLD_LEFT, VK_LEFT},
    {HOLD_UP, VK_UP},
    {HOLD_RIGHT, VK_RIGHT},
    {HOLD_DOWN, VK_DOWN},
}};

}  // namespace

std::vector<KeyEvent> EventsFromSteps(std::span<const PlanStep> steps) {
    std::vector<KeyEvent> events;
    HeldKeys held = 0;
    for (const PlanStep& step : steps) {
        for (const KeyBit& k : KEY_BITS) {
            if ((held & k.bit) && !(step.keys & k.bit)) events.push_back({step.tick, k.key, false});
        }
        for (const KeyBit& k : KEY_BITS) {
            if (!(held & k.bit) && (step.keys & k.bit)) events.push_back({step.tick, k.key, true});
        }
        held = step.keys;
    }
    return events;
}

ThrustKeys ThrustKeysHolding(HeldKeys keys) {
    return {(keys & HOLD_LEFT) != 0, (keys & HOLD_UP) != 0, (keys & HOLD_RIGHT) != 0,
            (keys & HOLD_DOWN) != 0};
}

void StartRun(Scene& scene, RunFlags& flags, RunClock& clock, ThrustKeys& keys) {
    flags.timer_active = true;
    Particle& p = scene.particle;
    MoveToStart(p);
    p.vx = p.launch.start_vx;
    p.vy = p.launch.start_vy;
    p.ax = 0;
    p.ay = 0;
    keys = ThrustKeys{};
    flags.goal_reached = false;
    flags.crashed = false;
    UpdateThrust(keys, p);
    flags.running = true;
    clock.millis = 0;
    clock.elapsed = 0.0;
}

PlanOutcome PlayPlan(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks) {
    Scene run = scene;
    RunFlags flags;
    RunClock clock;
    ThrustKeys keys;
    StartRun(run, flags, clock, keys);
    const RunReplayer replayer({events.begin(), events.end()});
    PlanOutcome outcome;
    for (long long tick = 1; tick <= max_ticks; ++tick) {
        replayer.ApplyBeforeTick(tick, keys, run.particle);
        const TickOutcome t = AdvanceTickPhysics(run, flags, clock);
        outcome.ticks = tick;
        if (t.goal_reached || t.crashed) {
            outcome.goal_reached = t.goal_reached;
            outcome.crashed = t.crashed;
            break;
        }
    }
    outcome.elapsed = clock.elapsed;
    return outcome;
}

}  // namespace zeph
