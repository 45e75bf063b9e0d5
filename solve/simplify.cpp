#include "solve/simplify.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "sim/lanes.h"
#include "sim/run_recorder.h"
#include "sim/substep.h"
#include "sim/tick.h"
#include "solve/deadline.h"
#include "solve/plan.h"

namespace zeph {

namespace {

int ArrowIndex(Arrow a) { return static_cast<int>(a); }

// The first of a sequence of plans a test keeps, as if they were tried one after the other: its
// index (the number of plans when none is kept) and how it clears; `stopped` when the stop came
// before the plan at `index` had its answer.
struct FirstKept {
    std::size_t index = 0;
    std::optional<FoundPlan> plan;
    bool stopped = false;
};
// The next plan of the sequence, nullptr after the last; valid as long as the sequence.
using NextPlan = std::function<const std::vector<KeyEvent>*()>;
// Takes plans from NextPlan up to the first it keeps; it may take some plans after that one.
using SequenceTest = std::function<FirstKept(const NextPlan&)>;

// A PlanTest asked plan after plan up to the first it keeps. A refusal that comes with the stop
// may be the stop's cut of a replay: it counts as stopped.
SequenceTest OneAtATime(const PlanTest& keeps, std::stop_token stop) {
    return [&keeps, stop = std::move(stop)](const NextPlan& next) {
        for (std::size_t i = 0;; ++i) {
            if (stop.stop_requested()) return FirstKept{i, std::nullopt, true};
            const std::vector<KeyEvent>* plan = next();
            if (plan == nullptr) return FirstKept{i, std::nullopt, false};
            if (std::optional<FoundPlan> kept = keeps(*plan)) {
                return FirstKept{i, std::move(kept), false};
            }
            if (stop.stop_requested()) return FirstKept{i, std::nullopt, true};
        }
    };
}

// The test, and whether the stop ended the simplification: from then on every change is refused
// without asking the test, and the passes end.
class Tester {
  public:
    Tester(SequenceTest keeps, std::stop_token stop)
        : keeps_(std::move(keeps)), stop_(std::move(stop)) {}

    // The first of the changed holds `next` gives that the test takes.
    FirstKept TryFirst(const std::function<const std::vector<KeyHold>*()>& next) {
        if (stop_.stop_requested()) {
            stopped_ = true;
            return {0, std::nullopt, true};
        }
        std::deque<std::vector<KeyEvent>> plans;
        FirstKept first = keeps_([&]() -> const std::vector<KeyEvent>* {
            const std::vector<KeyHold>* holds = next();
            if (holds == nullptr) return nullptr;
            plans.push_back(EventsOfHolds(*holds));
            return &plans.back();
        });
        if (first.stopped) stopped_ = true;
        return first;
    }

    bool stopped() const { return stopped_; }

  private:
    const SequenceTest keeps_;
    const std::stop_token stop_;
    bool stopped_ = false;
};

// Each pass is a sequence of changed holds: Next gives the one it tries next on the holds and
// the plan as they stand (none when the pass is over), then Refused, or Kept once the caller has
// taken it, moves it on. A copy moved on by Refused gives the changes that follow if those before
// are refused: what lets a batch be tried at once.

// Drops one hold at a time, from the first on.
class DropPass {
  public:
    std::optional<std::vector<KeyHold>> Next(const std::vector<KeyHold>& holds, const FoundPlan&) {
        if (i_ >= holds.size()) return std::nullopt;
        std::vector<KeyHold> fewer = holds;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i_));
        return fewer;
    }
    void Refused() { ++i_; }
    void Kept() {}

  private:
    std::size_t i_ = 0;
};

// Keeps each key down to the end from its last down on: its last up dropped.
class HoldOnPass {
  public:
    std::optional<std::vector<KeyHold>> Next(const std::vector<KeyHold>& holds, const FoundPlan&) {
        for (; i_ < holds.size(); ++i_) {
            const bool last_of_key =
                i_ + 1 == holds.size() || holds[i_ + 1].arrow != holds[i_].arrow;
            if (!last_of_key || holds[i_].up == KeyHold::NO_UP) continue;
            std::vector<KeyHold> held = holds;
            held[i_].up = KeyHold::NO_UP;
            return held;
        }
        return std::nullopt;
    }
    void Refused() { ++i_; }
    void Kept() { ++i_; }

