#include "solve/search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "model/run_state.h"
#include "sim/lanes.h"
#include "sim/playback.h"
#include "sim/substep.h"
#include "sim/thrust.h"
#include "sim/tick.h"
#include "solve/archive.h"
#include "solve/distance_map.h"
#include "solve/plan.h"
#include "solve/random.h"

namespace zeph {

namespace {

using WallClock = std::chrono::steady_clock;

// A stretch from an archived state: 1 to MAX_STRETCH_STEPS steps, each holding one set of keys
// for 1 to MAX_HOLD_TICKS ticks (2.5 s: at a thrust of 12 px/s^2 the velocity changes slowly),
// its state looked at every VISIT_TICKS ticks and at its end.
constexpr int MAX_STRETCH_STEPS = 12;
constexpr int MAX_HOLD_TICKS = 50;
constexpr int VISIT_TICKS = 10;
// How a step's keys are chosen: the step before's kept, the pilot's, or any of the nine alike.
constexpr double KEEP_SHARE = 0.5;
constexpr double PILOT_SHARE = 0.25;
// The nine thrusts: no key, one of the four, or a diagonal of two.
constexpr Arrows KEY_CHOICES[] = {
    Arrows{},
    Arrow::Left,
    Arrow::Right,
    Arrow::Up,
    Arrow::Down,
    Arrow::Left | Arrow::Up,
    Arrow::Right | Arrow::Up,
    Arrow::Left | Arrow::Down,
    Arrow::Right | Arrow::Down,
};

// What the jobs share: a stop flag, the tick limit a better plan must keep to, and the best plan
// under a lock (taken once per plan found).
class Shared {
  public:
    Shared(bool fastest, long long max_ticks) : fastest_(fastest), tick_limit_(max_ticks) {}

    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    long long tick_limit() const { return tick_limit_.load(std::memory_order_relaxed); }

    void Offer(FoundPlan plan) {
        const std::lock_guard lock(mutex_);
        if (!best_ || plan.elapsed < best_->elapsed) {
            // A plan that ends in the same tick may still clear a sub-step sooner.
            tick_limit_.store(plan.ticks, std::memory_order_relaxed);
            best_ = std::move(plan);
        }
        if (!fastest_) stop_.store(true, std::memory_order_relaxed);
    }

    std::optional<FoundPlan> TakeBest() {
        const std::lock_guard lock(mutex_);
        return std::move(best_);
    }

  private:
    const bool fastest_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> tick_limit_;
    std::mutex mutex_;
    std::optional<FoundPlan> best_;
};

// One job's search, on its own copy of the scene and its own archive. It runs TICK_LANES
// stretches side by side, one per lane of the multi-run tick, each with its own run and pending
// states; after every tick the lanes are looked at in lane order, and a lane whose stretch ended
// begins the next one at once, so that with one job the search depends on the seed alone.
class Explorer {
  public:
    Explorer(const Scene& scene, const GoalDistanceMap& map, long long max_ticks, Shared& shared,
             std::uint64_t seed, WallClock::time_point deadline, std::stop_token stop)
        : scene_(scene),
          map_(map),
          shared_(shared),
          random_(seed),
          deadline_(deadline),
          stop_(std::move(stop)),
          max_ticks_(max_ticks),
          archive_(Started()) {
        const Particle& p = scene_.particle;
        thrust_ = std::min(p.launch.thrust_ax, p.launch.thrust_ay);
        // Only the particle's live state changes in a search: one build serves every tick.
        BuildSubstepTables(scene_, tables_);
        for (Lane& lane : lanes_) {
            lane.particle = scene_.particle;
            lane.run = run_;
        }
    }

