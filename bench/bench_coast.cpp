// The coast preview kept up to date through a played run on the full level of bench_tick (60
// charges, 15 regions). BM_CoastFollowRun plays a run of arrows pressed now and then and, after
// every tick, brings the coast up to date as the window would; its counters are the cost per
// tick of doing so (follow_avg_us), the worst tick of all iterations (follow_worst_us), the ticks
// that played all 40 ticks again (recomputed) and, to compare with, the run's own tick
// (tick_avg_us). BM_CoastRecompute is the worst tick by construction: every tick of the coast
// played from a state it has not seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/tick_scenes.h"
#include "model/key_script.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "sim/run_recorder.h"
#include "sim/tick.h"

namespace {

using namespace zeph;

constexpr long long RUN_TICKS = 400;  // 20 simulated seconds

Scene FullLevel() {
    Scene scene;
    bench::FillFullLevel(scene);
    scene.goal = {-100, -100, 0, 1};
    scene.particle.launch.start_x = 500;
    scene.particle.launch.start_y = 375;
    scene.particle.launch.start_vx = 1;
    scene.particle.launch.start_vy = 0.5;
    return scene;
}

// Every 40 ticks an arrow held for 5 ticks, round the four arrows: most ticks coast, as in a
// player's run.
std::vector<KeyEvent> PlayedKeys() {
    std::vector<KeyEvent> keys;
    for (long long t = 1, k = 0; t < RUN_TICKS; t += 40, ++k) {
        const Arrow a = ALL_ARROWS[static_cast<std::size_t>(k % 4)];
        keys.push_back({t, a, true});
        keys.push_back({t + 5, a, false});
    }
    return keys;
}

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_CoastFollowRun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto world = MakeWorld();
    const Scene scene = FullLevel();
    const RunReplayer replayer(PlayedKeys());
    double follow_total = 0;
    double follow_worst = 0;
    double tick_total = 0;
    long long ticks = 0;
    long long recomputed = 0;
    long long run_ticks = 0;
    for (auto _ : state) {
        world->scene = scene;
        world->run = RunState{};
        StartRun(world->scene, world->run);
        CoastPreview coast;
        coast.Follow(world->scene, world->run);
        run_ticks = 0;
        for (long long t = 1; t <= RUN_TICKS; ++t) {
            replayer.ApplyBeforeTick(t, world->run.held, world->scene.particle);
            const Clock::time_point a = Clock::now();
            const bool ended = AdvanceTick(*world).ended();
            const Clock::time_point b = Clock::now();
            const CoastUpdate update = coast.Follow(world->scene, world->run);
            const Clock::time_point c = Clock::now();
            benchmark::DoNotOptimize(coast.points().data());
            tick_total += Microseconds(b - a);
            const double follow = Microseconds(c - b);
            follow_total += follow;
            follow_worst = std::max(follow_worst, follow);
            recomputed += update == CoastUpdate::Recomputed;
            ++ticks;
            ++run_ticks;
            if (ended) break;
        }
    }
    const double n = static_cast<double>(ticks);
    state.counters["run_ticks"] = static_cast<double>(run_ticks);
    state.counters["recomputed"] = static_cast<double>(recomputed) / state.iterations();
    state.counters["follow_avg_us"] = follow_total / n;
    state.counters["follow_worst_us"] = follow_worst;
    state.counters["tick_avg_us"] = tick_total / n;
}
BENCHMARK(BM_CoastFollowRun)->Unit(benchmark::kMillisecond);

void BM_CoastRecompute(benchmark::State& state) {
    const Scene scene = FullLevel();
    RunState run;
    std::size_t points = 0;
    for (auto _ : state) {
        CoastPreview coast;
        coast.Follow(scene, run);
        points = coast.points().size();
        benchmark::DoNotOptimize(coast.points().data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_CoastRecompute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
