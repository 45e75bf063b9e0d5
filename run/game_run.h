#pragma once

#include <optional>
#include <string>

#include "model/run_state.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// Milliseconds between ticks: one tick advances 50 ms of simulated time (SUBSTEPS_PER_TICK x DT).
inline constexpr int RUN_TIMER_PERIOD_MS = 50;

enum class MessageIcon { Information, Warning };

// What the run needs of its window: the periodic timer and modal message boxes.
class RunHost {
  public:
    virtual ~RunHost() = default;
    virtual void SetRunTimer() = 0;
    virtual void KillRunTimer() = 0;  // harmless when no timer is set
    // Shows a modal message box captioned with the application title and waits until dismissed.
    // What has been drawn on the surface so far must be on screen while it is up.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
};

// F5: (re)starts a run from the launch settings; never sets a second timer.
void OnGameStart(World& world, Surface& surface, RunHost& host);

// One 50 ms tick: the tick itself (AdvanceTick), the run timer killed at once when its sub-steps
// stopped early, the tick's drawing (DrawTick), then the ends the tick reached (EndRunOnOutcome).
void OnTimer(World& world, Surface& surface, RunHost& host);

// Esc: stops a run (or only repaints when none is active).
void OnGameStop(World& world, Surface& surface, RunHost& host);

// The message box with which a run ends on its own.
struct RunEndMessage {
    std::string text;
    MessageIcon icon;
};

// The end of a run, by the stop command or by an outcome, also when no run is active: kills the
// run timer (timer_active 0), draws the status line and the tail as they stand, shows `message`
// and waits if there is one, then running = 0, the particle back on its start point, and the
// field cleared and redrawn.
void EndRun(World& world, Surface& surface, RunHost& host,
            const std::optional<RunEndMessage>& message);

// The ends a tick reached, the goal's first: "Clear!" with the time, then "Game Over"; a tick
// that reached both shows both, each as a whole EndRun.
void EndRunOnOutcome(World& world, const TickOutcome& outcome, Surface& surface, RunHost& host);

// "Clear! おめでとう  ﾀｲﾑ : " + the time with six significant digits + "秒".
std::string ClearMessageText(double elapsed);

inline constexpr const char* GAME_OVER_TEXT = "Game Over";

}  // namespace zeph
