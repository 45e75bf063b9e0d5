// The sub-step and the timer tick of a run. BM_Substep* time one sub-step's acceleration and
// integration: the plain loop over every slot (ScalarReference) against the packed sub-step on
// tables built once (Fast) and on tables built at every sub-step (FastRebuilt), per path. BM_Tick*
// time one tick as the game steps it (AdvanceTick: 250 sub-steps, the trail points, the clock
// split and the field test), per path and with the plain loop. Levels: full (60 charges, 15
// regions), sparse (4 charges, 2 regions, stale fields in the free slots) and empty.
// BM_TickLanes* time one tick of four runs of the level side by side (AdvanceTicksPhysics), the
// search's tick, per path; its time per run is a quarter of the figure.
// BM_DividerFloor/full/* is what no sub-step of the full level can beat: a tick's 250 sub-steps of
// its 180 divisions and 60 square roots alone, at the path's width, with the sub-step's
// dependencies between them and nothing else (on AVX-512 the 60 charges are 64 slots, the last
// register's padding divided too).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "bench/tick_scenes.h"
#include "model/convert.h"
#include "model/world.h"
#include "sim/dynamics.h"
#include "sim/lanes.h"
#include "sim/substep.h"
#include "sim/tick.h"
#include "tests/reference/substep_reference.h"

