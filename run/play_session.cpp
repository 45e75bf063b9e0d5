#include "run/play_session.h"

#include <chrono>
#include <utility>

#include "sim/thrust.h"

namespace zeph {

void PlaySession::SetReplay(KeyScript script, bool once) {
    recorder_.Finish();
    replay_.emplace(Replay{RunReplayer(std::move(script.events)), std::move(script.notes)});
    replay_ticks_ = 0;
    replay_once_ = once;
    replay_started_ = false;
}

void PlaySession::Reset() {
    recorder_.Finish();
    replay_.reset();
    replay_ticks_ = 0;
    replay_once_ = false;
    replay_started_ = false;
    hint_next_ = false;
}

void PlaySession::Start(World& world, Surface& surface, RunHost& host) {
    // A paused run left the timer killed with the run's timer flag still set.
    const bool was_paused = std::exchange(paused_, false);
    OnGameStart(world, surface, host);
    if (was_paused) host.SetRunTimer();
    if (replay_) {
        replay_ticks_ = 0;
        replay_started_ = true;
        for (PlayObserver* o : observers_) o->RunStarted(true);
        const bool was_running = world.run.flags.running;
        StopWhereTheRecordingStopped(world, surface, host);
        if (was_running && !world.run.flags.running) {
            for (PlayObserver* o : observers_) o->RunOver(true);
        }
        EndReplayIfOnceAndOver(world);
        return;
    }
    level_id_ = LevelId(world.scene);
    cleared_ = false;
    recorder_.Start(level_id_);
    // A restart is the same attempt after the hint: it stays marked until a recorded run ends.
    if (hint_next_) recorder_.MarkHinted();
    assisted_ = false;
    if (held_at_start_) {
        const Arrows held = held_at_start_();
        for (const Arrow arrow : ALL_ARROWS) {
            if (!held.Has(arrow)) continue;
            SetArrow(world.run.held, world.scene.particle, arrow, true);
            recorder_.KeyApplied(arrow, true);
        }
    }
    for (PlayObserver* o : observers_) o->RunStarted(false);
}

void PlaySession::Stop(World& world, Surface& surface, RunHost& host) {
    const bool was_running = world.run.flags.running;
    paused_ = false;
    OnGameStop(world, surface, host);
    FinishIfOver(world);
    if (was_running) {
        for (PlayObserver* o : observers_) o->RunOver(true);
    }
    EndReplayIfOnceAndOver(world);
}

void PlaySession::Key(World& world, std::uint32_t key, bool down) {
    if (replay_) return;
    (down ? OnKeyDown : OnKeyUp)(world.run.held, world.scene.particle, key);
    if (const auto arrow = ArrowOfVirtualKey(key)) recorder_.KeyApplied(*arrow, down);
}

bool PlaySession::Pause(const World& world, RunHost& host) {
    if (!world.run.flags.running || !world.run.flags.timer_active) return false;
    paused_ = true;
    host.KillRunTimer();
    return true;
}

void PlaySession::Resume(RunHost& host) {
    if (!std::exchange(paused_, false)) return;
    host.SetRunTimer();
}

void PlaySession::Step(World& world, Surface& surface, RunHost& host) {
    if (!paused_) return;
    stepping_ = true;
    RunTimerTick(world, surface, host);
    stepping_ = false;
}

void PlaySession::SetSlowdown(int n, const World& world, RunHost& host) {
    const int slowdown = n < 1 ? 1 : n;
    if (std::exchange(slowdown_, slowdown) == slowdown) return;
    if (!paused_ && world.run.flags.running && world.run.flags.timer_active) host.SetRunTimer();
}

void PlaySession::Tick(World& world, Surface& surface, RunHost& host) {
    if (paused_) return;
    RunTimerTick(world, surface, host);
}

void PlaySession::RunTimerTick(World& world, Surface& surface, RunHost& host) {
    if (recorder_.recording() && (stepping_ || slowdown_ > 1)) assisted_ = true;
    if (replay_) {
        ++replay_ticks_;
        replay_->replayer.ApplyBeforeTick(replay_ticks_, world.run.held, world.scene.particle);
    }
    recorder_.TickDone();
    const bool was_running = world.run.flags.running;
    const TickResult result = OnTimer(world, surface, host);
    host.TickDrawn(result);
    for (PlayObserver* o : observers_) o->TickDrawn(result);
    for (const RunEnd& end : result.ends) {
        recorder_.AddEndMessage(end.text, end.elapsed);
        if (end.kind == RunEnd::Clear) cleared_ = true;
    }
    // Kept before the boxes: a run is not lost while its box is up.
    FinishIfOver(world, !result.ends.empty());
    for (const RunEnd& end : result.ends) ShowRunEnd(world, surface, host, end);
    bool stopped = false;
    if (replay_ && world.run.flags.running) {
        StopWhereTheRecordingStopped(world, surface, host);
        stopped = !world.run.flags.running;
    }
    FinishIfOver(world);
    if (!world.run.flags.running) paused_ = false;
    if (was_running && !world.run.flags.running) {
        for (PlayObserver* o : observers_) o->RunOver(stopped);
    }
    EndReplayIfOnceAndOver(world);
}

void PlaySession::EndReplayIfOnceAndOver(const World& world) {
    if (!replay_ || !replay_once_ || !replay_started_ || world.run.flags.running) return;
    replay_.reset();
    replay_once_ = false;
    replay_started_ = false;
}

void PlaySession::SceneChanged() { recorder_.Finish(); }

// A recording of Esc after its last tick: the events that came after that tick, then the stop.
void PlaySession::StopWhereTheRecordingStopped(World& world, Surface& surface, RunHost& host) {
    const KeyScriptNotes& notes = replay_->notes;
    if (!world.run.flags.running || !notes.stopped || notes.ticks != replay_ticks_) return;
    replay_->replayer.ApplyBeforeTick(replay_ticks_ + 1, world.run.held, world.scene.particle);
    OnGameStop(world, surface, host);
}

void PlaySession::FinishIfOver(const World& world, bool ended) {
    if (!recorder_.recording() || (world.run.flags.running && !ended)) return;
    KeyScript script = recorder_.Finish();
    script.notes.assisted = assisted_;
    hint_next_ = false;
    FinishedRun run{WriteKeyScript(script), cleared_, world.run.clock.elapsed,
                    std::chrono::system_clock::now()};
    const FinishedRecording finished{level_id_, std::move(run)};
    for (PlayObserver* o : observers_) o->RunRecorded(finished);
}

}  // namespace zeph
