#include "solve/grade.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "solve/plan.h"

namespace zeph {

std::vector<KeyEvent> PerturbPlan(std::span<const KeyEvent> plan, int spread, Random& random) {
    std::vector<KeyEvent> moved(plan.begin(), plan.end());
    const auto by_tick = [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; };
    std::stable_sort(moved.begin(), moved.end(), by_tick);  // the order the run sees them in
    std::vector<long long> ticks;
    std::vector<std::size_t> of_key;
    for (const Arrow arrow : ALL_ARROWS) {
        ticks.clear();
        of_key.clear();
        for (std::size_t i = 0; i < moved.size(); ++i) {
            if (moved[i].arrow != arrow) continue;
            of_key.push_back(i);
            ticks.push_back(std::max(1LL, moved[i].tick + random.Between(-spread, spread)));
        }
        std::sort(ticks.begin(), ticks.end());
        for (std::size_t j = 0; j < of_key.size(); ++j) moved[of_key[j]].tick = ticks[j];
    }
    std::stable_sort(moved.begin(), moved.end(), by_tick);
    return moved;
}

long long PerturbedTickLimit(long long plan_ticks) { return plan_ticks + plan_ticks / 2 + 20; }

std::optional<double> ClearShare(const Scene& scene, std::span<const KeyEvent> plan,
                                 long long plan_ticks, int spread, const GradeOptions& options) {
    const int jobs = std::clamp(options.jobs, 1, std::max(1, options.samples));
    const long long limit = PerturbedTickLimit(plan_ticks);
    const std::uint64_t stream = Random::Derive(options.seed, static_cast<std::uint64_t>(spread));
    std::atomic<int> cleared{0};
    std::atomic<int> played{0};
    {
        std::vector<std::jthread> threads;
        for (int job = 0; job < jobs; ++job) {
            threads.emplace_back([&, job] {
                int mine = 0;
                int done = 0;
                for (int i = job; i < options.samples && !options.stop.stop_requested();
                     i += jobs) {
                    Random random(Random::Derive(stream, static_cast<std::uint64_t>(i)));
                    const std::vector<KeyEvent> moved = PerturbPlan(plan, spread, random);
                    const PlanOutcome out = PlayPlan(scene, moved, limit, options.stop);
                    if (out.stopped) break;
                    if (out.cleared_cleanly()) ++mine;
                    ++done;
                }
                cleared += mine;
                played += done;
            });
        }
    }
    if (played < options.samples) return std::nullopt;
    return options.samples > 0 ? static_cast<double>(cleared) / options.samples : 0.0;
}

}  // namespace zeph