    void Run() {
        for (Lane& lane : lanes_) Begin(lane);
        while (!Over()) {
            TickLanes batch;
            for (int l = 0; l < TICK_LANES; ++l) {
                if (!lanes_[l].busy) continue;
                batch.particles[l] = &lanes_[l].particle;
                batch.runs[l] = &lanes_[l].run;
            }
            if (batch.particles == decltype(batch.particles){}) return;
            const std::array<TickOutcome, TICK_LANES> outcomes =
                AdvanceTicksPhysics(tables_, batch);
            for (int l = 0; l < TICK_LANES; ++l) {
                if (lanes_[l].busy) AfterTick(lanes_[l], outcomes[l]);
            }
        }
    }

    long long ticks() const { return ticks_; }

    // The figures of the last stretch's end; safe from another thread.
    SearchProgress Progress() const {
        return {published_ticks_.load(std::memory_order_relaxed),
                published_cells_.load(std::memory_order_relaxed),
                published_closest_.load(std::memory_order_relaxed)};
    }

  private:
    // A stretch under way: the run, the archived state it follows and its pending states, and
    // its step: keys held from tick `start` to tick `end`, `steps_left` steps after it.
    struct Lane {
        Particle particle;
        RunState run;
        bool busy = false;
        std::int32_t from = 0;
        std::vector<ArchiveNode> pending;
        Arrows keys;
        long long tick = 0;
        int steps_left = 0;
        long long start = 0;
        long long end = 0;
    };

    bool Over() const {
        return shared_.stopped() || stop_.stop_requested() || WallClock::now() >= deadline_;
    }

    void Publish() {
        published_ticks_.store(ticks_, std::memory_order_relaxed);
        published_cells_.store(static_cast<long long>(archive_.cell_count()),
                               std::memory_order_relaxed);
        published_closest_.store(closest_px_, std::memory_order_relaxed);
    }

    // From the particle's centre to the goal's edge.
    void Approach(const Particle& p) {
        const double gap =
            std::hypot(scene_.goal.x - p.x, scene_.goal.y - p.y) - scene_.goal.radius;
        closest_px_ = std::min(closest_px_, gap);
    }

    // Starts the run on the scene and returns its first state.
    ArchiveNode Started() {
        StartRun(scene_, run_);
        const Particle& p = scene_.particle;
        return {p.x, p.y, p.vx, p.vy, run_.clock.elapsed, 0, -1, Arrows{}};
    }

    // The lane's state after its tick, reached with its keys.
    static ArchiveNode Here(const Lane& lane) {
        const Particle& p = lane.particle;
        return {p.x, p.y, p.vx, p.vy, lane.run.clock.elapsed, lane.tick, -1, lane.keys};
    }

    // Downhill on the distance map at a speed from which the thrust can still brake before the
    // goal, as the nearest of the eight directions to the change of velocity that takes.
    Arrows PilotKeys(const Particle& p) const {
        const double dx = scene_.goal.x - p.x;
        const double dy = scene_.goal.y - p.y;
        const double speed = std::sqrt(thrust_ * std::sqrt(dx * dx + dy * dy));
        double ux = 0, uy = 0;
        map_.Downhill(p.x, p.y, ux, uy);
        const double ex = ux * speed - p.vx;
        const double ey = uy * speed - p.vy;
        if (ex * ex + ey * ey < 1) return Arrows{};
        constexpr double TAN_22_5 = 0.41421356;
        Arrows keys;
        if (std::abs(ex) > TAN_22_5 * std::abs(ey))
            keys.Set(ex > 0 ? Arrow::Right : Arrow::Left, true);
        if (std::abs(ey) > TAN_22_5 * std::abs(ex))
            keys.Set(ey > 0 ? Arrow::Down : Arrow::Up, true);
        return keys;
    }

    Arrows NextKeys(const Lane& lane) {
        const double r = random_.Unit();
        if (r < KEEP_SHARE) return lane.keys;
        if (r < KEEP_SHARE + PILOT_SHARE) return PilotKeys(lane.particle);
        return KEY_CHOICES[random_.Below(std::size(KEY_CHOICES))];
    }

