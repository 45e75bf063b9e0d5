#include <benchmark/benchmark.h>

#include "bench/overlap_scenes.h"
#include "model/overlap_pixels.h"
#include "tests/reference/overlap_pixels_reference.h"

namespace zeph {
namespace {

template <Scene (*Make)()>
void BM_Rebuild(benchmark::State& state) {
    const Scene scene = Make();
    OverlapPixels overlap;
    for (auto _ : state) {
        overlap.Rebuild(scene);
        benchmark::DoNotOptimize(overlap.pixels.data());
    }
    state.counters["pixels"] = overlap.pixel_count;
}

// A new OverlapPixels each time: the list's memory is fresh on every rebuild.
template <Scene (*Make)()>
void BM_RebuildFresh(benchmark::State& state) {
    const Scene scene = Make();
    for (auto _ : state) {
        OverlapPixels overlap;
        overlap.Rebuild(scene);
        benchmark::DoNotOptimize(overlap.pixels.data());
    }
}

template <Scene (*Make)()>
void BM_Reference(benchmark::State& state) {
    const Scene scene = Make();
    OverlapPixels overlap;
    for (auto _ : state) {
        RebuildOverlapPixelsReference(overlap, scene);
        benchmark::DoNotOptimize(overlap.pixels.data());
    }
    state.counters["pixels"] = overlap.pixel_count;
}

BENCHMARK(BM_Rebuild<bench::WorstCaseOverlap>)
    ->Name("OverlapPixels/Worst/Rebuild")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildFresh<bench::WorstCaseOverlap>)
    ->Name("OverlapPixels/Worst/RebuildFresh")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference<bench::WorstCaseOverlap>)
    ->Name("OverlapPixels/Worst/Reference")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild<bench::TypicalOverlap>)
    ->Name("OverlapPixels/Typical/Rebuild")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference<bench::TypicalOverlap>)
    ->Name("OverlapPixels/Typical/Reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeph

BENCHMARK_MAIN();
