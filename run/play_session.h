#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/runs_store.h"
#include "model/world.h"
#include "render/surface.h"
#include "run/game_run.h"
#include "sim/run_recorder.h"

namespace zeph {

// A run that ended and was recorded, ready for the runs store.
struct FinishedRecording {
    std::string level_id;  // of the scene at F5
    FinishedRun run;
};

// What a play session tells whoever follows its runs, in the order things happen. Nothing is
// asked back: an observer may call the session again only from the event loop.
class PlayObserver {
  public:
    virtual ~PlayObserver() = default;
    // F5 started (or restarted) a run; `replay`: a key script plays it, not the player.
    virtual void RunStarted(bool /*replay*/) {}
    // A tick of the run was drawn, before any box of its ends.
    virtual void TickDrawn(const TickResult& /*result*/) {}
    // A recorded run ended, by the tick that reached its end or by Esc: told at once, before any
    // box, so that a run is kept even when the program ends while its box is up.
    virtual void RunRecorded(const FinishedRecording& /*finished*/) {}
    // The run is over: the boxes of its ends are dismissed and the particle is back on its start
    // point. `stopped`: Esc ended it.
    virtual void RunOver(bool /*stopped*/) {}
};

// The window's runs: F5, Esc, the arrow messages and the run timer pass through here on their way
// to the run. By default every run is recorded; in replay mode F5 plays a key script instead:
// its events reach the thrust handler before their ticks, the watcher's arrow keys are ignored,
// a run recorded as stopped stops after its last tick as Esc did, and nothing is recorded.
class PlaySession {
  public:
    // From the next F5 on, replays `script`; `once`: only at that F5, the run after it is the
    // player's again.
    void SetReplay(KeyScript script, bool once = false);
    // Another level was attached: back to recording, and a run being recorded is dropped.
    void Reset();
    bool replaying() const { return replay_.has_value(); }
    // The player's next recorded run (a replay in between is none; a restart by F5 is the same
    // run again) follows a hint: it is kept with the "# hint" note. Reset forgets it.
    void MarkNextRunHinted() { hint_next_ = true; }
    bool next_run_hinted() const { return hint_next_; }

    // The arrows held across the whole application, asked at each F5 of a recorded run (unset:
    // none). Each is pressed at the run's first tick as if pressed right after the start, and
    // recorded so: the replay is the same run.
    void SetHeldAtStart(std::function<Arrows()> held) { held_at_start_ = std::move(held); }

    // Pause, step and slow motion. Pause holds a run: the run timer is killed and no tick runs
    // until Resume, F5 (which restarts) or Esc; a level attached meanwhile keeps it. Step runs one
    // tick as the timer would, while paused. With a slowdown of n the run timer's period is n
    // times RUN_TIMER_PERIOD_MS (the host asks slowdown() when it sets the timer); a tick is the
    // same tick at every speed. A recorded run that was stepped or
    // that ran a tick slowed is assisted: kept with the "# assisted" note. A pause alone is not.
    bool paused() const { return paused_; }
    // False when no run is under way.
    bool Pause(const World& world, RunHost& host);
    void Resume(RunHost& host);
    void Step(World& world, Surface& surface, RunHost& host);
    // A run whose timer is ticking gets the new period at once.
    void SetSlowdown(int n, const World& world, RunHost& host);
    int slowdown() const { return slowdown_; }
    // The run under way, or the last one recorded until the next F5, is assisted.
    bool run_assisted() const { return assisted_; }

    // Told of every run from now on, after those added before it; it must outlive the session's
    // use of it.
    void AddObserver(PlayObserver* observer) { observers_.push_back(observer); }

    void Start(World& world, Surface& surface, RunHost& host);  // F5
    void Stop(World& world, Surface& surface, RunHost& host);   // Esc
    // An arrow key message (other keys too: the thrust handler ignores them).
    void Key(World& world, std::uint32_t key, bool down);
    void Tick(World& world, Surface& surface, RunHost& host);  // the run timer
    // The scene changed (an undo during a run): the recording no longer matches one level and is
    // dropped.
    void SceneChanged();

  private:
    struct Replay {
        RunReplayer replayer;
        KeyScriptNotes notes;
    };
    void RunTimerTick(World& world, Surface& surface, RunHost& host);
    void StopWhereTheRecordingStopped(World& world, Surface& surface, RunHost& host);
    // The recording of a run that is over, or whose tick reached an end (`ended`), is finished
    // and told.
    void FinishIfOver(const World& world, bool ended = false);
    void EndReplayIfOnceAndOver(const World& world);

    RunRecorder recorder_;
    std::string level_id_;
    bool cleared_ = false;  // the run being recorded showed the Clear box
    std::optional<Replay> replay_;
    bool replay_once_ = false;
    bool replay_started_ = false;  // F5 has started the replay
    long long replay_ticks_ = 0;   // timer ticks since the replay's F5
    std::vector<PlayObserver*> observers_;
    bool hint_next_ = false;
    std::function<Arrows()> held_at_start_;
    bool paused_ = false;
    bool stepping_ = false;
    int slowdown_ = 1;
    bool assisted_ = false;
};

}  // namespace zeph