    static void SetKeys(Lane& lane, Arrows keys) {
        lane.keys = keys;
        lane.run.held = keys;
        UpdateThrust(keys, lane.particle);
    }

    static void Restore(Lane& lane, const ArchiveNode& n) {
        Particle& p = lane.particle;
        p.x = n.x;
        p.y = n.y;
        p.vx = n.vx;
        p.vy = n.vy;
        lane.run.clock.elapsed = n.elapsed;
        lane.run.flags.goal_reached = false;
        lane.run.flags.crashed = false;
        lane.run.flags.timer_active = true;
        SetKeys(lane, n.keys);
    }

    // A stretch of 1 to MAX_STRETCH_STEPS random steps on the lane from a picked archived
    // state; it ends at a crash, the goal, the tick limit or its last step's end. The lane goes
    // idle when the search is over.
    void Begin(Lane& lane) {
        Publish();
        lane.busy = false;
        while (!Over()) {
            lane.from = archive_.PickCell(random_, map_);
            const ArchiveNode& n = archive_.node(lane.from);
            Restore(lane, n);
            lane.pending.clear();
            lane.tick = n.tick;
            lane.steps_left = 1 + static_cast<int>(random_.Below(MAX_STRETCH_STEPS));
            if (NextStep(lane)) {
                lane.busy = true;
                return;
            }
        }
    }

    // The stretch's next step, false when it has none left or is at the tick limit.
    bool NextStep(Lane& lane) {
        if (lane.steps_left == 0) return false;
        --lane.steps_left;
        const long long limit = std::min(max_ticks_, shared_.tick_limit());
        if (lane.tick >= limit || Over()) return false;
        SetKeys(lane, NextKeys(lane));
        lane.start = lane.tick;
        lane.end = std::min(limit, lane.tick + random_.Between(1, MAX_HOLD_TICKS));
        return true;
    }

    // The lane's state looked at every VISIT_TICKS ticks of a step and at its end.
    void AfterTick(Lane& lane, const TickOutcome& outcome) {
        ++lane.tick;
        ++ticks_;
        if (outcome.crashed) return Begin(lane);
        if (outcome.goal_reached) {
            Found(lane);
            return Begin(lane);
        }
        if (lane.tick == lane.end || (lane.tick - lane.start) % VISIT_TICKS == 0) {
            Approach(lane.particle);
            lane.from = archive_.Visit(lane.from, Here(lane), lane.pending);
        }
        if (lane.tick == lane.end && !NextStep(lane)) Begin(lane);
    }

    // The plan to the lane's archived state, through its pending states, then its keys until
    // the goal at its tick.
    void Found(const Lane& lane) {
        const std::vector<PlanStep> steps =
            StepsThrough(archive_.nodes(), lane.from, lane.pending, lane.keys);
        shared_.Offer({EventsFromSteps(steps), lane.tick, lane.run.clock.elapsed});
    }

    Scene scene_;
    const GoalDistanceMap& map_;
    RunState run_;
    Shared& shared_;
    Random random_;
    const WallClock::time_point deadline_;
    const std::stop_token stop_;
    const long long max_ticks_;
    double thrust_ = 0;
    Archive archive_;  // after scene_ and run_: started from them
    SubstepTables tables_;
    std::array<Lane, TICK_LANES> lanes_;
    long long ticks_ = 0;
    double closest_px_ = std::numeric_limits<double>::infinity();
    std::atomic<long long> published_ticks_{0};
    std::atomic<long long> published_cells_{0};
    std::atomic<double> published_closest_{std::numeric_limits<double>::infinity()};
};

// Waits for the jobs to end, handing their summed figures to options.progress on its clock.
class ProgressWatch {
  public:
    explicit ProgressWatch(std::size_t jobs) : jobs_(jobs) {}

