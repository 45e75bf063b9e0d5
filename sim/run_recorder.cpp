#include "sim/run_recorder.h"

#include <algorithm>

#include "sim/thrust.h"

namespace zeph {

void RunRecorder::Start(std::string level_id) {
    recording_ = true;
    ticks_done_ = 0;
    script_ = KeyScript{};
    script_.notes.level_id = std::move(level_id);
}

void RunRecorder::KeyApplied(Arrow arrow, bool down) {
    if (!recording_) return;
    script_.events.push_back(KeyEvent{ticks_done_ + 1, arrow, down});
}

void RunRecorder::TickDone() {
    if (recording_) ++ticks_done_;
}

void RunRecorder::MarkHinted() {
    if (recording_) script_.notes.hint = true;
}

void RunRecorder::AddEndMessage(std::string text, std::optional<double> elapsed) {
    if (!recording_) return;
    script_.notes.results.push_back(std::move(text));
    if (!script_.notes.time) script_.notes.time = elapsed;
}

KeyScript RunRecorder::Finish() {
    if (!recording_) return {};
    recording_ = false;
    KeyScript done = std::move(script_);
    script_ = KeyScript{};
    done.notes.stopped = done.notes.results.empty();
    done.notes.ticks = ticks_done_;
    return done;
}

RunReplayer::RunReplayer(std::vector<KeyEvent> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
}

std::span<const KeyEvent> RunReplayer::EventsBeforeTick(long long tick) const {
    const auto by_tick = [](const KeyEvent& e, long long t) { return e.tick < t; };
    const auto first = std::lower_bound(events_.begin(), events_.end(), tick, by_tick);
    auto last = first;
    while (last != events_.end() && last->tick == tick) ++last;
    return {events_.data() + (first - events_.begin()), static_cast<std::size_t>(last - first)};
}

void RunReplayer::ApplyBeforeTick(long long tick, Arrows& held, Particle& particle) const {
    for (const KeyEvent& e : EventsBeforeTick(tick)) ApplyKeyEvent(e, held, particle);
}

long long RunReplayer::last_event_tick() const { return events_.empty() ? 0 : events_.back().tick; }

void ApplyKeyEvent(const KeyEvent& event, Arrows& held, Particle& particle) {
    SetArrow(held, particle, event.arrow, event.down);
}

}  // namespace zeph
