#include "solve/forgiving.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "sim/playback.h"
#include "solve/deadline.h"
#include "solve/grade.h"
#include "solve/plan.h"
#include "solve/random.h"
#include "solve/simplify.h"

namespace zeph {

namespace {

using WallClock = std::chrono::steady_clock;

// Pixels: a miss further from the goal than this weighs 2, as much as any.
constexpr double FAR_MISS_PX = 300;
// Changes of a plan without a lower weight before the climb starts again from another plan.
constexpr int STALE_ROUNDS = 400;
// Ticks: the longest hold a change adds.
constexpr long long MAX_ADDED_HOLD = 150;
// The ticks a message moves by: small moves often, large ones now and then.
constexpr long long MOVES[] = {1, 1, 2, 3, 5, 8, 13, 20, 40};
// Shares of the changes: add a hold, drop one; the rest move a message.
constexpr double ADD_SHARE = 0.1;
constexpr double DROP_SHARE = 0.1;

struct ShiftedRun {
    bool cleared = false;
    double closest_px = 0;
    long long ticks = 0;
    bool stopped = false;  // cut by the stop: says nothing
};

ShiftedRun Play(const Scene& scene, std::span<const KeyEvent> events, long long tick_limit,
                const std::stop_token& stop) {
    double closest = std::numeric_limits<double>::infinity();
    bool stopped = false;
    const auto gap = [&scene](const Particle& p) {
        return std::hypot(scene.goal.x - p.x, scene.goal.y - p.y) - scene.goal.radius;
    };
    const PlayedRun played =
        PlayFromStart(scene, events, tick_limit, [&](const Scene& run, long long) {
            closest = std::min(closest, gap(run.particle));
            stopped = stop.stop_requested();
            return !stopped;
        });
    closest = std::min(closest, gap(played.particle));
    return {played.last.cleared_cleanly(), std::max(0.0, closest), played.ticks, stopped};
}

// `events` by tick with message `index` moved by `shift`; a tick's messages in their order.
std::vector<KeyEvent> Shifted(std::span<const KeyEvent> events, std::size_t index, int shift) {
    std::vector<KeyEvent> moved(events.begin(), events.end());
    moved[index].tick += shift;
    std::stable_sort(moved.begin(), moved.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
    return moved;
}

// Moves messages later until Spaced: each to tick k + 1 at the earliest, then each key's from
// the first on to more than 2k after the one before.
void Spread(std::vector<KeyHold>& holds, int k) {
    long long before = 0;
    for (std::size_t i = 0; i < holds.size(); ++i) {
        KeyHold& h = holds[i];
        const bool first_of_key = i == 0 || holds[i - 1].arrow != h.arrow;
        const long long earliest = first_of_key ? k + 1 : before + 2 * k + 1;
        h.down = std::max(h.down, earliest);
        if (h.up != KeyHold::NO_UP) h.up = std::max(h.up, h.down + 2 * k + 1);
        before = h.up;
    }
}

void SortHolds(std::vector<KeyHold>& holds) {
    std::stable_sort(holds.begin(), holds.end(), [](const KeyHold& a, const KeyHold& b) {
        if (a.arrow != b.arrow) return static_cast<int>(a.arrow) < static_cast<int>(b.arrow);
        return a.down < b.down;
    });
}

// One random change of `holds`, as forgive.py's climb makes them.
std::vector<KeyHold> Changed(std::vector<KeyHold> holds, Random& random, int k, long long horizon) {
    const double c = random.Unit();
    if (holds.empty() || c < ADD_SHARE) {
        const Arrow arrow = ALL_ARROWS[random.Below(4)];
        const long long down = random.Between(k + 1, std::max<long long>(k + 2, horizon));
        holds.push_back({arrow, down, down + random.Between(2 * k + 2, MAX_ADDED_HOLD)});
    } else if (c < ADD_SHARE + DROP_SHARE) {
        holds.erase(holds.begin() + random.Below(static_cast<std::uint32_t>(holds.size())));
    } else {
        KeyHold& h = holds[random.Below(static_cast<std::uint32_t>(holds.size()))];
        const long long move = (random.Below(2) == 0 ? -1 : 1) *
                               MOVES[random.Below(static_cast<std::uint32_t>(std::size(MOVES)))];
        const bool up = h.up != KeyHold::NO_UP && random.Below(2) == 1;
        (up ? h.up : h.down) += move;
    }
    SortHolds(holds);
    return holds;
}

}  // namespace

bool Spaced(std::span<const KeyHold> holds, int k) {
    for (std::size_t i = 0; i < holds.size(); ++i) {
        const KeyHold& h = holds[i];
        if (h.down < k + 1) return false;
        if (h.up != KeyHold::NO_UP && h.up - h.down <= 2 * k) return false;
        if (i + 1 < holds.size() && holds[i + 1].arrow == h.arrow) {
            if (h.up == KeyHold::NO_UP || holds[i + 1].down - h.up <= 2 * k) return false;
        }
    }
    return true;
}

bool KeepsChange(const ForgivingScore& changed, const ForgivingScore& current) {
    return changed.shiftable && !changed.stopped && changed.weight <= current.weight;
}

ForgivingScore ScoreForgiving(const Scene& scene, std::span<const KeyEvent> events, int k,
                              long long tick_limit, int jobs, std::optional<double> give_up_above,
                              std::stop_token stop) {
    ForgivingScore score;
    score.shiftable = std::all_of(events.begin(), events.end(),
                                  [k](const KeyEvent& e) { return e.tick >= k + 1; });
    if (!score.shiftable) return score;
    // Run 0 the plan itself, then message i shifted by s: 1 + i * 2k + (s + k or s + k - 1).
    const int total = 1 + static_cast<int>(events.size()) * 2 * k;
    const auto events_of = [&](int run) {
        if (run == 0) return std::vector<KeyEvent>(events.begin(), events.end());
        const int i = (run - 1) / (2 * k);
        const int j = (run - 1) % (2 * k);
        return Shifted(events, static_cast<std::size_t>(i), j < k ? j - k : j - k + 1);
    };
    jobs = std::clamp(jobs, 1, total);
    std::vector<ShiftedRun> results(static_cast<std::size_t>(total));
    // In chunks of a few runs per job, so that a hopeless plan stops early.
    const int chunk = 4 * jobs;
    for (int first = 0; first < total; first += chunk) {
        const int last = std::min(total, first + chunk);
        {
            std::vector<std::jthread> threads;
            for (int job = 1; job < jobs; ++job) {
                threads.emplace_back([&, job] {
                    for (int run = first + job; run < last; run += jobs) {
                        results[run] = Play(scene, events_of(run), tick_limit, stop);
                    }
                });
            }
            for (int run = first; run < last; run += jobs) {
                results[run] = Play(scene, events_of(run), tick_limit, stop);
            }
        }
        for (int run = first; run < last; ++run) {
            const ShiftedRun& r = results[run];
            score.ticks += r.ticks;
            if (r.stopped) {
                score.stopped = true;
                continue;
            }
            ++score.runs;
            if (r.cleared) continue;
            ++score.misses;
            score.weight += 1 + std::min(r.closest_px, FAR_MISS_PX) / FAR_MISS_PX;
        }
        if (score.stopped || (give_up_above && score.weight > *give_up_above)) break;
    }
    return score;
}

ForgivingResult SearchForgiving(const Scene& scene, const ForgivingOptions& options) {
    const auto started = WallClock::now();
    const auto deadline = After(started, options.search.budget_seconds);
    // The deadline as a stop too, so that a score or a simplification under way ends with it.
    const DeadlineStop stop(options.search.stop, deadline);
    const std::stop_token over = stop.token();
    const auto left = [&] {
        return std::chrono::duration<double>(deadline - WallClock::now()).count();
    };
    const bool most = options.ticks <= 0;
    int k = most ? 1 : options.ticks;
    const int jobs = std::max(1, options.search.jobs);
    ForgivingResult result;
    Random random(Random::Derive(options.search.seed, 0x666f7267));

    // The climb's plan and its score, for the k sought.
    std::vector<KeyHold> holds;
    ForgivingScore score;
    long long tick_limit = 0;
    long long horizon = 0;
    bool climbing = false;
    int stale = 0;
    const auto rescore = [&] {
        Spread(holds, k);
        score =
            ScoreForgiving(scene, EventsOfHolds(holds), k, tick_limit, jobs, std::nullopt, over);
        result.ticks_simulated += score.ticks;
        stale = 0;
    };
    while (left() > 0 && k <= MAX_FORGIVING_TICKS && !over.stop_requested()) {
        if (!climbing) {
            SolveOptions search = options.search;
            search.seed =
                Random::Derive(options.search.seed, static_cast<std::uint64_t>(result.starts));
            search.budget_seconds = left();
            search.fastest = false;
            search.stop = over;
            const SolvedPlan found = options.simplify ? SolveSimplified(scene, search)
                                                      : SolvedPlan{Solve(scene, search), {}, false};
            result.ticks_simulated += found.search.ticks_simulated;
            if (!found.search.plan || over.stop_requested()) break;
            ++result.starts;
            const FoundPlan& plan = found.simplified ? *found.simplified : *found.search.plan;
            holds = HoldsOfEvents(plan.events);
            tick_limit = std::min(options.search.max_ticks, PerturbedTickLimit(plan.ticks));
            horizon = plan.ticks;
            climbing = true;
            rescore();
            if (score.stopped) break;
        }
        if (score.forgiving()) {
            const std::vector<KeyEvent> events = EventsOfHolds(holds);
            const PlanOutcome out = PlayPlan(scene, events, tick_limit, over);
            if (out.stopped) break;
            result.plan = FoundPlan{events, out.ticks, out.elapsed};
            result.ticks = k;
            result.runs = score.runs;
            if (!most) break;
            ++k;
            rescore();
            continue;
        }
        std::vector<KeyHold> changed = Changed(holds, random, k, horizon);
        if (!Spaced(changed, k)) continue;
        const ForgivingScore s =
            ScoreForgiving(scene, EventsOfHolds(changed), k, tick_limit, jobs, score.weight, over);
        result.ticks_simulated += s.ticks;
        if (s.stopped) break;
        if (KeepsChange(s, score)) {
            stale = s.weight < score.weight ? 0 : stale + 1;
            holds = std::move(changed);
            score = s;
        } else {
            ++stale;
        }
        if (stale > STALE_ROUNDS) climbing = false;
    }
    result.seconds = std::chrono::duration<double>(WallClock::now() - started).count();
    return result;
}

}  // namespace zeph
