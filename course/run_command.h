#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

struct RunOptions {
    long long max_ticks = 72000;
    bool trace = false;          // a line per status-line draw: its four texts, tab-separated
    std::vector<KeyEvent> keys;  // in the order they arrive within one tick
    std::string level_id;        // the recording's "# level"
};

// What a headless run sees besides its output.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // After tick `tick` (from 1) has advanced the world, before the ends it reached; also once
    // with tick 0 right after the start.
    virtual void TickAdvanced(const World&, long long /*tick*/) {}
    // Right before an end box would show, with everything the run drew still on the surface.
    virtual void EndMessage(const World&, const std::string& /*text*/) {}
};

struct RunSummary {
    KeyScript recorded;    // the key messages as they reached the thrust handler, with notes
    bool outcome = false;  // the run ended on its own; false after max_ticks
    bool cleared = false;  // it showed the Clear box (RunEnd::Clear)
};

// Starts a run on `world` as F5 does and runs timer ticks, each with its drawing on `surface`,
// until the run ends or max_ticks have run. Writes each end message's text on a line of its own
// as its message box shows it, or "no outcome after N ticks".
RunSummary PlayRun(World& world, Surface& surface, const RunOptions& options, std::ostream& out,
                   RunObserver* observer = nullptr);

// PlayRun on a surface that draws nothing.
RunSummary RunLevel(World& world, const RunOptions& options, std::ostream& out);

// `value` in shortest round-trip form (std::to_chars).
std::string ShortestNumber(double value);

// PlayRun on a surface that draws nothing, printing CSV instead of the end messages: a header
// "tick,t,x,y,vx,vy,ax,ay", then tick 0 (the start), every `every`-th tick and the last tick
// (the ends' own reset not yet applied); t is the simulated time in seconds, the numbers in
// shortest round-trip form.
void TraceRun(World& world, const RunOptions& options, long long every, std::ostream& out);

}  // namespace zeph
