#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <memory>

#include "bench/overlap_scenes.h"
#include "model/convert.h"
#include "model/world.h"
#include "render/image_surface.h"
#include "render/scene_renderer.h"

namespace zeph {
namespace {

// A run in progress: the worst case of overlap pixels listed, 60 charges, and a full path of 71990
// points.
std::unique_ptr<World> RunningWorld() {
    auto world = MakeWorld();
    world->scene = bench::WorstCaseOverlap();
    for (MagneticRegion& r : world->scene.regions) r.color = RegionColor(r.strength);
    world->overlap_pixels.Rebuild(world->scene);
    for (int k = 0; k < MAX_CHARGES; ++k) {
        PointCharge& c = world->scene.charges[static_cast<std::size_t>(k)];
        c.x = 50 + 15.0 * k;
        c.y = 100 + 9.0 * k;
        c.charge = k % 2 == 0 ? 1000 : -1000;
        c.radius = 8;
    }
    world->scene.goal = GoalZone{900, 650, 0, 20};
    world->run.flags.running = true;
    world->run.flags.timer_active = true;
    world->trails.Reset({500, 375});
    for (int t = 1; t <= TrailBuffers::PATH_LIMIT; ++t) {
        const TrailPoint p{TruncToInt32(500 + 450 * std::sin(t * 0.0011)),
                           TruncToInt32(375 + 340 * std::sin(t * 0.0017))};
        world->trails.PushRing(p);
        world->trails.PushPath(p);
    }
    world->scene.particle.x =
        world->trails.ring[static_cast<std::size_t>(world->trails.ring_head)].x;
    world->scene.particle.y =
        world->trails.ring[static_cast<std::size_t>(world->trails.ring_head)].y;
    return world;
}

void BM_FullRedrawDuringRun(benchmark::State& state) {
    auto world = RunningWorld();
    ImageSurface surface;
    for (auto _ : state) {
        ClearField(surface);
        OnDraw(*world, surface);
        benchmark::ClobberMemory();
    }
    state.counters["overlap_pixels"] = world->overlap_pixels.pixel_count;
    state.counters["path_points"] = world->trails.path_count;
}
BENCHMARK(BM_FullRedrawDuringRun)
    ->Name("Redraw/Run/WorstOverlapFullPath")
    ->Unit(benchmark::kMicrosecond);

// The same scene between runs: start marker and the region-mode marker with its text.
void BM_FullRedrawEditing(benchmark::State& state) {
    auto world = RunningWorld();
    world->run.flags.running = false;
    world->run.flags.timer_active = false;
    world->edit_lock = 0;
    world->edit_mode = MODE_REGION;
    ImageSurface surface;
    for (auto _ : state) {
        surface.ResetTextMode();
        ClearField(surface);
        OnDraw(*world, surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRedrawEditing)->Name("Redraw/Edit/WorstOverlap")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeph

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
