#include "solve/simplify.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include "sim/run_recorder.h"
#include "sim/tick.h"
#include "solve/deadline.h"
#include "solve/plan.h"

namespace zeph {

namespace {

int ArrowIndex(Arrow a) { return static_cast<int>(a); }

// The test, and whether the stop ended the simplification: from then on every change is refused
// without asking the test, and the passes end.
class Tester {
  public:
    Tester(const PlanTest& keeps, std::stop_token stop) : keeps_(keeps), stop_(std::move(stop)) {}

    // The plan with `holds`, when the test takes it. A refusal that comes with the stop may be
    // the stop's cut of a replay: it counts as stopped.
    std::optional<FoundPlan> Try(const std::vector<KeyHold>& holds) {
        if (stop_.stop_requested()) {
            stopped_ = true;
            return std::nullopt;
        }
        std::optional<FoundPlan> kept = keeps_(EventsOfHolds(holds));
        if (!kept && stop_.stop_requested()) stopped_ = true;
        return kept;
    }

    bool stopped() const { return stopped_; }

  private:
    const PlanTest& keeps_;
    const std::stop_token stop_;
    bool stopped_ = false;
};

// Drops one hold at a time, from the first on.
bool DropPass(std::vector<KeyHold>& holds, FoundPlan& plan, Tester& test) {
    bool changed = false;
    for (std::size_t i = 0; i < holds.size() && !test.stopped();) {
        std::vector<KeyHold> fewer = holds;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto kept = test.Try(fewer)) {
            holds = std::move(fewer);
            plan = std::move(*kept);
            changed = true;
        } else {
            ++i;
        }
    }
    return changed;
}

// Keeps each key down to the end from its last down on: its last up dropped.
bool HoldOnPass(std::vector<KeyHold>& holds, FoundPlan& plan, Tester& test) {
    bool changed = false;
    for (std::size_t i = 0; i < holds.size() && !test.stopped(); ++i) {
        const bool last_of_key = i + 1 == holds.size() || holds[i + 1].arrow != holds[i].arrow;
        if (!last_of_key || holds[i].up == KeyHold::NO_UP) continue;
        std::vector<KeyHold> held = holds;
        held[i].up = KeyHold::NO_UP;
        if (auto kept = test.Try(held)) {
            holds = std::move(held);
            plan = std::move(*kept);
            changed = true;
        }
    }
    return changed;
}

// Joins each hold with the next hold of its key.
bool JoinPass(std::vector<KeyHold>& holds, FoundPlan& plan, Tester& test) {
    bool changed = false;
    for (std::size_t i = 0; i + 1 < holds.size() && !test.stopped();) {
        if (holds[i].arrow != holds[i + 1].arrow || holds[i].up == KeyHold::NO_UP) {
            ++i;
            continue;
        }
        std::vector<KeyHold> joined = holds;
        joined[i].up = joined[i + 1].up;
        joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i + 1));
        if (auto kept = test.Try(joined)) {
            holds = std::move(joined);
            plan = std::move(*kept);
            changed = true;
        } else {
            ++i;
        }
    }
    return changed;
}

// Moves each up earlier by half the hold, then by half of that, and so on, keeping each move
// that passes; a hold lasts at least one tick.
bool ShortenPass(std::vector<KeyHold>& holds, FoundPlan& plan, Tester& test) {
    bool changed = false;
    for (std::size_t i = 0; i < holds.size() && !test.stopped(); ++i) {
        if (holds[i].up == KeyHold::NO_UP) continue;
        long long step = (holds[i].up - holds[i].down) / 2;
        while (step >= 1 && !test.stopped()) {
            if (holds[i].up - step <= holds[i].down) {
                step /= 2;
                continue;
            }
            std::vector<KeyHold> shorter = holds;
            shorter[i].up -= step;
            if (auto kept = test.Try(shorter)) {
                holds = std::move(shorter);
                plan = std::move(*kept);
                changed = true;
            } else {
                step /= 2;
            }
        }
    }
    return changed;
}

// Moves each down later as ShortenPass moves ups earlier; a hold held to the end keeps at
// least a tick before the plan's end.
bool LaterPass(std::vector<KeyHold>& holds, FoundPlan& plan, Tester& test) {
    bool changed = false;
    for (std::size_t i = 0; i < holds.size() && !test.stopped(); ++i) {
        const long long end = holds[i].up == KeyHold::NO_UP ? plan.ticks : holds[i].up;
        long long step = (end - holds[i].down) / 2;
        while (step >= 1 && !test.stopped()) {
            const long long until = holds[i].up == KeyHold::NO_UP ? plan.ticks : holds[i].up;
            if (holds[i].down + step >= until) {
                step /= 2;
                continue;
            }
            std::vector<KeyHold> later = holds;
            later[i].down += step;
            if (auto kept = test.Try(later)) {
                holds = std::move(later);
                plan = std::move(*kept);
                changed = true;
            } else {
                step /= 2;
            }
        }
    }
    return changed;
}

