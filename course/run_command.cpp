/*
 * Plays a key script on a level without a window and reports the run as text. PlayRun is the core:
 * it starts the game, lets PlayKeyEvents apply the keys and call back for each tick, and passes
 * what happens to the recorder, the host and an optional observer. The host stands in for the
 * window, and its timer flag decides when the run is over. RunLevel wraps PlayRun for the plain
 * report, TraceRun for a CSV table.
 */
#include "course/run_command.h"

#include <array>
#include <charconv>
#include <sstream>

#include "render/hud.h"
#include "run/game_run.h"
#include "sim/playback.h"
#include "sim/run_recorder.h"

namespace zeph {

namespace {

// The status line's four texts, tab-separated, on a line of their own.
void WriteStatusLine(const World& world, std::ostream& out) {
    const StatusTexts s = MakeStatusTexts(world);
    out << s.seconds << '\t' << s.position << '\t' << s.velocity << '\t' << s.acceleration << '\n';
}

// The run's window without a window: the timer is a flag, a message box is a line of output.
// With a trace, the status line that the end of a run draws right before its message comes
// first.
class LineRunHost final : public RunHost {
  public:
    LineRunHost(const World& world, std::ostream& out, bool trace, RunObserver* observer)
        : world_(world), out_(out), trace_(trace), observer_(observer) {}
    void SetRunTimer() override { timer_set_ = true; }
    void KillRunTimer() override { timer_set_ = false; }
    void ShowMessage(const std::string& text, MessageIcon) override {
        // The observer hears of the end before anything is printed for it.
        if (observer_ != nullptr) observer_->EndMessage(world_, text);
        if (trace_) WriteStatusLine(world_, out_);
        out_ << text << '\n';
    }
    bool timer_set() const { return timer_set_; }

  private:
    const World& world_;
    std::ostream& out_;
    bool trace_;
    RunObserver* observer_;
    bool timer_set_ = false;
};

// Writes one CSV row for every `every_` ticks, which must not be 0, and holds back the latest row
// off that grid. With `every_` 10 and a run of 25 ticks, rows 0, 10 and 20 are written at once and
// row 25 by Flush.
class CsvTrace final : public RunObserver {
  public:
    CsvTrace(std::ostream& out, long long every) : out_(out), every_(every) {
        out_ << "tick,t,x,y,vx,vy,ax,ay\n";
    }
    void TickAdvanced(const World& world, long long tick) override {
        std::string row = std::to_string(tick);
        const Particle& p = world.scene.particle;
        for (const double v : {world.run.clock.elapsed, p.x, p.y, p.vx, p.vy, p.ax, p.ay}) {
            row += ',' + ShortestNumber(v);
        }
        row += '\n';
        if (tick % every_ == 0) {
            out_ << row;
            // Drops the held row, which is older than the one just written; otherwise Flush would
            // print it out of order.
            pending_.clear();
        } else {
            pending_ = std::move(row);
        }
    }
    // The last tick's line when it was not on the grid.
    void Flush() {
        out_ << pending_;
        pending_.clear();
    }

  private:
    std::ostream& out_;
    long long every_;
    std::string pending_;
};

}  // namespace

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// double, so 0.1 stays "0.1". No double needs more than 24 characters, so the buffer is large
// enough.
std::string ShortestNumber(double value) {
    std::array<char, 32> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), r.ptr);
}

RunSummary PlayRun(World& world, Surface& surface, const RunOptions& options, std::ostream& out,
                   RunObserver* observer) {
    const RunReplayer replayer(options.keys);
    RunRecorder recorder;
    LineRunHost host(world, out, options.trace, observer);

    OnGameStart(world, surface, host);
    recorder.Start(options.level_id);
    // Tick 0 shows the observer the starting state, before any key or timer tick.
    if (observer != nullptr) observer->TickAdvanced(world, 0);
    RunSummary summary;
    PlayKeyEvents(
        replayer, world.run, world.scene.particle, options.max_ticks,
        [&](const KeyEvent& e) { recorder.KeyApplied(e.arrow, e.down); },
        [&](long long tick) {
            recorder.TickDone();
            const TickResult result = OnTimer(world, surface, host);
            if (options.trace && result.outcome.refresh_due) WriteStatusLine(world, out);
            if (observer != nullptr) observer->TickAdvanced(world, tick);
            // One tick can bring several ends. Each is recorded and shown, and a single Clear
            // among them is enough to mark the run as cleared.
            for (const RunEnd& end : result.ends) {
                recorder.AddEndMessage(end.text, end.elapsed);
                if (end.kind == RunEnd::Clear) summary.cleared = true;
                ShowRunEnd(world, surface, host, end);
            }
            summary.outcome = !host.timer_set();  // the run has ended; its messages are out
            return !summary.outcome;
        });
    summary.recorded = recorder.Finish();
    if (!summary.outcome) {
        out << "no outcome after " << options.max_ticks << " ticks\n";
        // Running out of ticks does not count as a stopped run in the notes.
        summary.recorded.notes.stopped = false;
    }
    return summary;
}

void TraceRun(World& world, const RunOptions& options, long long every, std::ostream& out) {
    NullSurface screen;
    CsvTrace trace(out, every);
    // Takes the end messages and status lines, and is then dropped, so that `out` holds nothing
    // but the table.
    std::ostringstream messages;
    PlayRun(world, screen, options, messages, &trace);
    trace.Flush();
}

RunSummary RunLevel(World& world, const RunOptions& options, std::ostream& out) {
    NullSurface screen;
    return PlayRun(world, screen, options, out);
}

}  // namespace zeph