  private:
    std::size_t i_ = 0;
};

// Joins each hold with the next hold of its key.
class JoinPass {
  public:
    std::optional<std::vector<KeyHold>> Next(const std::vector<KeyHold>& holds, const FoundPlan&) {
        for (; i_ + 1 < holds.size(); ++i_) {
            if (holds[i_].arrow != holds[i_ + 1].arrow || holds[i_].up == KeyHold::NO_UP) continue;
            std::vector<KeyHold> joined = holds;
            joined[i_].up = joined[i_ + 1].up;
            joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i_ + 1));
            return joined;
        }
        return std::nullopt;
    }
    void Refused() { ++i_; }
    void Kept() {}

  private:
    std::size_t i_ = 0;
};

// Moves each up earlier by half the hold, then by half of that, and so on, keeping each move
// that passes; a hold lasts at least one tick.
class ShortenPass {
  public:
    std::optional<std::vector<KeyHold>> Next(const std::vector<KeyHold>& holds, const FoundPlan&) {
        for (; i_ < holds.size(); ++i_, started_ = false) {
            const KeyHold& h = holds[i_];
            if (h.up == KeyHold::NO_UP) continue;
            if (!started_) {
                step_ = (h.up - h.down) / 2;
                started_ = true;
            }
            while (step_ >= 1 && h.up - step_ <= h.down) step_ /= 2;
            if (step_ < 1) continue;
            std::vector<KeyHold> shorter = holds;
            shorter[i_].up -= step_;
            return shorter;
        }
        return std::nullopt;
    }
    void Refused() { step_ /= 2; }
    void Kept() {}

  private:
    std::size_t i_ = 0;
    bool started_ = false;
    long long step_ = 0;
};

// Moves each down later as ShortenPass moves ups earlier; a hold held to the end keeps at
// least a tick before the plan's end.
class LaterPass {
  public:
    std::optional<std::vector<KeyHold>> Next(const std::vector<KeyHold>& holds,
                                             const FoundPlan& plan) {
        for (; i_ < holds.size(); ++i_, started_ = false) {
            const KeyHold& h = holds[i_];
            const long long until = h.up == KeyHold::NO_UP ? plan.ticks : h.up;
            if (!started_) {
                step_ = (until - h.down) / 2;
                started_ = true;
            }
            while (step_ >= 1 && h.down + step_ >= until) step_ /= 2;
            if (step_ < 1) continue;
            std::vector<KeyHold> later = holds;
            later[i_].down += step_;
            return later;
        }
        return std::nullopt;
    }
    void Refused() { step_ /= 2; }
    void Kept() {}

  private:
    std::size_t i_ = 0;
    bool started_ = false;
    long long step_ = 0;
};

// One pass over the holds: the test is handed the changes the pass tries if those before them
// are refused, and the first it keeps is taken as one at a time would take it; the changes after
// it are formed again from the changed holds.
template <class Pass>
bool RunPass(Pass pass, std::vector<KeyHold>& holds, FoundPlan& plan, Tester& test) {
    bool changed = false;
    while (!test.stopped()) {
        std::deque<std::vector<KeyHold>> tried;
        Pass ahead = pass;
        FirstKept first = test.TryFirst([&]() -> const std::vector<KeyHold>* {
            std::optional<std::vector<KeyHold>> next = ahead.Next(holds, plan);
            if (!next) return nullptr;
            ahead.Refused();
            tried.push_back(std::move(*next));
            return &tried.back();
        });
        for (std::size_t k = 0; k < first.index && k < tried.size(); ++k) {
            pass.Next(holds, plan);
            pass.Refused();
        }
        if (!first.plan) break;
        pass.Next(holds, plan);
        holds = std::move(tried[first.index]);
        plan = std::move(*first.plan);
        pass.Kept();
        changed = true;
    }
    return changed;
}

// What a run's next ticks depend on, after some tick: the scene's particle and the run state.
struct RunSnapshot {
    Particle particle;
    RunState run;
};