    void JobDone() {
        {
            const std::lock_guard lock(mutex_);
            ++done_;
        }
        ended_.notify_all();
    }

    void Watch(const SolveOptions& options,
               const std::vector<std::unique_ptr<Explorer>>& explorers) {
        const auto started = WallClock::now();
        std::function<double()> clock = options.progress_clock;
        if (!clock) {
            clock = [started] {
                return std::chrono::duration<double>(WallClock::now() - started).count();
            };
        }
        ProgressTimer timer(options.progress_seconds, clock, options.progress);
        // Woken at least this often to ask the clock, which may not be the wall's.
        const auto look = std::chrono::duration_cast<WallClock::duration>(
            std::chrono::duration<double>(std::clamp(options.progress_seconds, 0.001, 0.5)));
        std::unique_lock lock(mutex_);
        while (!ended_.wait_for(lock, look, [this] { return done_ == jobs_; })) {
            SearchProgress sum;
            for (const auto& e : explorers) {
                const SearchProgress one = e->Progress();
                sum.ticks += one.ticks;
                sum.cells += one.cells;
                sum.closest_px = std::min(sum.closest_px, one.closest_px);
            }
            lock.unlock();
            timer.Poll(sum);
            lock.lock();
        }
    }

  private:
    const std::size_t jobs_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t done_ = 0;
};

// The run without keys, as far as max_ticks, the deadline or the stop, or a tick that changes
// nothing (a particle at rest where no force acts stays there).
std::optional<FoundPlan> Coast(const Scene& scene, long long max_ticks,
                               WallClock::time_point deadline, const std::stop_token& stop,
                               long long& ticks) {
    Scene start = scene;
    RunState state;
    StartRun(start, state);
    const Particle& p = start.particle;
    std::array<double, 4> before{p.x, p.y, p.vx, p.vy};
    const PlayedRun played =
        PlayFromStart(scene, {}, max_ticks, [&](const Scene& run, long long tick) {
            const Particle& now = run.particle;
            const std::array<double, 4> after{now.x, now.y, now.vx, now.vy};
            if (after == before) return false;
            before = after;
            if (stop.stop_requested()) return false;
            return !(tick % 64 == 0 && WallClock::now() >= deadline);
        });
    ticks += played.ticks;
    if (!played.last.cleared_cleanly()) return std::nullopt;
    return FoundPlan{{}, played.ticks, played.elapsed};
}

}  // namespace

SolveResult Solve(const Scene& scene, const SolveOptions& options) {
    const auto started = WallClock::now();
    const auto deadline = started + std::chrono::duration_cast<WallClock::duration>(
                                        std::chrono::duration<double>(options.budget_seconds));
    SolveResult result;
    result.jobs = std::max(1, options.jobs);
    result.plan = Coast(scene, options.max_ticks, deadline, options.stop, result.ticks_simulated);
    if ((!result.plan || options.fastest) && !options.stop.stop_requested()) {
        Shared shared(options.fastest, options.max_ticks);
        if (result.plan) shared.Offer(*result.plan);
        const GoalDistanceMap map(scene);
        std::vector<std::unique_ptr<Explorer>> explorers;
        for (int job = 0; job < result.jobs; ++job) {
            explorers.push_back(std::make_unique<Explorer>(scene, map, options.max_ticks, shared,
                                                           Random::Derive(options.seed, job),
                                                           deadline, options.stop));
        }
        {
            ProgressWatch watch(explorers.size());
            std::vector<std::jthread> threads;
            for (auto& e : explorers) {
                threads.emplace_back([&e, &watch] {
                    e->Run();
                    watch.JobDone();
                });
            }
            if (options.progress) watch.Watch(options, explorers);
        }
        for (const auto& e : explorers) result.ticks_simulated += e->ticks();
        result.plan = shared.TakeBest();
    }
    result.seconds = std::chrono::duration<double>(WallClock::now() - started).count();
    return result;
}

}  // namespace zeph
