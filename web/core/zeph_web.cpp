#include "zeph_web.h"

#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "course/run_command.h"
#include "model/key_script.h"
#include "model/scene_file.h"
#include "model/world.h"
#include "render/hud.h"
#include "render/surface.h"
#include "rgba_surface.h"
#include "run/game_run.h"
#include "sim/thrust.h"

using namespace zeph;

namespace {

// The run's window in the module: the timer is a flag the page's clock reads, a box is a line.
class PageRunHost final : public RunHost {
  public:
    void SetRunTimer() override { timer_set = true; }
    void KillRunTimer() override { timer_set = false; }
    void ShowMessage(const std::string& text, MessageIcon) override { ends += text + '\n'; }

    bool timer_set = false;
    std::string ends;
};

}  // namespace

struct ZephCore {
    std::unique_ptr<World> world = MakeWorld();
    std::optional<LoadedLevel> level;
    RgbaSurface surface;
    std::vector<std::uint32_t> picture;  // zeph_render_keys's
    std::vector<DrawnRect> rects;
    PageRunHost host;
    bool cleared = false;
    double end_elapsed = 0;
    std::string error;
    std::string text;
};

namespace {

void Reopen(ZephCore& core) {
    core.world = MakeWorld();
    core.host = PageRunHost{};
    core.surface = RgbaSurface{};
    if (core.level) ApplyLoadedLevel(*core.world, *core.level);
}

// The picture as the first end box finds it.
class EndPicture final : public RunObserver {
  public:
    EndPicture(const RgbaSurface& surface, std::vector<std::uint32_t>& picture)
        : surface_(surface), picture_(picture) {}
    void EndMessage(const World&, const std::string&) override {
        if (taken_) return;
        picture_.assign(surface_.pixels(), surface_.pixels() + 1000 * 750);
        taken_ = true;
    }

  private:
    const RgbaSurface& surface_;
    std::vector<std::uint32_t>& picture_;
    bool taken_ = false;
};

std::optional<std::vector<KeyEvent>> ParseKeys(ZephCore& core, const char* key_text) {
    std::string problem;
    std::optional<KeyScript> script = ReadKeyScript(key_text, problem);
    if (!script) {
        core.error = problem;
        return std::nullopt;
    }
    return std::move(script->events);
}

}  // namespace

ZephCore* zeph_new(void) { return new ZephCore; }

void zeph_delete(ZephCore* core) { delete core; }

int zeph_open_contents(ZephCore* core, const uint8_t* bytes, size_t size) {
    OpenResult r = ReadContents(std::span<const std::uint8_t>(bytes, size));
    if (!r.level) {
        core->error = r.error;
        return 1;
    }
    core->level = std::move(r.level);
    Reopen(*core);
    return 0;
}

const char* zeph_error(const ZephCore* core) { return core->error.c_str(); }

void zeph_start(ZephCore* core) {
    core->host.ends.clear();
    core->cleared = false;
    OnGameStart(*core->world, core->surface, core->host);
}

void zeph_stop(ZephCore* core) { OnGameStop(*core->world, core->surface, core->host); }

void zeph_key(ZephCore* core, int arrow, int down) {
    if (arrow < 0 || arrow > 3) return;
    World& w = *core->world;
    SetArrow(w.run.held, w.scene.particle, static_cast<Arrow>(arrow), down != 0);
}

int zeph_tick(ZephCore* core) {
    if (!core->host.timer_set) return 0;
    World& w = *core->world;
    const TickResult result = OnTimer(w, core->surface, core->host);
    for (const RunEnd& end : result.ends) {
        if (end.kind == RunEnd::Clear) core->cleared = true;
        core->end_elapsed = end.elapsed;
        ShowRunEnd(w, core->surface, core->host, end);
    }
    return core->host.timer_set ? 1 : 0;
}

const char* zeph_end_text(const ZephCore* core) { return core->host.ends.c_str(); }

int zeph_cleared(const ZephCore* core) { return core->cleared ? 1 : 0; }

double zeph_end_elapsed(const ZephCore* core) { return core->end_elapsed; }

double zeph_state(const ZephCore* core, int field) {
    const World& w = *core->world;
    const Particle& p = w.scene.particle;
    const double values[] = {p.x, p.y, p.vx, p.vy, p.ax, p.ay, w.run.clock.elapsed};
    return field >= 0 && field < 7 ? values[field] : 0;
}

const char* zeph_status_texts(const ZephCore* core) {
    const StatusTexts s = MakeStatusTexts(*core->world);
    auto& text = const_cast<ZephCore*>(core)->text;
    text = s.seconds + '\t' + s.position + '\t' + s.velocity + '\t' + s.acceleration;
    return text.c_str();
}

const char* zeph_run_keys(ZephCore* core, const char* key_text, long long max_ticks) {
    auto keys = ParseKeys(*core, key_text);
    if (!keys) return nullptr;
    Reopen(*core);
    RunOptions options;
    options.max_ticks = max_ticks;
    options.keys = std::move(*keys);
    std::ostringstream out;
    RunLevel(*core->world, options, out);
    core->text = out.str();
    return core->text.c_str();
}

const char* zeph_trace_keys(ZephCore* core, const char* key_text, long long max_ticks,
                            long long every) {
    auto keys = ParseKeys(*core, key_text);
    if (!keys) return nullptr;
    Reopen(*core);
    RunOptions options;
    options.max_ticks = max_ticks;
    options.keys = std::move(*keys);
    std::ostringstream out;
    TraceRun(*core->world, options, every < 1 ? 1 : every, out);
    core->text = out.str();
    return core->text.c_str();
}

const uint8_t* zeph_pixels(const ZephCore* core) {
    return reinterpret_cast<const uint8_t*>(core->surface.pixels());
}

int zeph_take_rects(ZephCore* core) {
    core->rects = core->surface.TakeDrawnRects();
    return static_cast<int>(core->rects.size());
}

const int32_t* zeph_rects(const ZephCore* core) {
    return reinterpret_cast<const int32_t*>(core->rects.data());
}

const uint8_t* zeph_render_keys(ZephCore* core, const char* key_text, long long max_ticks) {
    auto keys = ParseKeys(*core, key_text);
    if (!keys) return nullptr;
    Reopen(*core);
    RunOptions options;
    options.max_ticks = max_ticks;
    options.keys = std::move(*keys);
    std::ostringstream out;
    EndPicture end(core->surface, core->picture);
    PlayRun(*core->world, core->surface, options, out, &end);
    end.EndMessage(*core->world, {});
    return reinterpret_cast<const uint8_t*>(core->picture.data());
}
