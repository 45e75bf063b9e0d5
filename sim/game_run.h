#pragma once

#include <string>

#include "model/world.h"
#include "render/surface.h"

namespace zeph {

inline constexpr int RUN_TIMER_ID = 1;
inline constexpr int RUN_TIMER_PERIOD_MS = 50;
inline constexpr int SUBSTEPS_PER_TICK = 250;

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

// One 50 ms tick: 250 sub-steps, the particle's pixel, trail points, the periodic refresh, the
// field test and the outcomes.
void OnTimer(World& world, Surface& surface, RunHost& host);

// Esc: stops a run (or only repaints when none is active).
void OnGameStop(World& world, Surface& surface, RunHost& host);

// whole_seconds and millis from elapsed.
void SplitClock(RunClock& clock);

// "Clear! おめでとう  ﾀｲﾑ : " + the time with six significant digits + "秒".
std::string ClearMessageText(double elapsed);
void ShowClearMessage(const World& world, RunHost& host);

inline constexpr const char* GAME_OVER_TEXT = "Game Over";

}  // namespace zeph
