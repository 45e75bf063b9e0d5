// The simplification of a level's first plan (one job, seed 1, as zeph-cli solve --jobs 1 finds
// it), replaying every changed plan from tick 0 and resuming it from the current plan's run with
// one job and with two: the wall time of each and whether they agree key for key and bit for bit.
//   bench_simplify LEVEL...
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/scene_file.h"
#include "solve/plan.h"
#include "solve/search.h"
#include "solve/simplify.h"

namespace {

bool Same(const zeph::FoundPlan& a, const zeph::FoundPlan& b) {
    if (a.ticks != b.ticks ||
        std::bit_cast<std::uint64_t>(a.elapsed) != std::bit_cast<std::uint64_t>(b.elapsed)) {
        return false;
    }
    if (a.events.size() != b.events.size()) return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const zeph::KeyEvent& x = a.events[i];
        const zeph::KeyEvent& y = b.events[i];
        if (x.tick != y.tick || x.arrow != y.arrow || x.down != y.down) return false;
    }
    return true;
}

template <typename F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zeph;
    std::printf("%-24s %7s %7s %10s %10s %8s %11s %8s %6s\n", "level", "events", "after",
                "replay_s", "resume_s", "speedup", "2_jobs_s", "speedup", "same");
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const OpenResult opened = ReadLevelFile(argv[i]);
        if (!opened.level || !opened.level->has_scene) {
            std::fprintf(stderr, "bench_simplify: %s: %s\n", argv[i], opened.error.c_str());
            return 1;
        }
        const Scene& scene = opened.level->scene;
        SolveOptions options;
        options.budget_seconds = 600;
        const SolveResult searched = Solve(scene, options);
        if (!searched.plan) {
            std::fprintf(stderr, "bench_simplify: %s: no plan\n", argv[i]);
            return 1;
        }
        const FoundPlan& found = *searched.plan;
        FoundPlan replayed, resumed, resumed_2;
        const double replay_s = Seconds(
            [&] { replayed = SimplifyPlan(found, ClearsWithin(scene, found, options.max_ticks)); });
        const double resume_s =
            Seconds([&] { resumed = SimplifyClearing(scene, found, options.max_ticks); });
        const double resume_2_s =
            Seconds([&] { resumed_2 = SimplifyClearing(scene, found, options.max_ticks, {}, 2); });
        const bool same = Same(replayed, resumed) && Same(replayed, resumed_2);
        failures += same ? 0 : 1;
        std::printf("%-24s %7zu %7zu %10.2f %10.2f %7.1fx %11.2f %7.1fx %6s\n",
                    std::string(argv[i]).substr(std::string(argv[i]).rfind('/') + 1).c_str(),
                    found.events.size(), resumed.events.size(), replay_s, resume_s,
                    replay_s / resume_s, resume_2_s, replay_s / resume_2_s, same ? "yes" : "NO");
    }
    return failures == 0 ? 0 : 1;
}