// A thread that runs one job at a time for the thread that hands it over and then waits for it.
// The jobs follow each other closely, so both sides spin a while before they sleep.
class GroupWorker {
  public:
    GroupWorker() : thread_([this] { Loop(); }) {}
    GroupWorker(const GroupWorker&) = delete;
    GroupWorker& operator=(const GroupWorker&) = delete;
    ~GroupWorker() {
        quit_.store(true, std::memory_order_relaxed);
        Post();
    }

    // Runs step(context) on the worker; Wait returns once it has run. Start again only after Wait.
    void Start(void (*step)(void*), void* context) {
        step_ = step;
        context_ = context;
        Post();
    }
    void Wait() const {
        const unsigned posted = posted_.load(std::memory_order_relaxed);
        Spin([&] { return done_.load(std::memory_order_acquire) == posted; });
        for (unsigned seen; (seen = done_.load(std::memory_order_acquire)) != posted;) {
            done_.wait(seen, std::memory_order_acquire);
        }
    }

  private:
    template <class Ready>
    static void Spin(const Ready& ready) {
        for (int i = 0; i < 20000 && !ready(); ++i) {
            if (i % 64 == 63) std::this_thread::yield();
        }
    }

    void Post() {
        posted_.fetch_add(1, std::memory_order_release);
        posted_.notify_one();
    }

    void Loop() {
        for (unsigned seen = 0;;) {
            Spin([&] { return posted_.load(std::memory_order_acquire) != seen; });
            posted_.wait(seen, std::memory_order_acquire);
            seen = posted_.load(std::memory_order_acquire);
            if (quit_.load(std::memory_order_relaxed)) return;
            step_(context_);
            done_.store(seen, std::memory_order_release);
            done_.notify_one();
        }
    }

    void (*step_)(void*) = nullptr;
    void* context_ = nullptr;
    std::atomic<bool> quit_ = false;
    std::atomic<unsigned> posted_ = 0;
    std::atomic<unsigned> done_ = 0;
    std::jthread thread_;
};

