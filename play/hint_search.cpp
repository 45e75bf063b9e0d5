/*
 * Runs one plan search at a time on a background thread and hands its result, with the caller's
 * ticket, to a callback.
 */
#include "play/hint_search.h"

#include <utility>

#include "solve/simplify.h"

namespace zeph {

void HintSearch::Start(const Scene& scene, double budget_seconds, unsigned ticket, Found found) {
    Stop();
    // The lambda holds copies of the scene and settings because the thread outlives this call.
    thread_ = std::jthread(
        [scene, budget_seconds, ticket, found = std::move(found)](std::stop_token stop) {
            SolveOptions options;
            options.budget_seconds = budget_seconds;
            options.jobs = 1;
            options.stop = stop;
            // Simplified, as zeph-cli writes plans: a few key changes a player can follow.
            const SolvedPlan solved = SolveSimplified(scene, options);
            // A stopped search must stay silent, or its missing plan would be reported as none
            // found.
            if (stop.stop_requested()) return;
            std::optional<std::vector<KeyEvent>> plan;
            if (solved.simplified) plan = solved.simplified->events;
            found(ticket, std::move(plan));
        });
}

void HintSearch::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    // The callback must not call Start or Stop on this object: it would be joining its own thread.
    thread_.join();
}

void HintSearch::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zeph
