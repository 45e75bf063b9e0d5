// The solver on the table of levels: for each level and seed, one job with a fixed budget, and
// the ticks it simulated until its plan (or the budget's end), the plan's length and whether it
// replays.
//   solve_levels [BUDGET_SECONDS [SEEDS [LEVEL_NAME]]]   the table (10 s, 5 seeds, every level)
//   solve_levels --write DIR                           each level as DIR/<name>.lvl
#include "tests/reference/solve_levels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/scene_file.h"
#include "solve/plan.h"
#include "solve/search.h"

int main(int argc, char** argv) {
    using namespace zeph;
    if (argc == 3 && std::string(argv[1]) == "--write") {
        for (const test::SolveLevel& level : test::SolveLevels()) {
            const std::string path = std::string(argv[2]) + "/" + level.name + ".lvl";
            if (!WriteLevelFile(path, level.scene, {}).ok) {
                std::fprintf(stderr, "solve_levels: %s cannot be written\n", path.c_str());
                return 1;
            }
        }
        return 0;
    }
    const double budget = argc > 1 ? std::atof(argv[1]) : 10;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string only = argc > 3 ? argv[3] : "";
    std::printf("%-16s %6s %12s %12s %10s %10s %8s\n", "level", "found", "median_ticks",
                "max_ticks", "median_s", "plan_ticks", "replays");
    for (const test::SolveLevel& level : test::SolveLevels()) {
        if (!only.empty() && level.name != only) continue;
        std::vector<long long> ticks;
        std::vector<double> seconds;
        std::vector<long long> plan_ticks;
        int found = 0, replays = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            SolveOptions options;
            options.budget_seconds = budget;
            options.seed = static_cast<std::uint64_t>(seed);
            const SolveResult r = Solve(level.scene, options);
            ticks.push_back(r.ticks_simulated);
            seconds.push_back(r.seconds);
            if (!r.plan) continue;
            ++found;
            plan_ticks.push_back(r.plan->ticks);
            if (PlayPlan(level.scene, r.plan->events, options.max_ticks).cleared_cleanly()) ++replays;
        }
        const auto median = [](auto v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? decltype(v[0] + 0){} : v[v.size() / 2];
        };
        std::printf("%-16s %3d/%-2d %12lld %12lld %10.2f %10lld %8d\n", level.name.c_str(), found,
                    seeds, median(ticks), *std::max_element(ticks.begin(), ticks.end()),
                    median(seconds), median(plan_ticks), replays);
    }
}
