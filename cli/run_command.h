#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/world.h"

namespace zeph {

// One line of a key script: the key message arrives after tick - 1 timer ticks, before tick
// `tick` (so tick 1 is right after the start).
struct KeyEvent {
    long long tick = 1;
    std::uint32_t key = 0;  // virtual-key code of an arrow key
    bool down = true;
};

// Lines "TICK KEY down|up" with KEY one of left, up, right, down and TICK a whole number from
// 1; blank lines and lines starting with '#' are skipped. The events come back in file order.
// nullopt with `error` set (naming the line) on any other line.
std::optional<std::vector<KeyEvent>> ParseKeyScript(std::string_view text, std::string& error);

struct RunOptions {
    long long max_ticks = 72000;
    bool trace = false;          // a line per status-line draw: its four texts, tab-separated
    std::vector<KeyEvent> keys;  // in the order they arrive within one tick
};

// Starts a run on `world` as F5 does and runs timer ticks until the run ends or max_ticks have
// run. Writes each end message's text on a line of its own as its message box shows it, or
// "no outcome after N ticks".
void RunLevel(World& world, const RunOptions& options, std::ostream& out);

}  // namespace zeph
