// The solver's ticks per CPU-second with one job on bench_tick's full and sparse levels, with a
// goal outside the field that no run reaches, so that every search takes its whole budget.
//   bench_search [BUDGET_SECONDS [REPETITIONS]]   (5 s, 3 repetitions; the median is printed)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/tick_scenes.h"
#include "solve/search.h"

namespace {

using namespace zeph;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

Scene Level(bool full) {
    Scene scene;
    if (full) {
        bench::FillFullLevel(scene);
    } else {
        bench::FillSparseLevel(scene);
    }
    scene.goal = {-100, -100, 0, 1};
    LaunchSettings& launch = scene.particle.launch;
    launch.start_x = 500;
    launch.start_y = 375;
    launch.start_vx = 1;
    launch.start_vy = 0.5;
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    const double budget = argc > 1 ? std::atof(argv[1]) : 5;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("%-8s %14s %10s %16s\n", "level", "ticks", "cpu_s", "ticks/cpu_s");
    for (const bool full : {false, true}) {
        const Scene scene = Level(full);
        std::vector<double> rates;
        long long ticks = 0;
        double cpu = 0;
        for (int i = 0; i < repetitions; ++i) {
            SolveOptions options;
            options.budget_seconds = budget;
            const double before = CpuSeconds();
            const SolveResult r = Solve(scene, options);
            cpu = CpuSeconds() - before;
            if (r.plan) {
                std::fprintf(stderr, "bench_search: a plan reached the unreachable goal\n");
                return 1;
            }
            ticks = r.ticks_simulated;
            rates.push_back(static_cast<double>(ticks) / cpu);
        }
        std::sort(rates.begin(), rates.end());
        std::printf("%-8s %14lld %10.2f %16.0f\n", full ? "full" : "sparse", ticks, cpu,
                    rates[rates.size() / 2]);
    }
}
