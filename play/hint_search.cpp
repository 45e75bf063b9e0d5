#include "play/hint_search.h"

#include <utility>

#include "solve/search.h"
#include "solve/simplify.h"

namespace zeph {

void HintSearch::Start(const Scene& scene, double budget_seconds, unsigned ticket, Found found) {
    Stop();
    thread_ = std::jthread([scene, budget_seconds, ticket,
                            found = std::move(found)](std::stop_token stop) {
        SolveOptions options;
        options.budget_seconds = budget_seconds;
        options.jobs = 1;
        // Simplified, as zeph-cli writes plans: a few key changes a player can follow.
        const SolveResult result = Solve(scene, options);
        if (stop.stop_requested()) return;
        std::optional<std::vector<KeyEvent>> plan;
        if (result.plan) {
            plan = SimplifyPlan(*result.plan, ClearsWithin(scene, *result.plan, options.max_ticks))
                       .events;
        }
        if (stop.stop_requested()) return;
        found(ticket, std::move(plan));
    });
}

void HintSearch::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void HintSearch::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zeph