// What a run's next ticks depend on, after some tick: the scene's particle and the run state.
struct RunSnapshot {
    Particle particle;
    RunState run;
};

// ClearsWithin for a simplification: the plan it takes becomes the one the next replay starts
// from. It keeps the run of that plan after each of its ticks, and plays a changed plan from the
// tick before its first changed message on; what a replay from tick 0 would give, as only the
// particle and the run state carry from one tick to the next. A plan refused once (not by the
// stop) is refused again without a replay.
class ResumingClears {
  public:
    ResumingClears(const Scene& scene, const FoundPlan& found, long long max_ticks,
                   std::stop_token stop)
        : scene_(scene),
          slowest_(SIMPLIFY_SLOWDOWN * found.elapsed),
          limit_(std::min(max_ticks,
                          static_cast<long long>(std::ceil(SIMPLIFY_SLOWDOWN * found.ticks)) + 2)),
          stop_(std::move(stop)) {
        RunState run;
        StartRun(scene_, run);
        run_.push_back({scene_.particle, run});
        events_ = SortedByTick(found.events);
        Play(events_, 0);
        run_.insert(run_.end(), after_.begin(), after_.end());
    }

    // The changed plan `events`, when it clears within the bound; it is then the current plan.
    std::optional<FoundPlan> Try(std::span<const KeyEvent> events) {
        std::vector<KeyEvent> sorted = SortedByTick(events);
        std::string key = Key(sorted);
        if (refused_.contains(key)) return std::nullopt;
        const long long from = std::max(
            0LL, std::min(FirstChangedTick(sorted) - 1, static_cast<long long>(run_.size()) - 1));
        const Played out = Play(sorted, from);
        if (!out.last.cleared_cleanly() || out.stopped || out.elapsed > slowest_) {
            if (!out.stopped) refused_.insert(std::move(key));
            return std::nullopt;
        }
        events_ = std::move(sorted);
        run_.resize(static_cast<std::size_t>(from) + 1);
        run_.insert(run_.end(), after_.begin(), after_.end());
        return FoundPlan{{events.begin(), events.end()}, out.ticks, out.elapsed};
    }

  private:
    struct Played {
        TickOutcome last;
        long long ticks = 0;
        double elapsed = 0;
        bool stopped = false;
    };

    static std::vector<KeyEvent> SortedByTick(std::span<const KeyEvent> events) {
        std::vector<KeyEvent> sorted(events.begin(), events.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
        return sorted;
    }

    // The replay of a plan depends only on its messages by tick, in their order.
    static std::string Key(const std::vector<KeyEvent>& sorted) {
        std::string key;
        key.reserve(sorted.size() * 9);
        for (const KeyEvent& e : sorted) {
            const auto tick = static_cast<unsigned long long>(e.tick);
            for (int b = 0; b < 8; ++b) key.push_back(static_cast<char>(tick >> (8 * b)));
            key.push_back(static_cast<char>(static_cast<int>(e.arrow) * 2 + (e.down ? 1 : 0)));
        }
        return key;
    }

    static bool Same(const KeyEvent& a, const KeyEvent& b) {
        return a.tick == b.tick && a.arrow == b.arrow && a.down == b.down;
    }

    // The first tick before which `sorted` and the current plan send other messages (or other
    // orders); past the end of both when they agree.
    long long FirstChangedTick(const std::vector<KeyEvent>& sorted) const {
        const std::size_t common = std::min(sorted.size(), events_.size());
        std::size_t i = 0;
        while (i < common && Same(sorted[i], events_[i])) ++i;
        long long tick = limit_ + 1;
        if (i < sorted.size()) tick = std::min(tick, sorted[i].tick);
        if (i < events_.size()) tick = std::min(tick, events_[i].tick);
        return tick;
    }

    // Plays `sorted` on from the current plan's run after tick `from`, keeping in after_ the run
    // after each tick from `from` + 1 on that did not end it.
    Played Play(const std::vector<KeyEvent>& sorted, long long from) {
        const RunReplayer replayer(sorted);
        const RunSnapshot& start = run_[static_cast<std::size_t>(from)];
        scene_.particle = start.particle;
        RunState run = start.run;
        after_.clear();
        Played played;
        played.ticks = limit_;
        for (long long t = from + 1; t <= limit_; ++t) {
            for (const KeyEvent& e : replayer.EventsBeforeTick(t)) {
                ApplyKeyEvent(e, run.held, scene_.particle);
            }
            played.last = AdvanceTickPhysics(scene_, run);
            if (played.last.ended()) {
                played.ticks = t;
                break;
            }
            after_.push_back({scene_.particle, run});
            if (stop_.stop_requested()) {
                played.stopped = true;
                played.ticks = t;
                break;
            }
        }
        played.elapsed = run.clock.elapsed;
        return played;
    }

    Scene scene_;
    const double slowest_;
    const long long limit_;
    const std::stop_token stop_;
    std::vector<KeyEvent> events_;  // the current plan's, by tick
    std::vector<RunSnapshot> run_;  // [t]: its run after tick t (0: the start), while it runs
    std::vector<RunSnapshot> after_;
    std::unordered_set<std::string> refused_;  // the plans refused, each by its Key
};

// The plan simplified so far, and whether the stop ended the passes.
struct Simplified {
    FoundPlan plan;
    bool stopped = false;
};

Simplified Simplify(const FoundPlan& plan, const PlanTest& keeps, std::stop_token stop) {
    Simplified result{plan, false};
    FoundPlan& best = result.plan;
    Tester test(keeps, std::move(stop));
    std::vector<KeyHold> holds = HoldsOfEvents(plan.events);
    bool changed = true;
    while (changed && !test.stopped()) {
        changed = DropPass(holds, best, test);
        changed = JoinPass(holds, best, test) || changed;
        changed = HoldOnPass(holds, best, test) || changed;
        changed = ShortenPass(holds, best, test) || changed;
        changed = LaterPass(holds, best, test) || changed;
    }
    result.stopped = test.stopped();
    return result;
}

// ResumingClears as the test of Simplify, which takes every plan the test passes.
PlanTest ResumingTest(const Scene& scene, const FoundPlan& found, long long max_ticks,
                      std::stop_token stop) {
    auto clears = std::make_shared<ResumingClears>(scene, found, max_ticks, std::move(stop));
    return [clears](std::span<const KeyEvent> events) { return clears->Try(events); };
}

}  // namespace

