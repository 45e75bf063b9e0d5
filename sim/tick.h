#pragma once

#include <cstdint>

#include "model/run_state.h"
#include "model/world.h"

namespace zeph {

// Sub-steps of DT per timer tick: 250 x 0.0002 s = 0.05 s of simulated time per 50 ms tick, so
// simulated time keeps the pace of the run timer.
inline constexpr int SUBSTEPS_PER_TICK = 250;
// Milliseconds: the refresh is due on a tick whose split clock has millis below this. A tick
// covers 50 ms of simulated time, so that is one tick of each simulated second.
inline constexpr std::int32_t REFRESH_BELOW_MILLIS = 50;
// Simulated seconds: the refresh of every whole second that is a multiple of this (0, 16, 32,
// ...) redraws the scene and the path too, painting over the particle's pixels in between.
inline constexpr std::int32_t SCENE_REDRAW_SECONDS = 16;

// One timer tick of a run, without drawing. Up to SUBSTEPS_PER_TICK sub-steps of clock,
// acceleration and integration; the sub-step that raises goal_reached or crashed is still
// integrated, then the loop stops and timer_active becomes 0 (the caller kills the run timer).
// Then one trail point (ring, then path) at the truncated live position, the clock split, and the
// field test: a live position OutsideField raises crashed.
TickOutcome AdvanceTick(World& world);

// AdvanceTick without the trail points, on the parts of the world a tick's physics reads and
// writes: what a search that never draws steps, on copies far smaller than a World.
TickOutcome AdvanceTickPhysics(Scene& scene, RunState& run);

// What a tick does after its sub-steps, on the particle and run they stepped: the run timer off
// when they stopped early, the clock split, the field test and the outcome.
TickOutcome FinishTick(const Particle& particle, RunState& run, bool stopped_early);

// The state of a run right after F5: the particle on its launch position with its launch
// velocity and no acceleration, every arrow released and so no thrust (an arrow still held takes
// effect again with its next key-down message), the goal and crash flags cleared, the run and its
// timer on, the clock at 0 (whole_seconds keeps its value until the first tick splits the
// clock). The caller sets the platform's timer when timer_active was 0 before.
void StartRun(Scene& scene, RunState& run);

// The tick's field test: a live position outside 0 <= x < FIELD_WIDTH, 0 <= y < FIELD_HEIGHT, or
// not a number in either coordinate. -0.0 is inside.
bool OutsideField(const Particle& particle);

// whole_seconds and millis from elapsed.
void SplitClock(RunClock& clock);

}  // namespace zeph
