// One 250-sub-step tick of the physics, on a full level and on the empty level.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/world.h"
#include "sim/dynamics.h"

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
    const Particle start = world->scene.particle;
    for (auto _ : state) {
        world->scene.particle = start;
        for (int step = 0; step < 250; ++step) {
            AdvanceClock(world->clock);
            ComputeAcceleration(world->scene, world->flags);
            Integrate(world->scene.particle);
        }
        benchmark::DoNotOptimize(world->scene.particle.x);
    }
}

void BM_TickFullLevel(benchmark::State& state) { RunTick(state, true); }
void BM_TickEmptyLevel(benchmark::State& state) { RunTick(state, false); }

BENCHMARK(BM_TickFullLevel);
BENCHMARK(BM_TickEmptyLevel);

}  // namespace

BENCHMARK_MAIN();
