#include "model/runs_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <span>
#include <system_error>

#include "model/scene_file.h"
#include "model/sha256.h"

namespace zeph {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view KEYS_SUFFIX = ".keys";
constexpr std::size_t DATE_LENGTH = 15;  // YYYYMMDD-HHMMSS

std::string TimeText(double seconds) {
    char buffer[64];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

std::string DateText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return std::string(buffer, n);
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A dated clear's name, or nullopt for any other name.
std::optional<StoredRun> ParseRunName(const std::string& name) {
    if (name.size() <= DATE_LENGTH + 1 + KEYS_SUFFIX.size() || !name.ends_with(KEYS_SUFFIX) ||
        name[8] != '-' || name[DATE_LENGTH] != '_' || !AllDigits(name.substr(0, 8)) ||
        !AllDigits(name.substr(9, 6))) {
        return std::nullopt;
    }
    StoredRun run;
    run.time_text =
        name.substr(DATE_LENGTH + 1, name.size() - DATE_LENGTH - 1 - KEYS_SUFFIX.size());
    const char* end = run.time_text.data() + run.time_text.size();
    const auto r = std::from_chars(run.time_text.data(), end, run.simulated_time);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(run.simulated_time)) {
        return std::nullopt;
    }
    run.date = name.substr(0, 4) + '-' + name.substr(4, 2) + '-' + name.substr(6, 2) + ' ' +
               name.substr(9, 2) + ':' + name.substr(11, 2) + ':' + name.substr(13, 2);
    return run;
}

std::optional<std::string> Replace(const fs::path& path, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (ReplaceFileContents(path.string(), std::span(bytes, text.size()))) return std::nullopt;
    return path.string() + ": cannot be written";
}

}  // namespace

std::string LevelId(const Scene& scene) {
    // The live thrust is written too, but it is the arrow keys of the moment, not the level: F5
    // recomputes it from no keys, and a file saved with a key held holds the same level.
    Scene level = scene;
    level.particle.thrust_x = 0;
    level.particle.thrust_y = 0;
    const std::vector<std::uint8_t> contents = WriteContents(level, {});
    return ToHex(Sha256(std::span(contents).first(SCENE_BLOCK_SIZE)));
}

std::optional<std::string> DefaultRunsStore(const char* xdg_data_home, const char* home) {
    fs::path data;
    if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute()) {
        data = xdg_data_home;
    } else if (home != nullptr && fs::path(home).is_absolute()) {
        data = fs::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return (data / "zeph" / "runs").string();
}

std::optional<std::string> RecordFinishedRun(const std::string& store, const std::string& level_id,
                                             const FinishedRun& run) {
    const fs::path folder = fs::path(store) / level_id;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return folder.string() + ": cannot be created";
    if (run.cleared) {
        const std::string time_text = TimeText(run.simulated_time);
        const std::string name = DateText(run.end) + '_' + time_text + std::string(KEYS_SUFFIX);
        const auto parsed = ParseRunName(name);
        const std::vector<StoredRun> stored = ListRuns(store, level_id);
        const bool best =
            stored.empty() || (parsed && parsed->simulated_time < stored.front().simulated_time);
        if (auto error = Replace(folder / name, run.key_file_text)) return error;
        if (best) {
            if (auto error = Replace(folder / "best.keys", run.key_file_text)) return error;
        }
    }
    return Replace(folder / "last.keys", run.key_file_text);
}

std::vector<StoredRun> ListRuns(const std::string& store, const std::string& level_id) {
    std::vector<StoredRun> runs;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(store) / level_id, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto run = ParseRunName(it->path().filename().string());
        if (!run) continue;
        run->path = it->path().string();
        runs.push_back(std::move(*run));
    }
    std::sort(runs.begin(), runs.end(), [](const StoredRun& a, const StoredRun& b) {
        if (a.simulated_time != b.simulated_time) return a.simulated_time < b.simulated_time;
        return a.path < b.path;
    });
    return runs;
}

}  // namespace zeph
