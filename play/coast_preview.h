#pragma once

#include <cstddef>
#include <vector>

#include "model/run_state.h"
#include "model/scene.h"
#include "play/ghost.h"

namespace zeph {

// Timer ticks a coast looks ahead: 2 simulated seconds.
inline constexpr int COAST_TICKS = 40;

// How a coast ends within its ticks. A tick that reaches the goal is a Goal even when Game Over
// follows in it, as the run counts it a clear.
enum class CoastEnd {
    Going,      // none of its ticks ends the run
    Crash,      // inside a negative charge's radius
    LeftField,  // off the field, or at a position that is not a number
    Goal,
};

// How Follow brought the coast up to date.
enum class CoastUpdate {
    Unchanged,   // the state it was computed from is the state given
    Extended,    // the state given is the coast's first tick: one tick on, one tick more at its end
    Recomputed,  // every tick played again
};

// Where the particle goes from a run's state in the next COAST_TICKS ticks with no arrow held:
// the run's own physics (AdvanceTickPhysics) on a copy. While no arrow is held the run follows
// its coast, so a tick later the coast is the previous one moved on by a tick and extended by
// one: Follow plays one tick then, and all of them when the state given is any other (an arrow
// that changed the last tick's thrust, a reset, an edit, another level). The arrows held now do
// not change the coast, so a Follow right after a key message finds nothing to do.
class CoastPreview {
  public:
    // Brings the coast up to date with the run of `scene`: during a run (run.flags.running) from
    // its state as it stands, whatever arrows are held; outside one from the start of a run of
    // the scene as StartRun sets it. A run that has already ended (goal_reached or crashed set)
    // has no ticks left and ends as it did.
    CoastUpdate Follow(const Scene& scene, const RunState& run);

    // The position after each tick of the coast, in order: COAST_TICKS of them, fewer when a
    // tick ends the run (that tick's position, as the run's trace gives it, is the last one).
    const std::vector<TrackPoint>& points() const { return points_; }
    CoastEnd end() const { return end_; }

  private:
    // What a run's next tick depends on, besides the charges, regions and goal.
    struct State {
        Particle particle;
        RunClock clock;
        bool goal_reached = false;
        bool crashed = false;
    };

    static State StateOf(const Particle& particle, const RunState& run);
    static bool Same(const State& a, const State& b);
    void Recompute(const Scene& scene, const State& from);
    // One tick on from the copy at the coast's end, while it is going.
    void ExtendByOneTick();

    bool computed_ = false;
    State origin_;               // the state the coast starts from
    std::vector<State> states_;  // after each tick, as points_
    std::vector<TrackPoint> points_;
    CoastEnd end_ = CoastEnd::Going;
    Scene copy_;  // the scene at the coast's end: its particle as the last state, or the origin
    RunState copy_run_;
};

}  // namespace zeph
