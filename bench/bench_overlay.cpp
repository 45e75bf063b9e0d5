#include <benchmark/benchmark.h>

#include "bench/overlay_reference.h"
#include "bench/overlay_scenes.h"
#include "model/field_overlay.h"

namespace zeph {
namespace {

template <Scene (*Make)()>
void BM_Rebuild(benchmark::State& state) {
    const Scene scene = Make();
    FieldOverlay overlay;
    for (auto _ : state) {
        overlay.Rebuild(scene);
        benchmark::DoNotOptimize(overlay.pixels.data());
    }
    state.counters["pixels"] = overlay.pixel_count;
}

// A new FieldOverlay each time: the list's memory is fresh on every rebuild.
template <Scene (*Make)()>
void BM_RebuildFresh(benchmark::State& state) {
    const Scene scene = Make();
    for (auto _ : state) {
        FieldOverlay overlay;
        overlay.Rebuild(scene);
        benchmark::DoNotOptimize(overlay.pixels.data());
    }
}

template <Scene (*Make)()>
void BM_Reference(benchmark::State& state) {
    const Scene scene = Make();
    FieldOverlay overlay;
    for (auto _ : state) {
        RebuildOverlayReference(overlay, scene);
        benchmark::DoNotOptimize(overlay.pixels.data());
    }
    state.counters["pixels"] = overlay.pixel_count;
}

BENCHMARK(BM_Rebuild<bench::WorstCaseOverlay>)
    ->Name("Overlay/Worst/Rebuild")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildFresh<bench::WorstCaseOverlay>)
    ->Name("Overlay/Worst/RebuildFresh")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference<bench::WorstCaseOverlay>)
    ->Name("Overlay/Worst/Reference")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild<bench::TypicalOverlay>)
    ->Name("Overlay/Typical/Rebuild")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference<bench::TypicalOverlay>)
    ->Name("Overlay/Typical/Reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeph

BENCHMARK_MAIN();
