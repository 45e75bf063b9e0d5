#include "play/level_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/key_file.h"
#include "render/hud.h"

namespace zeph {

namespace {

// What precedes the time in a clear's end text, and what follows it.
constexpr std::string_view CLEAR_TIME_PREFIX = "Clear! おめでとう  ﾀｲﾑ : ";
constexpr std::string_view CLEAR_TIME_SUFFIX = "秒";

}  // namespace

LevelTitle TitleOfLevelName(std::string_view name) {
    const std::size_t dash = name.find('-');
    const bool numbered = dash != std::string_view::npos && dash > 0 &&
                          std::all_of(name.begin(), name.begin() + static_cast<long>(dash),
                                      [](char c) { return c >= '0' && c <= '9'; });
    if (!numbered) return {std::string(), std::string(name)};
    std::string title(name.substr(dash + 1));
    std::replace(title.begin(), title.end(), '-', ' ');
    return {std::string(name.substr(0, dash)), title};
}

std::string ParSolutionPath(const std::string& level_path) { return level_path + ".keys"; }

std::string ForgivingPlanPath(const std::string& level_path) { return level_path + ".easy.keys"; }

std::optional<double> ClearTimeOfResult(std::string_view result) {
    if (!result.starts_with(CLEAR_TIME_PREFIX) || !result.ends_with(CLEAR_TIME_SUFFIX)) {
        return std::nullopt;
    }
    const std::string_view number =
        result.substr(CLEAR_TIME_PREFIX.size(),
                      result.size() - CLEAR_TIME_PREFIX.size() - CLEAR_TIME_SUFFIX.size());
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || !(value >= 0) ||
        value == HUGE_VAL) {
        return std::nullopt;
    }
    return value;
}

bool IsOtherLevels(const KeyScriptNotes& notes, const std::string& level_id) {
    return notes.level_id && !level_id.empty() && *notes.level_id != level_id;
}

std::optional<double> ReadPar(const std::string& level_path, const std::string& level_id) {
    std::string error;
    const std::optional<KeyFile> file =
        ReadKeyFile(ParSolutionPath(level_path), SymbolicLinks::Follow, error);
    if (!file) return std::nullopt;
    const KeyScriptNotes& notes = file->script.notes;
    if (IsOtherLevels(notes, level_id)) return std::nullopt;
    for (const std::string& result : notes.results) {
        if (!IsClearResult(result)) continue;
        if (notes.time) return notes.time;
        return ClearTimeOfResult(result);
    }
    return std::nullopt;
}

bool IsOtherLevelsKeyFile(const std::string& key_path, const std::string& level_id) {
    std::string error;
    const std::optional<KeyFile> file = ReadKeyFile(key_path, SymbolicLinks::Follow, error);
    return file && IsOtherLevels(file->script.notes, level_id);
}

std::optional<KeyScript> ReadForgivingPlan(const std::string& level_path,
                                           const std::string& level_id) {
    std::string error;
    std::optional<KeyFile> file =
        ReadKeyFile(ForgivingPlanPath(level_path), SymbolicLinks::Follow, error);
    if (!file || IsOtherLevels(file->script.notes, level_id)) return std::nullopt;
    return std::move(file->script);
}

std::string SecondsText(double seconds) {
    std::string text = FormatNumber(seconds);
    // "12." reads as a sentence's end before "秒".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + std::string(CLEAR_TIME_SUFFIX);
}

}  // namespace zeph