// ClearsWithin for a simplification: the plan it takes becomes the one the next replay starts
// from. It keeps the run of that plan after each of its ticks, and plays a changed plan from the
// tick before its first changed message on; what a replay from tick 0 would give, as only the
// particle and the run state carry from one tick to the next. A plan refused once (not by the
// stop) is refused again without a replay. With two jobs or more, two groups of lanes replay
// side by side, the second on a thread of its own.
class ResumingClears {
  public:
    ResumingClears(const Scene& scene, const FoundPlan& found, long long max_ticks,
                   std::stop_token stop, int jobs)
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
        BuildSubstepTables(scene_, tables_);
        // Four plans at once pay for the plans tried after one that clears where the lane tick
        // is well ahead of four one-run ticks: on AVX-512, or with few charges.
        width_ = tables_.path == SubstepPath::Avx512 || tables_.charge_count <= 16 ? TICK_LANES : 1;
        groups_ = jobs >= GROUPS ? GROUPS : 1;
        for (int g = 1; g < groups_; ++g) workers_.push_back(std::make_unique<GroupWorker>());
    }

    // The first of the changed plans `next` gives that clears within the bound, as if they were
    // tried one after the other; it is then the current plan. Each group replays up to width_ of
    // them side by side, each from its own first changed tick, and a lane whose plan has its
    // answer takes the next plan while none is known to clear; the plans after the first known to
    // clear are left. The groups go on until every plan before the first that clears has its
    // answer.
    FirstKept TryFirst(const NextPlan& next) {
        Sequence sequence(next);
        std::array<GroupRun, GROUPS> runs;
        for (int g = 1; g < groups_; ++g) {
            runs[g] = {this, &sequence};
            workers_[g - 1]->Start(
                [](void* context) {
                    const GroupRun& run = *static_cast<const GroupRun*>(context);
                    run.self->RunGroup(*run.sequence);
                },
                &runs[g]);
        }
        {
            // The other groups are done before `sequence` goes, whatever ends this one.
            struct Joined {
                const ResumingClears& self;
                ~Joined() {
                    for (int g = 1; g < self.groups_; ++g) self.workers_[g - 1]->Wait();
                }
            };
            const Joined joined{*this};
            RunGroup(sequence);
        }
        std::deque<Candidate>& candidates = sequence.candidates;
        FirstKept first{candidates.size(), std::nullopt, sequence.stopped};
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            Candidate& c = candidates[i];
            if (!c.answered) {
                first = {i, std::nullopt, true};
                break;
            }
            if (c.clears) {
                first = Taken(c, i);
                break;
            }
        }
        Keep(candidates);
        return first;
    }

  private:
    static constexpr int GROUPS = 2;

    struct Played {
        TickOutcome last;
        long long ticks = 0;
        double elapsed = 0;
        bool stopped = false;
    };

    // A changed plan under way, from the current plan's run after tick `from`. Its fields are
    // those of the group that replays it until every group is done.
    struct Candidate {
        std::size_t index = 0;  // in the order of the plans
        const std::vector<KeyEvent>* plan = nullptr;
        std::vector<KeyEvent> sorted;
        std::string key;
        long long from = 0;
        bool replayed = false;  // played from `from` on, as far as `after` goes
        bool answered = false;
        bool clears = false;
        RunReplayer replayer{std::vector<KeyEvent>{}};
        Particle particle;
        RunState run;
        long long tick = 0;  // the tick it plays next
        Played played;
        std::vector<RunSnapshot> after;  // the run after each tick from `from` + 1 that went on
    };

    // What the groups of one TryFirst share, under `mutex`: the plans taken so far, the sequence
    // they come from, the refused plans (refused_) and the first plan known to clear.
    struct Sequence {
        explicit Sequence(const NextPlan& plans) : next(plans) {}
        const NextPlan& next;
        std::mutex mutex;
        std::deque<Candidate> candidates;  // its elements stay where they are
        bool more = true;                  // `next` has not yet said the sequence is over
        bool stopped = false;              // a group ended at the stop
        std::size_t clears = SIZE_MAX;
        std::atomic<std::size_t> clears_seen = SIZE_MAX;  // `clears`, read while ticking
    };

    struct GroupRun {
        ResumingClears* self = nullptr;
        Sequence* sequence = nullptr;
    };

    // One group: takes plans into its free lanes and ticks them, until it has none left.
    void RunGroup(Sequence& sequence) {
        std::array<Candidate*, TICK_LANES> lanes{};
        std::array<Candidate*, TICK_LANES> answered{};
        std::unique_lock lock(sequence.mutex);
        for (;;) {
            for (Candidate* c : answered) {
                if (c == nullptr) continue;
                if (c->clears) {
                    sequence.clears = std::min(sequence.clears, c->index);
                    sequence.clears_seen.store(sequence.clears, std::memory_order_relaxed);
                } else {
                    refused_.insert(c->key);
                }
            }
            answered.fill(nullptr);
            bool busy = false;
            for (int l = 0; l < width_; ++l) {
                Candidate*& lane = lanes[l];
                while (lane == nullptr && sequence.more && sequence.clears == SIZE_MAX) {
                    const std::vector<KeyEvent>* plan = sequence.next();
                    if (plan == nullptr) {
                        sequence.more = false;
                        break;
                    }
                    Candidate& c = sequence.candidates.emplace_back();
                    c.index = sequence.candidates.size() - 1;
                    Start(c, *plan);
                    if (!c.answered) lane = &c;
                }
                busy = busy || lane != nullptr;
            }
            if (!busy) return;
            lock.unlock();
            bool stopped = false;
            while (!stopped && std::none_of(answered.begin(), answered.end(),
                                            [](const Candidate* c) { return c != nullptr; })) {
                const std::size_t clears = sequence.clears_seen.load(std::memory_order_relaxed);
                TickLanes batch;
                for (int l = 0; l < TICK_LANES; ++l) {
                    if (lanes[l] != nullptr && lanes[l]->index > clears) lanes[l] = nullptr;
                    if (lanes[l] == nullptr) continue;
                    batch.particles[l] = &lanes[l]->particle;
                    batch.runs[l] = &lanes[l]->run;
                }
                if (std::all_of(lanes.begin(), lanes.end(),
                                [](const Candidate* c) { return c == nullptr; })) {
                    break;
                }
                if (stop_.stop_requested()) {
                    stopped = true;
                    break;
                }
                TickGroup(lanes, batch, answered);
            }
            lock.lock();
            if (stopped) {
                sequence.stopped = true;
                return;
            }
        }
    }

    // One tick of a group's busy lanes; a lane whose plan has its answer moves to `answered`.
    void TickGroup(std::array<Candidate*, TICK_LANES>& lanes, const TickLanes& batch,
                   std::array<Candidate*, TICK_LANES>& answered) const {
        for (Candidate* c : lanes) {
            if (c == nullptr) continue;
            for (const KeyEvent& e : c->replayer.EventsBeforeTick(c->tick)) {
                ApplyKeyEvent(e, c->run.held, c->particle);
            }
        }
        const std::array<TickOutcome, TICK_LANES> outcomes = Tick(batch);
        for (int l = 0; l < TICK_LANES; ++l) {
            Candidate* c = lanes[l];
            if (c == nullptr) continue;
            c->played.last = outcomes[l];
            if (outcomes[l].ended()) {
                c->played.ticks = c->tick;
                Answer(*c);
            } else {
                c->after.push_back({c->particle, c->run});
                if (c->tick == limit_) {
                    Answer(*c);
                } else {
                    ++c->tick;
                }
            }
            if (!c->answered) continue;
            answered[l] = c;
            lanes[l] = nullptr;
        }
    }

    // One tick of the busy lanes: on the lane tick when enough of them are busy for it to take
    // less time than their one-run ticks (on a full level, four on AVX2, three on AVX-512), else
    // one after the other; AdvanceTickPhysics either way.
    std::array<TickOutcome, TICK_LANES> Tick(const TickLanes& batch) const {
        int busy = 0;
        for (const Particle* p : batch.particles) busy += p != nullptr;
        const int fewest = tables_.path == SubstepPath::Avx512 ? 3 : TICK_LANES;
        if (busy >= fewest) return AdvanceTicksPhysics(tables_, batch);
        std::array<TickOutcome, TICK_LANES> outcomes{};
        for (int l = 0; l < TICK_LANES; ++l) {
            if (batch.particles[l] == nullptr) continue;
            Particle& p = *batch.particles[l];
            RunState& run = *batch.runs[l];
            const bool stopped = RunSubsteps(tables_, p, run.flags, run.clock, SUBSTEPS_PER_TICK);
            outcomes[l] = FinishTick(p, run, stopped);
        }
        return outcomes;
    }

    // The candidate of `plan`, answered at once when it was refused before or starts past the
    // last tick.
    void Start(Candidate& c, const std::vector<KeyEvent>& plan) {
        c.plan = &plan;
        c.sorted = SortedByTick(plan);
        c.key = Key(c.sorted);
        if (refused_.contains(c.key)) {
            c.answered = true;
            return;
        }
        c.from = std::max(0LL, std::min(FirstChangedTick(c.sorted, events_) - 1,
                                        static_cast<long long>(run_.size()) - 1));
        // A kept run that plays as this plan further than the current plan's does.
        long long start = c.from;
        const Kept* donor = nullptr;
        for (const Kept& k : kept_) {
            if (k.from > c.from) continue;
            const long long same = FirstChangedTick(c.sorted, k.sorted) - 1;
            if (k.refused_at != 0 && k.refused_at <= same) {
                c.answered = true;
                return;
            }
            const long long reach = std::min(same, k.from + static_cast<long long>(k.after.size()));
            if (reach > start) {
                start = reach;
                donor = &k;
            }
        }
        c.replayed = true;
        c.replayer = RunReplayer(c.sorted);
        const RunSnapshot* from = &run_[static_cast<std::size_t>(c.from)];
        if (donor != nullptr) {
            const RunSnapshot* played = donor->after.data() - donor->from - 1;  // by tick
            c.after.assign(played + c.from + 1, played + start + 1);
            from = &c.after.back();
        }
        c.particle = from->particle;
        c.run = from->run;
        c.tick = start + 1;
        c.played.ticks = limit_;
        if (c.tick > limit_) Answer(c);
    }

    // The runs of a sequence's plans kept for the plans tried after them, the oldest dropped
    // beyond KEPT_SNAPSHOTS snapshots.
    void Keep(std::deque<Candidate>& candidates) {
        for (Candidate& c : candidates) {
            if (!c.replayed) continue;
            const long long refused = c.answered && !c.clears ? c.played.ticks : 0;
            if (refused == 0 && c.after.empty()) continue;
            kept_snapshots_ += c.after.size();
            kept_.push_back({std::move(c.sorted), c.from, refused, std::move(c.after)});
        }
        while (kept_snapshots_ > KEPT_SNAPSHOTS) {
            kept_snapshots_ -= kept_.front().after.size();
            kept_.pop_front();
        }
    }

    void Answer(Candidate& c) const {
        c.answered = true;
        c.played.elapsed = c.run.clock.elapsed;
        c.clears = c.played.last.cleared_cleanly() && c.played.elapsed <= slowest_;
    }

    // The plan of `c`, which clears, made the current one.
    FirstKept Taken(Candidate& c, std::size_t index) {
        c.replayed = false;
        events_ = std::move(c.sorted);
        run_.resize(static_cast<std::size_t>(c.from) + 1);
        run_.insert(run_.end(), c.after.begin(), c.after.end());
        return {index, FoundPlan{*c.plan, c.played.ticks, c.played.elapsed}, false};
    }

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

    // The first tick before which two plans by tick send other messages (or other orders); past
    // the last tick when they agree.
    long long FirstChangedTick(const std::vector<KeyEvent>& a,
                               const std::vector<KeyEvent>& b) const {
        const std::size_t common = std::min(a.size(), b.size());
        std::size_t i = 0;
        while (i < common && Same(a[i], b[i])) ++i;
        long long tick = limit_ + 1;
        if (i < a.size()) tick = std::min(tick, a[i].tick);
        if (i < b.size()) tick = std::min(tick, b[i].tick);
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
    // A plan tried before and its run after each tick from `from` + 1 on, as far as it went;
    // refused_at: the tick that ended its refused replay, 0 if it was not refused.
    struct Kept {
        std::vector<KeyEvent> sorted;
        long long from = 0;
        long long refused_at = 0;
        std::vector<RunSnapshot> after;
    };
    // About 17 MB: runs of the last few hundred plans, where the plans tried next find theirs.
    static constexpr std::size_t KEPT_SNAPSHOTS = 100000;
    std::deque<Kept> kept_;
    std::size_t kept_snapshots_ = 0;
    SubstepTables tables_;
    int width_ = 1;                                      // the lanes TryFirst fills in each group
    int groups_ = 1;                                     // the groups it fills
    std::vector<std::unique_ptr<GroupWorker>> workers_;  // for the groups after the first
};