namespace {

using namespace zeph;

enum class Level { Full, Sparse, Empty };

const char* LevelName(Level level) {
    switch (level) {
        case Level::Full:
            return "full";
        case Level::Sparse:
            return "sparse";
        case Level::Empty:
            return "empty";
    }
    return "?";
}

void SetUpLevel(Scene& scene, Level level) {
    if (level == Level::Full) bench::FillFullLevel(scene);
    if (level == Level::Sparse) bench::FillSparseLevel(scene);
    scene.goal = {-100, -100, 0, 1};
    scene.particle.x = 500;
    scene.particle.y = 375;
    scene.particle.vx = 1;
    scene.particle.vy = 0.5;
}

// Every iteration starts the sub-step again from the same particle, so that every iteration
// does the same work.
void Restart(Particle& p, const Particle& start) {
    p.x = start.x;
    p.y = start.y;
    p.vx = start.vx;
    p.vy = start.vy;
}

void SubstepScalarReference(benchmark::State& state, Level level) {
    Scene scene;
    SetUpLevel(scene, level);
    RunFlags flags;
    Particle& p = scene.particle;
    const Particle start = p;
    for (auto _ : state) {
        ComputeAccelerationReference(scene, flags);
        Integrate(p);
        benchmark::DoNotOptimize(p);
        Restart(p, start);
    }
}

void SubstepFast(benchmark::State& state, Level level, SubstepPath path) {
    SetSubstepPath(path);
    Scene scene;
    SetUpLevel(scene, level);
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    RunFlags flags;
    Particle& p = scene.particle;
    const Particle start = p;
    for (auto _ : state) {
        ComputeAcceleration(tables, p, flags);
        Integrate(p);
        benchmark::DoNotOptimize(p);
        Restart(p, start);
    }
}

void SubstepFastRebuilt(benchmark::State& state, Level level, SubstepPath path) {
    SetSubstepPath(path);
    Scene scene;
    SetUpLevel(scene, level);
    RunFlags flags;
    Particle& p = scene.particle;
    const Particle start = p;
    for (auto _ : state) {
        ComputeAcceleration(scene, flags);
        Integrate(p);
        benchmark::DoNotOptimize(p);
        Restart(p, start);
    }
}

template <typename Step>
void RunTick(benchmark::State& state, Level level, Step step) {
    auto world = MakeWorld();
    SetUpLevel(world->scene, level);
    world->run.flags.running = true;
    world->run.flags.timer_active = true;
    const Particle start = world->scene.particle;
    // Every iteration steps the first tick of the run again from the same particle and clock: all
    // 250 sub-steps, no end reached. The trail points pile up until the path is full.
    if (const TickOutcome first = step(*world); first.stopped_early || first.crashed) {
        state.SkipWithError("the level ends the run in its first tick");
        return;
    }
    for (auto _ : state) {
        world->scene.particle = start;
        world->run.clock = RunClock{};
        benchmark::DoNotOptimize(step(*world));
        benchmark::DoNotOptimize(world->scene.particle.x);
    }
}

void Tick(benchmark::State& state, Level level, SubstepPath path) {
    SetSubstepPath(path);
    RunTick(state, level, [](World& world) { return AdvanceTick(world); });
}

// Four runs from the same start, their velocities a little apart.
void TickLanes(benchmark::State& state, Level level, SubstepPath path) {
    SetSubstepPath(path);
    Scene scene;
    SetUpLevel(scene, level);
    SubstepTables tables;
    BuildSubstepTables(scene, tables);
    std::array<Particle, TICK_LANES> start;
    std::array<Particle, TICK_LANES> particles;
    std::array<RunState, TICK_LANES> runs;
    zeph::TickLanes lanes;
    for (int l = 0; l < TICK_LANES; ++l) {
        start[l] = scene.particle;
        start[l].vx += 0.25 * l;
        lanes.particles[l] = &particles[l];
        lanes.runs[l] = &runs[l];
    }
    for (auto _ : state) {
        for (int l = 0; l < TICK_LANES; ++l) {
            particles[l] = start[l];
            runs[l] = RunState{};
            runs[l].flags.running = runs[l].flags.timer_active = true;
        }
        const std::array<TickOutcome, TICK_LANES> outcomes = AdvanceTicksPhysics(tables, lanes);
        if (outcomes[0].stopped_early || outcomes[0].crashed) {
            state.SkipWithError("the level ends the run in its first tick");
            return;
        }
        benchmark::DoNotOptimize(particles);
    }
}

// AdvanceTick as it is, with the plain loop for its sub-steps.
void TickScalarReference(benchmark::State& state, Level level) {
    RunTick(state, level, [](World& world) {
        const TickOutcome outcome =
            AdvanceTickPhysicsReference(world.scene, world.run.flags, world.run.clock);
        const Particle& p = world.scene.particle;
        world.trails.PushRing({TruncToInt32(p.x), TruncToInt32(p.y)});
        world.trails.PushPath({TruncToInt32(p.x), TruncToInt32(p.y)});
        return outcome;
    });
}

#if defined(__x86_64__)
// The operands of the full level's charge terms at the bench particle, in the layout of the
// packed tables: per slot dx, dy, r2 = dx * dx + dy * dy and q * Q; the padding slots as the
// tables' padding (a charge of 0 at the origin).
struct FloorOperands {
    alignas(64) std::array<double, PADDED_CHARGES> dx{}, dy{}, r2{}, qq{};
};

FloorOperands FullLevelOperands() {
    Scene scene;
    SetUpLevel(scene, Level::Full);
    FloorOperands o;
    const Particle& p = scene.particle;
    for (int i = 0; i < PADDED_CHARGES; ++i) {
        const PointCharge c = i < MAX_CHARGES ? scene.charges[i] : PointCharge{};
        o.dx[i] = p.x - c.x;
        o.dy[i] = p.y - c.y;
        o.r2[i] = o.dx[i] * o.dx[i] + o.dy[i] * o.dy[i];
        o.qq[i] = p.launch.charge * c.charge;
    }
    return o;
}

// Per slot r = sqrt(r2), dx / r, dy / r and qq / r2, as the sub-step forms them. The operands of
// every sub-step depend on every result of the one before, as the position does through the
// sums: the results are folded by bitwise or (one cycle, off the divider) and joined to the next
// operands through an and with a zero the compiler cannot see, which leaves their values as they
// are.
void DividerFloorSse2(benchmark::State& state) {
    const FloorOperands o = FullLevelOperands();
    __m128d zero = _mm_setzero_pd();
    for (auto _ : state) {
        asm volatile("" : "+x"(zero));
        __m128d dep = zero;
        for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
            __m128d fold = zero;
            for (int i = 0; i < MAX_CHARGES; i += 2) {
                const __m128d r2 = _mm_or_pd(_mm_load_pd(&o.r2[i]), dep);
                const __m128d r = _mm_sqrt_pd(r2);
                const __m128d ux = _mm_div_pd(_mm_or_pd(_mm_load_pd(&o.dx[i]), dep), r);
                const __m128d uy = _mm_div_pd(_mm_or_pd(_mm_load_pd(&o.dy[i]), dep), r);
                const __m128d f = _mm_div_pd(_mm_load_pd(&o.qq[i]), r2);
                fold = _mm_or_pd(fold, _mm_or_pd(_mm_or_pd(ux, uy), f));
            }
            dep = _mm_and_pd(fold, zero);
        }
        benchmark::DoNotOptimize(dep);
    }
}

__attribute__((target("avx2"))) void DividerFloorAvx2(benchmark::State& state) {
    const FloorOperands o = FullLevelOperands();
    __m256d zero = _mm256_setzero_pd();
    for (auto _ : state) {
        asm volatile("" : "+x"(zero));
        __m256d dep = zero;
        for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
            __m256d fold = zero;
            for (int i = 0; i < MAX_CHARGES; i += 4) {
                const __m256d r2 = _mm256_or_pd(_mm256_load_pd(&o.r2[i]), dep);
                const __m256d r = _mm256_sqrt_pd(r2);
                const __m256d ux = _mm256_div_pd(_mm256_or_pd(_mm256_load_pd(&o.dx[i]), dep), r);
                const __m256d uy = _mm256_div_pd(_mm256_or_pd(_mm256_load_pd(&o.dy[i]), dep), r);
                const __m256d f = _mm256_div_pd(_mm256_load_pd(&o.qq[i]), r2);
                fold = _mm256_or_pd(fold, _mm256_or_pd(_mm256_or_pd(ux, uy), f));
            }
            dep = _mm256_and_pd(fold, zero);
        }
        benchmark::DoNotOptimize(dep);
    }
}