std::vector<KeyHold> HoldsOfEvents(std::span<const KeyEvent> events) {
    std::vector<KeyEvent> by_tick(events.begin(), events.end());
    std::stable_sort(by_tick.begin(), by_tick.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
    std::vector<KeyHold> holds;
    for (const Arrow arrow : ALL_ARROWS) {
        long long down = 0;  // the tick of the open hold's down, 0 for none
        for (const KeyEvent& e : by_tick) {
            if (e.arrow != arrow) continue;
            if (e.down && down == 0) {
                down = e.tick;
            } else if (!e.down && down != 0) {
                holds.push_back({arrow, down, e.tick});
                down = 0;
            }
        }
        if (down != 0) holds.push_back({arrow, down, KeyHold::NO_UP});
    }
    return holds;
}

std::vector<KeyEvent> EventsOfHolds(std::span<const KeyHold> holds) {
    std::vector<KeyEvent> events;
    for (const KeyHold& h : holds) {
        events.push_back({h.down, h.arrow, true});
        if (h.up != KeyHold::NO_UP) events.push_back({h.up, h.arrow, false});
    }
    std::stable_sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.down != b.down) return !a.down;
        return ArrowIndex(a.arrow) < ArrowIndex(b.arrow);
    });
    return events;
}

PlanTest ClearsWithin(const Scene& scene, const FoundPlan& found, long long max_ticks,
                      std::stop_token stop) {
    const double slowest = SIMPLIFY_SLOWDOWN * found.elapsed;
    // A tick is about 50 ms of simulated time; the clear time decides, the ticks only bound the
    // replay.
    const long long limit =
        std::min(max_ticks, static_cast<long long>(std::ceil(SIMPLIFY_SLOWDOWN * found.ticks)) + 2);
    return [&scene, slowest, limit,
            stop = std::move(stop)](std::span<const KeyEvent> events) -> std::optional<FoundPlan> {
        const PlanOutcome out = PlayPlan(scene, events, limit, stop);
        if (!out.cleared_cleanly() || out.elapsed > slowest) return std::nullopt;
        return FoundPlan{{events.begin(), events.end()}, out.ticks, out.elapsed};
    };
}

FoundPlan SimplifyPlan(const FoundPlan& plan, const PlanTest& keeps, std::stop_token stop) {
    return Simplify(plan, keeps, std::move(stop)).plan;
}

FoundPlan SimplifyClearing(const Scene& scene, const FoundPlan& plan, long long max_ticks,
                           std::stop_token stop) {
    return Simplify(plan, ResumingTest(scene, plan, max_ticks, stop), stop).plan;
}

SolvedPlan SolveSimplified(const Scene& scene, const SolveOptions& options) {
    const SteadyTime started = std::chrono::steady_clock::now();
    const DeadlineStop stop(options.stop, After(started, options.budget_seconds));
    SolveOptions search = options;
    search.stop = stop.token();
    if (options.fastest) search.budget_seconds = FASTEST_SEARCH_SHARE * options.budget_seconds;
    SolvedPlan solved;
    solved.search = Solve(scene, search);
    if (solved.search.plan) {
        const FoundPlan& found = *solved.search.plan;
        Simplified simplified = Simplify(
            found, ResumingTest(scene, found, options.max_ticks, stop.token()), stop.token());
        solved.simplified = std::move(simplified.plan);
        solved.simplify_stopped = simplified.stopped;
    }
    return solved;
}

}  // namespace zeph
