// One timer tick of a run as the game steps it (AdvanceTick: 250 sub-steps, the trail points,
// the clock split and the field test), on a full level and on the empty level.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/world.h"
#include "sim/tick.h"

namespace {

using namespace zeph;

void FillLevel(Scene& scene) {
    for (int i = 0; i < MAX_CHARGES; ++i) {
        // A ring of charges far from the particle's path, alternating sign.
        const double angle = i * (6.283185307179586 / MAX_CHARGES);
        scene.charges[i] = {500 + 350 * std::cos(angle), 375 + 300 * std::sin(angle),
                            (i % 2 ? -1 : 1) * (500.0 + i), 3};
    }
    for (int k = 0; k < MAX_REGIONS; ++k) {
        scene.regions[k] = {480 + 3.0 * k, 370 + 2.0 * k, (k % 3 ? 80.0 : -120.0), 60 + 4.0 * k, 0};
    }
    scene.goal = {-100, -100, 0, 1};
    scene.particle.x = 500;
    scene.particle.y = 375;
    scene.particle.vx = 1;
    scene.particle.vy = 0.5;
}

void RunTick(benchmark::State& state, bool full) {
    auto world = MakeWorld();
    if (full) FillLevel(world->scene);
    world->flags.running = true;
    world->flags.timer_active = true;
    const Particle start = world->scene.particle;
    // Every iteration steps the first tick of the run again from the same particle and clock: all
    // 250 sub-steps, no end reached. The trail points pile up until the path is full.
    if (const TickOutcome first = AdvanceTick(*world); first.stopped_early || first.crashed) {
        state.SkipWithError("the level ends the run in its first tick");
        return;
    }
    for (auto _ : state) {
        world->scene.particle = start;
        world->clock = RunClock{};
        benchmark::DoNotOptimize(AdvanceTick(*world));
        benchmark::DoNotOptimize(world->scene.particle.x);
    }
}

void BM_TickFullLevel(benchmark::State& state) { RunTick(state, true); }
void BM_TickEmptyLevel(benchmark::State& state) { RunTick(state, false); }

BENCHMARK(BM_TickFullLevel);
BENCHMARK(BM_TickEmptyLevel);

}  // namespace

BENCHMARK_MAIN();