// GCC 12's AVX-512 intrinsics start from an undefined register that it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

__attribute__((target("avx512f"))) inline __m512d Joined(const double* p, __m512i dep) {
    return _mm512_castsi512_pd(_mm512_or_si512(_mm512_castpd_si512(_mm512_load_pd(p)), dep));
}

__attribute__((target("avx512f"))) inline __m512i Folded(__m512i fold, __m512d a, __m512d b,
                                                         __m512d c) {
    return _mm512_or_si512(
        fold, _mm512_or_si512(_mm512_or_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b)),
                              _mm512_castpd_si512(c)));
}

// AVX-512F has no floating-point or: the results are folded on their integer view.
__attribute__((target("avx512f"))) void DividerFloorAvx512(benchmark::State& state) {
    const FloorOperands o = FullLevelOperands();
    __m512i zero = _mm512_setzero_si512();
    for (auto _ : state) {
        asm volatile("" : "+v"(zero));
        __m512i dep = zero;
        for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
            __m512i fold = zero;
            for (int i = 0; i < MAX_CHARGES; i += 8) {
                const __m512d r2 = Joined(&o.r2[i], dep);
                const __m512d r = _mm512_sqrt_pd(r2);
                const __m512d ux = _mm512_div_pd(Joined(&o.dx[i], dep), r);
                const __m512d uy = _mm512_div_pd(Joined(&o.dy[i], dep), r);
                const __m512d f = _mm512_div_pd(_mm512_load_pd(&o.qq[i]), r2);
                fold = Folded(fold, ux, uy, f);
            }
            dep = _mm512_and_si512(fold, zero);
        }
        benchmark::DoNotOptimize(dep);
    }
}
#pragma GCC diagnostic pop
#endif

std::string Name(const char* what, Level level) {
    return std::string(what) + "/" + LevelName(level);
}

std::string Name(const char* what, Level level, SubstepPath path) {
    return Name(what, level) + "/" + SubstepPathName(path);
}

void RegisterAll() {
    const SubstepPath best = ActiveSubstepPath();
    for (const Level level : {Level::Full, Level::Sparse}) {
        benchmark::RegisterBenchmark(Name("BM_SubstepScalarReference", level).c_str(),
                                     SubstepScalarReference, level);
        for (const SubstepPath path : AvailableSubstepPaths()) {
            benchmark::RegisterBenchmark(Name("BM_SubstepFast", level, path).c_str(), SubstepFast,
                                         level, path);
        }
        benchmark::RegisterBenchmark(Name("BM_SubstepFastRebuilt", level, best).c_str(),
                                     SubstepFastRebuilt, level, best);
    }
    // The two names of the earlier runs: a tick on the path the program selects.
    benchmark::RegisterBenchmark("BM_TickFullLevel", Tick, Level::Full, best);
    benchmark::RegisterBenchmark("BM_TickEmptyLevel", Tick, Level::Empty, best);
    for (const Level level : {Level::Full, Level::Sparse, Level::Empty}) {
        benchmark::RegisterBenchmark(Name("BM_TickScalarReference", level).c_str(),
                                     TickScalarReference, level);
        for (const SubstepPath path : AvailableSubstepPaths()) {
            benchmark::RegisterBenchmark(Name("BM_Tick", level, path).c_str(), Tick, level, path);
            benchmark::RegisterBenchmark(Name("BM_TickLanes", level, path).c_str(), TickLanes,
                                         level, path);
        }
    }
#if defined(__x86_64__)
    benchmark::RegisterBenchmark(Name("BM_DividerFloor", Level::Full, SubstepPath::Sse2).c_str(),
                                 DividerFloorSse2);
    for (const SubstepPath path : AvailableSubstepPaths()) {
        if (path == SubstepPath::Avx2) {
            benchmark::RegisterBenchmark(Name("BM_DividerFloor", Level::Full, path).c_str(),
                                         DividerFloorAvx2);
        }
        if (path == SubstepPath::Avx512) {
            benchmark::RegisterBenchmark(Name("BM_DividerFloor", Level::Full, path).c_str(),
                                         DividerFloorAvx512);
        }
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
