/*
 * Checks on a background thread whether a scene can be cleared, and tells the answer in stages as
 * better ones become known. Check first searches for a plan, then simplifies it, then looks for a
 * forgiving one, reporting after each stage under the caller's ticket. Start does not wait for the
 * run it replaces: RetireCurrent asks that run to stop and sets it aside, and its thread is joined
 * later. An answer with an older ticket can therefore still arrive after Start returns.
 */
#include "play/live_check.h"

#include <utility>

#include "solve/forgiving.h"
#include "solve/search.h"
#include "solve/simplify.h"

namespace zeph {

namespace {

SolveOptions SearchOptions(const LiveCheckSettings& settings, double budget, std::stop_token stop) {
    SolveOptions options;
    options.budget_seconds = budget;
    options.jobs = 1;
    options.seed = settings.seed;
    options.max_ticks = settings.max_ticks;
    options.stop = std::move(stop);
    return options;
}

void Check(const Scene& scene, const LiveCheckSettings& settings, unsigned ticket,
           const LiveCheck::Told& told, std::stop_token stop) {
    using Kind = LiveCheckAnswer::Kind;
    const SolveResult found = Solve(scene, SearchOptions(settings, settings.search_seconds, stop));
    // Tested after each long step, so that a search cut short is not reported as a real result.
    if (stop.stop_requested()) return;
    LiveCheckAnswer answer;
    if (!found.plan) {
        answer.kind = Kind::NotFound;
        answer.searched_seconds = settings.search_seconds;
        told(ticket, answer);
        return;
    }
    answer.clear_seconds = found.plan->elapsed;
    answer.plan = found.plan->events;
    answer.track = TrackOfRun(scene, answer.plan, settings.max_ticks);
    // A plan without key events clears by itself, so there is nothing to simplify and the later
    // stages are skipped.
    if (found.plan->events.empty()) {
        answer.kind = Kind::NoKeys;
        told(ticket, answer);
        return;
    }
    answer.kind = Kind::Cleared;
    // Told before the slower stages so that the caller has a working plan early.
    told(ticket, answer);

    const FoundPlan simplified = SimplifyClearing(scene, *found.plan, settings.max_ticks, stop);
    if (stop.stop_requested()) return;
    LiveCheckAnswer simple;
    simple.kind = Kind::Simplified;
    simple.plan = simplified.events;
    simple.track = TrackOfRun(scene, simple.plan, settings.max_ticks);
    simple.key_presses = static_cast<int>(HoldsOfEvents(simplified.events).size());
    told(ticket, simple);

    ForgivingOptions forgiving;
    forgiving.ticks = 0;
    forgiving.search = SearchOptions(settings, settings.forgiving_seconds, stop);
    const ForgivingResult most = SearchForgiving(scene, forgiving);
    if (stop.stop_requested()) return;
    LiveCheckAnswer easy;
    easy.kind = Kind::Forgiving;
    easy.forgiving_ticks = most.plan ? most.ticks : 0;
    told(ticket, easy);
}

}  // namespace

LiveCheck::~LiveCheck() {
    // Stop comes first; otherwise Wait would sit out the current run's full search budgets.
    Stop();
    Wait();
}

void LiveCheck::RetireCurrent() {
    // A joinable thread also means `done` is set, which makes the dereference below valid.
    if (!current_.thread.joinable()) return;
    // Counts only runs cut short; one that had already finished is retired without being counted.
    if (!current_.done->load()) ++stopped_;
    current_.thread.request_stop();
    retired_.push_back(std::move(current_));
    current_ = Run{};
    // Joins only runs whose flag is up, so this hardly blocks. The others stay until a later call
    // or Wait.
    std::erase_if(retired_, [](Run& run) {
        if (!run.done->load()) return false;
        run.thread.join();
        return true;
    });
}

void LiveCheck::Start(const Scene& scene, const LiveCheckSettings& settings, unsigned ticket,
                      Told told) {
    RetireCurrent();
    ++started_;
    // Shared by the thread and its Run, so the flag stays valid when the Run is moved into
    // `retired_`.
    auto done = std::make_shared<std::atomic<bool>>(false);
    current_.done = done;
    current_.thread =
        std::jthread([scene, settings, ticket, told = std::move(told), done](std::stop_token stop) {
            Check(scene, settings, ticket, told, stop);
            // Set last, after the final answer has been told, so a raised flag means the thread is
            // about to end.
            done->store(true);
        });
}

void LiveCheck::Stop() { RetireCurrent(); }

void LiveCheck::Wait() {
    if (current_.thread.joinable()) current_.thread.join();
    for (Run& run : retired_) {
        if (run.thread.joinable()) run.thread.join();
    }
    retired_.clear();
}

}  // namespace zeph
