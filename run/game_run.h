#pragma once

#include <string>
#include <vector>

#include "model/run_state.h"
#include "model/translatable.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// Milliseconds between ticks: one tick advances 50 ms of simulated time (SUBSTEPS_PER_TICK x DT).
inline constexpr int RUN_TIMER_PERIOD_MS = 50;

enum class MessageIcon { Information, Warning };

struct RunEnd;
struct TickResult;

// What the run needs of its window: the periodic timer and modal message boxes.
class RunHost {
  public:
    virtual ~RunHost() = default;
    virtual void SetRunTimer() = 0;
    virtual void KillRunTimer() = 0;  // harmless when no timer is set
    // Shows a modal message box captioned with the application title and waits until dismissed.
    // What has been drawn on the surface so far must be on screen while it is up. Called by the
    // run's driver (ShowRunEnd), never from inside a tick.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
    // The box of one end of a run (ShowRunEnd): by default its message box. A window may show a
    // box of its own instead; the run's state and drawing around it stay the same.
    virtual void ShowRunEndBox(const RunEnd& end);
    // After a tick's drawing and before its ends' boxes (RunTick).
    virtual void TickDrawn(const TickResult& /*result*/) {}
};

// One way a run ends on its own, with the box that says so.
struct RunEnd {
    enum Kind { Clear, GameOver };
    Kind kind;
    std::string text;  // the box's text: ClearMessageText(elapsed) or GAME_OVER_TEXT
    MessageIcon icon;
    TickOutcome outcome;  // of the tick that reached it: which other end it came with, and why
    double elapsed = 0;   // simulated seconds at the end
};

// The ends one tick reached, in the order their boxes show: the goal's first. A tick can reach
// both (the goal and a crash in one sub-step, or the extra integration after the goal carrying the
// particle off the field). A run that showed the Clear box is a clear, for the runs store, the
// course and its medals, whether or not Game Over follows in the same tick.
std::vector<RunEnd> RunEndsOf(const TickOutcome& outcome, double elapsed);

// F5: (re)starts a run from the launch settings (StartRun) and draws it; never sets a second
// timer.
void OnGameStart(World& world, Surface& surface, RunHost& host);

struct TickResult {
    TickOutcome outcome;
    std::vector<RunEnd> ends;  // RunEndsOf(outcome)
};

// One 50 ms tick: the tick itself (AdvanceTick), the run timer killed at once when its sub-steps
// stopped early, and the tick's drawing (DrawTick). Returns what it reached; the driver then ends
// the run with each of its ends in turn (ShowRunEnd).
TickResult OnTimer(World& world, Surface& surface, RunHost& host);

// A driver's whole tick: OnTimer, then ShowRunEnd for each end it reached.
TickResult RunTick(World& world, Surface& surface, RunHost& host);

// Esc: stops a run (or only repaints when none is active).
void OnGameStop(World& world, Surface& surface, RunHost& host);

// The end of a run by one of its ends: BeginRunEnd, the end's box (waiting until dismissed), then
// FinishRunEnd.
void ShowRunEnd(World& world, Surface& surface, RunHost& host, const RunEnd& end);

// The two halves of every end of a run, by the stop command or by an outcome, also when no run is
// active. Before its box: the run timer killed (timer_active 0), the status line and the tail
// drawn as they stand. After it: running = 0, the particle back on its start point, the field
// cleared and redrawn.
void BeginRunEnd(World& world, Surface& surface, RunHost& host);
void FinishRunEnd(World& world, Surface& surface);

// "Clear! おめでとう  ﾀｲﾑ : " + the time with six significant digits + "秒".
std::string ClearMessageText(double elapsed);

// The end boxes' texts as the window translates them (context RUN_END_TEXT_CONTEXT): the clear's
// with "%1" where ClearMessageText puts the time.
inline constexpr const char* RUN_END_TEXT_CONTEXT = "zeph::GameRun";
inline constexpr const char* CLEAR_TEXT_PATTERN =
    QT_TRANSLATE_NOOP("zeph::GameRun", "Clear! おめでとう  ﾀｲﾑ : %1秒");
inline constexpr const char* GAME_OVER_TEXT = QT_TRANSLATE_NOOP("zeph::GameRun", "Game Over");

}  // namespace zeph