// The plan simplified so far, and whether the stop ended the passes.
struct Simplified {
    FoundPlan plan;
    bool stopped = false;
};

Simplified Simplify(const FoundPlan& plan, SequenceTest keeps, std::stop_token stop) {
    Simplified result{plan, false};
    FoundPlan& best = result.plan;
    Tester test(std::move(keeps), std::move(stop));
    std::vector<KeyHold> holds = HoldsOfEvents(plan.events);
    bool changed = true;
    while (changed && !test.stopped()) {
        changed = RunPass(DropPass{}, holds, best, test);
        changed = RunPass(JoinPass{}, holds, best, test) || changed;
        changed = RunPass(HoldOnPass{}, holds, best, test) || changed;
        changed = RunPass(ShortenPass{}, holds, best, test) || changed;
        changed = RunPass(LaterPass{}, holds, best, test) || changed;
    }
    result.stopped = test.stopped();
    return result;
}

// ResumingClears as the test of Simplify, which takes every plan the test passes.
SequenceTest ResumingTest(const Scene& scene, const FoundPlan& found, long long max_ticks,
                          std::stop_token stop, int jobs) {
    auto clears = std::make_shared<ResumingClears>(scene, found, max_ticks, std::move(stop), jobs);
    return [clears](const NextPlan& next) { return clears->TryFirst(next); };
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
    return Simplify(plan, OneAtATime(keeps, stop), stop).plan;
}

FoundPlan SimplifyClearing(const Scene& scene, const FoundPlan& plan, long long max_ticks,
                           std::stop_token stop, int jobs) {
    return Simplify(plan, ResumingTest(scene, plan, max_ticks, stop, jobs), stop).plan;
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
            found, ResumingTest(scene, found, options.max_ticks, stop.token(), options.jobs),
            stop.token());
        solved.simplified = std::move(simplified.plan);
        solved.simplify_stopped = simplified.stopped;
    }
    return solved;
}

}  // namespace zeph
