#include "play/coast_preview.h"

#include <bit>
#include <cstdint>

#include "sim/thrust.h"
#include "sim/tick.h"

namespace zeph {

namespace {

// Bit for bit: -0.0 and 0.0 are told apart, and a NaN equals the same NaN.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameLaunch(const LaunchSettings& a, const LaunchSettings& b) {
    return SameBits(a.start_x, b.start_x) && SameBits(a.start_y, b.start_y) &&
           SameBits(a.start_vx, b.start_vx) && SameBits(a.start_vy, b.start_vy) &&
           SameBits(a.thrust_ax, b.thrust_ax) && SameBits(a.thrust_ay, b.thrust_ay) &&
           SameBits(a.charge, b.charge) && SameBits(a.drag, b.drag);
}

bool SameParticle(const Particle& a, const Particle& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.vx, b.vx) &&
           SameBits(a.vy, b.vy) && SameBits(a.ax, b.ax) && SameBits(a.ay, b.ay) &&
           SameBits(a.thrust_x, b.thrust_x) && SameBits(a.thrust_y, b.thrust_y) &&
           SameLaunch(a.launch, b.launch) && SameBits(a.radius, b.radius);
}

// The charges, regions and goal: what a tick reads of the scene besides the particle.
bool SameField(const Scene& a, const Scene& b) {
    for (int i = 0; i < MAX_CHARGES; ++i) {
        const PointCharge& p = a.charges[i];
        const PointCharge& q = b.charges[i];
        if (!SameBits(p.x, q.x) || !SameBits(p.y, q.y) || !SameBits(p.charge, q.charge) ||
            !SameBits(p.radius, q.radius)) {
            return false;
        }
    }
    for (int k = 0; k < MAX_REGIONS; ++k) {
        const MagneticRegion& p = a.regions[k];
        const MagneticRegion& q = b.regions[k];
        if (!SameBits(p.x, q.x) || !SameBits(p.y, q.y) || !SameBits(p.strength, q.strength) ||
            !SameBits(p.radius, q.radius) || p.color != q.color) {
            return false;
        }
    }
    return SameBits(a.goal.x, b.goal.x) && SameBits(a.goal.y, b.goal.y) &&
           SameBits(a.goal.unused, b.goal.unused) && SameBits(a.goal.radius, b.goal.radius);
}

// The end that raised flags stand for. The tick's field test is the only one that looks at the
// position, so a crash at a position off the field is its.
CoastEnd EndOf(bool goal_reached, bool crashed, const Particle& p) {
    if (goal_reached) return CoastEnd::Goal;
    if (!crashed) return CoastEnd::Going;
    return OutsideField(p) ? CoastEnd::LeftField : CoastEnd::Crash;
}

}  // namespace

CoastPreview::State CoastPreview::StateOf(const Particle& particle, const RunState& run) {
    State s{particle, run.clock, run.flags.goal_reached, run.flags.crashed};
    UpdateThrust(Arrows{}, s.particle);
    return s;
}

bool CoastPreview::Same(const State& a, const State& b) {
    return SameParticle(a.particle, b.particle) && SameBits(a.clock.elapsed, b.clock.elapsed) &&
           a.clock.whole_seconds == b.clock.whole_seconds && a.clock.millis == b.clock.millis &&
           a.goal_reached == b.goal_reached && a.crashed == b.crashed;
}

CoastUpdate CoastPreview::Follow(const Scene& scene, const RunState& run) {
    State now;
    if (run.flags.running) {
        now = StateOf(scene.particle, run);
    } else {
        Scene start = scene;
        RunState start_run = run;
        StartRun(start, start_run);
        now = StateOf(start.particle, start_run);
    }
    if (computed_ && SameField(scene, copy_)) {
        if (Same(now, origin_)) return CoastUpdate::Unchanged;
        if (!states_.empty() && Same(now, states_.front())) {
            origin_ = states_.front();
            states_.erase(states_.begin());
            points_.erase(points_.begin());
            if (end_ == CoastEnd::Going) ExtendByOneTick();
            return CoastUpdate::Extended;
        }
    }
    Recompute(scene, now);
    return CoastUpdate::Recomputed;
}

void CoastPreview::Recompute(const Scene& scene, const State& from) {
    computed_ = true;
    origin_ = from;
    states_.clear();
    points_.clear();
    copy_ = scene;
    copy_.particle = from.particle;
    copy_run_ = RunState{};
    copy_run_.flags = {from.goal_reached, from.crashed, true, true};
    copy_run_.clock = from.clock;
    end_ = EndOf(from.goal_reached, from.crashed, from.particle);
    while (end_ == CoastEnd::Going && states_.size() < COAST_TICKS) ExtendByOneTick();
}

void CoastPreview::ExtendByOneTick() {
    const TickOutcome outcome = AdvanceTickPhysics(copy_, copy_run_);
    const Particle& p = copy_.particle;
    states_.push_back(StateOf(p, copy_run_));
    points_.push_back({p.x, p.y});
    end_ = EndOf(outcome.goal_reached, outcome.crashed, p);
}

}  // namespace zeph
