// The sub-step and the timer tick of a run. BM_Substep* time one sub-step's acceleration and
// integration: the plain loop over every slot (ScalarReference) against the packed sub-step on
// tables built once (Fast) and on tables built at every sub-step (FastRebuilt), per path. BM_Tick*
// time one tick as the game steps it (AdvanceTick: 250 sub-steps, the trail points, the clock
// split and the field test), per path and with the plain loop. Levels: full (60 charges, 15
// regions), sparse (4 charges, 2 regions, stale fields in the free slots) and empty.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/full_level.h"
#include "model/convert.h"
#include "model/world.h"
#include "sim/dynamics.h"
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

void SparseLevel(Scene& scene) {
    for (int i = 0; i < MAX_CHARGES; ++i) scene.charges[i] = {40.0 + i, 30.0 + i, 0, 9};
    for (int k = 0; k < MAX_REGIONS; ++k) scene.regions[k] = {500, 375, 0, 200, 0};
    scene.charges[3] = {100, 100, 800, 3};
    scene.charges[17] = {900, 100, -600, 3};
    scene.charges[38] = {100, 650, -700, 3};
    scene.charges[59] = {900, 650, 900, 3};
    scene.regions[2] = {480, 370, 80, 90, 0};
    scene.regions[11] = {700, 500, -120, 60, 0};
}

void SetUpLevel(Scene& scene, Level level) {
    if (level == Level::Full) bench::FillFullLevel(scene);
    if (level == Level::Sparse) SparseLevel(scene);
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
        }
    }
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
