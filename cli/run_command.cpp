#include "cli/run_command.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "render/hud.h"
#include "render/surface.h"
#include "run/game_run.h"
#include "sim/thrust.h"
#include "sim/tick.h"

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
    LineRunHost(const World& world, std::ostream& out, bool trace)
        : world_(world), out_(out), trace_(trace) {}
    void SetRunTimer() override { timer_set_ = true; }
    void KillRunTimer() override { timer_set_ = false; }
    void ShowMessage(const std::string& text, MessageIcon) override {
        if (trace_) WriteStatusLine(world_, out_);
        out_ << text << '\n';
    }
    bool timer_set() const { return timer_set_; }

  private:
    const World& world_;
    std::ostream& out_;
    bool trace_;
    bool timer_set_ = false;
};

std::optional<std::uint32_t> KeyCode(std::string_view name) {
    if (name == "left") return VK_LEFT;
    if (name == "up") return VK_UP;
    if (name == "right") return VK_RIGHT;
    if (name == "down") return VK_DOWN;
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<KeyEvent>> ParseKeyScript(std::string_view text, std::string& error) {
    std::vector<KeyEvent> events;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string tick_text, key_text, action, extra;
        words >> tick_text >> key_text >> action;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (action.empty() || (words >> extra)) return fail("expected TICK KEY down|up");
        KeyEvent e;
        const auto r =
            std::from_chars(tick_text.data(), tick_text.data() + tick_text.size(), e.tick);
        if (r.ec != std::errc() || r.ptr != tick_text.data() + tick_text.size() || e.tick < 1) {
            return fail("TICK must be a whole number from 1");
        }
        const auto key = KeyCode(key_text);
        if (!key) return fail("KEY must be left, up, right or down");
        e.key = *key;
        if (action != "down" && action != "up") return fail("the action must be down or up");
        e.down = action == "down";
        events.push_back(e);
    }
    return events;
}

void RunLevel(World& world, const RunOptions& options, std::ostream& out) {
    std::vector<KeyEvent> keys = options.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
    NullSurface screen;
    LineRunHost host(world, out, options.trace);

    OnGameStart(world, screen, host);
    auto next_key = keys.begin();
    for (long long tick = 1; tick <= options.max_ticks; ++tick) {
        for (; next_key != keys.end() && next_key->tick == tick; ++next_key) {
            if (next_key->down) {
                OnKeyDown(world.keys, world.scene.particle, next_key->key);
            } else {
                OnKeyUp(world.keys, world.scene.particle, next_key->key);
            }
        }
        // The timer tick without its drawing, which nobody would see.
        const TickOutcome outcome = AdvanceTick(world);
        if (outcome.stopped_early) host.KillRunTimer();
        if (options.trace && outcome.refresh_due) WriteStatusLine(world, out);
        EndRunOnOutcome(world, outcome, screen, host);
        if (!host.timer_set()) return;  // the run has ended; its message is out
    }
    out << "no outcome after " << options.max_ticks << " ticks\n";
}

}  // namespace zeph
