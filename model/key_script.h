#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_state.h"

namespace zeph {

// One key message of a run: it reaches the thrust handler after tick - 1 timer ticks, before
// tick `tick` (so tick 1 is right after the start).
struct KeyEvent {
    long long tick = 1;
    Arrow arrow = Arrow::Left;
    bool down = true;
};

// Largest key file a program reads, in bytes: a run of a million key messages is far below it.
inline constexpr long long MAX_KEY_FILE_SIZE = 64LL << 20;

// The comment lines a recorded run carries: "# level <id>", one "# result <end message>" per
// message the run ended with (a tick can reach both ends) and "# time <seconds>", the simulated
// time the end messages were built from, or "# stopped" for Esc; "# ticks <n>", the timer ticks
// the run took; "# hint" when the player was shown a plan for the level before the run;
// "# assisted" when the run was stepped tick by tick or played slowed down. The time
// is written as the shortest decimal that reads back to the same double; a value that is not a
// finite number of at least 0 is no note. Key files recorded before the time note have none: their
// time is only in the text of a clear's `# result`.
struct KeyScriptNotes {
    std::optional<std::string> level_id;
    std::vector<std::string> results;
    bool stopped = false;
    std::optional<long long> ticks;
    bool hint = false;
    std::optional<double> time = std::nullopt;  // seconds
    bool assisted = false;
};

// Whether a `# result` note (the text of an end box) is a clear: the goal's box, which begins
// with "Clear!" (a Game Over in the same tick comes after it and changes nothing). The runs store,
// and through it the course, count clears by this.
inline bool IsClearResult(std::string_view result) { return result.starts_with("Clear!"); }

struct KeyScript {
    std::vector<KeyEvent> events;  // in file order
    KeyScriptNotes notes;
};

// Lines "TICK KEY down|up" with KEY one of left, up, right, down and TICK a whole number from
// 1; blank lines are skipped, and so is every line starting with '#' (after blanks) that is not
// one of the notes above. A line ends at LF, one CR before it dropped. A comment line that
// begins as a note does ("# level", "# result", "# time", "# stopped", "# ticks", "# hint",
// "# assisted") must
// hold no control character but the tab, so that a note reads back as it was written. The events
// come back in file order. nullopt with `error` set (naming the line) on any other line.
std::optional<KeyScript> ReadKeyScript(std::string_view text, std::string& error);

// ReadKeyScript's events alone.
std::optional<std::vector<KeyEvent>> ParseKeyScript(std::string_view text, std::string& error);

// The notes (those present: level, results, time, stopped, ticks, hint, assisted), then a line per
// event;
// ReadKeyScript gives the same script back.
std::string WriteKeyScript(const KeyScript& script);

// The arrow's name in a key script: "left", "up", "right" or "down".
std::string_view KeyName(Arrow arrow);

}  // namespace zeph
