#include "cli/run_command.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <sstream>

#include "render/hud.h"
#include "render/surface.h"
#include "sim/game_run.h"
#include "sim/thrust.h"

namespace zeph {

namespace {

// The run's window without a window: the timer is a flag, a message box is a line of output.
class LineRunHost final : public RunHost {
  public:
    explicit LineRunHost(std::ostream& out) : out_(out) {}
    void SetRunTimer() override { timer_set_ = true; }
    void KillRunTimer() override { timer_set_ = false; }
    void ShowMessage(const std::string& text, MessageIcon) override { out_ << text << '\n'; }
    bool timer_set() const { return timer_set_; }

  private:
    std::ostream& out_;
    bool timer_set_ = false;
};

// Passes everything to `inner` and recognises the status line: four texts in a row, with no
// other drawing between them, that are the status texts of the world as it is now.
class StatusTraceSurface final : public Surface {
  public:
    StatusTraceSurface(const World& world, Surface& inner, std::ostream* trace)
        : world_(world), inner_(inner), trace_(trace) {}

    void FilledEllipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color o,
                       Color f) override {
        texts_.clear();
        inner_.FilledEllipse(l, t, r, b, o, f);
    }
    void FilledRectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color o,
                         Color f) override {
        texts_.clear();
        inner_.FilledRectangle(l, t, r, b, o, f);
    }
    void SetPixel(std::int32_t x, std::int32_t y, Color c) override {
        texts_.clear();
        inner_.SetPixel(x, y, c);
    }
    void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              Color c) override {
        texts_.clear();
        inner_.Line(x0, y0, x1, y1, c);
    }
    void Text(std::int32_t x, std::int32_t y, std::string_view utf8) override {
        inner_.Text(x, y, utf8);
        if (trace_ == nullptr) return;
        texts_.emplace_back(utf8);
        if (texts_.size() > 4) texts_.pop_front();
        if (texts_.size() < 4) return;
        const StatusTexts s = MakeStatusTexts(world_);
        if (texts_[0] == s.seconds && texts_[1] == s.position && texts_[2] == s.velocity &&
            texts_[3] == s.acceleration) {
            *trace_ << s.seconds << '\t' << s.position << '\t' << s.velocity << '\t'
                    << s.acceleration << '\n';
            texts_.clear();
        }
    }
    void SetTransparentText() override {
        texts_.clear();
        inner_.SetTransparentText();
    }
    void ResetTextMode() override {
        texts_.clear();
        inner_.ResetTextMode();
    }

  private:
    const World& world_;
    Surface& inner_;
    std::ostream* trace_;
    std::deque<std::string> texts_;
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
    StatusTraceSurface surface(world, screen, options.trace ? &out : nullptr);
    LineRunHost host(out);

    OnGameStart(world, surface, host);
    auto next_key = keys.begin();
    for (long long tick = 1; tick <= options.max_ticks; ++tick) {
        for (; next_key != keys.end() && next_key->tick == tick; ++next_key) {
            if (next_key->down) {
                OnKeyDown(world.keys, world.scene.particle, next_key->key);
            } else {
                OnKeyUp(world.keys, world.scene.particle, next_key->key);
            }
        }
        OnTimer(world, surface, host);
        if (!host.timer_set()) return;  // the run has ended; its message is out
    }
    out << "no outcome after " << options.max_ticks << " ticks\n";
}

}  // namespace zeph
