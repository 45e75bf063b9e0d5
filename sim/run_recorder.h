#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// Records one run as its window sees it, for a key script that replays it exactly. The keys held
// at F5 need no record: the start clears the held keys, so only the messages that reach the
// thrust handler after F5 count. Call order of the window:
//   F5             OnGameStart, then Start
//   arrow message  OnKeyDown/OnKeyUp, then KeyApplied (ignored when not recording)
//   timer tick     TickDone, then the tick, then AddEndMessage for each end it reached
//   Esc            OnGameStop, then Finish
//   after the tick Finish once the run is over (RunFlags.running 0)
class RunRecorder {
  public:
    // A new recording (a second F5 during a run drops the first) with "# level <level_id>".
    void Start(std::string level_id);
    void KeyApplied(Arrow arrow, bool down);
    void TickDone();
    // The run being recorded followed a hint: its script gets the "# hint" note.
    void MarkHinted();
    // An end box's text and, when known, the simulated time in seconds it was built from
    // (RunEnd::elapsed): the `# time` note is the first end's, the clear's when a tick reaches
    // both. A run with no end message has been stopped.
    void AddEndMessage(std::string text, std::optional<double> elapsed = std::nullopt);
    // The run's script, with its result and ticks; recording stops. Empty when not recording.
    KeyScript Finish();

    bool recording() const { return recording_; }
    long long ticks_done() const { return ticks_done_; }

  private:
    bool recording_ = false;
    long long ticks_done_ = 0;
    KeyScript script_;
};

// Feeds a key script's events to the thrust handler before their ticks, headless or from a
// window's timer.
class RunReplayer {
  public:
    explicit RunReplayer(std::vector<KeyEvent> events);  // any order; ties keep their order

    // The events that arrive before tick `tick` (from 1), in arrival order.
    std::span<const KeyEvent> EventsBeforeTick(long long tick) const;
    // EventsBeforeTick(tick), each through SetArrow.
    void ApplyBeforeTick(long long tick, Arrows& held, Particle& particle) const;
    // The last tick before which an event arrives (0 with none).
    long long last_event_tick() const;

  private:
    std::vector<KeyEvent> events_;  // by tick
};

void ApplyKeyEvent(const KeyEvent& event, Arrows& held, Particle& particle);

}  // namespace zeph
