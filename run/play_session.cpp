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
    finished_.reset();
    hint_next_ = false;
}

void PlaySession::Start(World& world, Surface& surface, RunHost& host) {
    OnGameStart(world, surface, host);
    if (replay_) {
        replay_ticks_ = 0;
        replay_started_ = true;
        StopWhereTheRecordingStopped(world, surface, host);
        EndReplayIfOnceAndOver(world);
        return;
    }
    level_id_ = LevelId(world.scene);
    cleared_ = false;
    recorder_.Start(level_id_);
    if (hint_next_) recorder_.MarkHinted();
    hint_next_ = false;
}

void PlaySession::Stop(World& world, Surface& surface, RunHost& host) {
    OnGameStop(world, surface, host);
    FinishIfOver(world);
    EndReplayIfOnceAndOver(world);
}

void PlaySession::Key(World& world, std::uint32_t key, bool down) {
    if (replay_) return;
    (down ? OnKeyDown : OnKeyUp)(world.run.held, world.scene.particle, key);
    if (const auto arrow = ArrowOfVirtualKey(key)) recorder_.KeyApplied(*arrow, down);
}

void PlaySession::Tick(World& world, Surface& surface, RunHost& host) {
    if (replay_) {
        ++replay_ticks_;
        replay_->replayer.ApplyBeforeTick(replay_ticks_, world.run.held, world.scene.particle);
    }
    recorder_.TickDone();
    for (const RunEnd& end : RunTick(world, surface, host).ends) {
        recorder_.AddEndMessage(end.text, end.elapsed);
        if (end.kind == RunEnd::Clear) cleared_ = true;
    }
    if (replay_) StopWhereTheRecordingStopped(world, surface, host);
    FinishIfOver(world);
    EndReplayIfOnceAndOver(world);
}

void PlaySession::EndReplayIfOnceAndOver(const World& world) {
    if (!replay_ || !replay_once_ || !replay_started_ || world.run.flags.running) return;
    replay_.reset();
    replay_once_ = false;
    replay_started_ = false;
}

void PlaySession::SceneChanged() { recorder_.Finish(); }

std::optional<FinishedRecording> PlaySession::TakeFinished() {
    return std::exchange(finished_, {});
}

// A recording of Esc after its last tick: the events that came after that tick, then the stop.
void PlaySession::StopWhereTheRecordingStopped(World& world, Surface& surface, RunHost& host) {
    const KeyScriptNotes& notes = replay_->notes;
    if (!world.run.flags.running || !notes.stopped || notes.ticks != replay_ticks_) return;
    replay_->replayer.ApplyBeforeTick(replay_ticks_ + 1, world.run.held, world.scene.particle);
    OnGameStop(world, surface, host);
}

void PlaySession::FinishIfOver(const World& world) {
    if (!recorder_.recording() || world.run.flags.running) return;
    KeyScript script = recorder_.Finish();
    FinishedRun run{WriteKeyScript(script), cleared_, world.run.clock.elapsed,
                    std::chrono::system_clock::now()};
    finished_ = FinishedRecording{level_id_, std::move(run)};
}

}  // namespace zeph
