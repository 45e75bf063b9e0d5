#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/key_script.h"

namespace zeph {

// The number and title a level goes by, from its name ("03-blue-pushes" gives "03" and
// "blue pushes": the digits before the first '-', the rest with '-' read as spaces). A name that
// does not begin with digits and a '-' has no number and is its own title.
struct LevelTitle {
    std::string number;
    std::string title;
};
LevelTitle TitleOfLevelName(std::string_view name);

// The files installed beside a course level: its par solution and its forgiving plan.
std::string ParSolutionPath(const std::string& level_path);    // "<level>.keys"
std::string ForgivingPlanPath(const std::string& level_path);  // "<level>.easy.keys"

// The simulated time a clear's end text states ("Clear! おめでとう  ﾀｲﾑ : 6.5942秒" gives
// 6.5942); nullopt for any other text.
std::optional<double> ClearTimeOfResult(std::string_view result);

// Whether a key file kept beside a level was made for another level: its "# level" note names
// an id other than `level_id` (the level was edited since). A file without the note, or an empty
// `level_id` (not known), counts as the level's own.
bool IsOtherLevels(const KeyScriptNotes& notes, const std::string& level_id);

// The par of a level, in seconds: the time of its par solution's clear, from its `# time` note,
// or for a key file without one from the text of its first clear `# result` note. nullopt when
// the file is missing, cannot be read as a key file (ReadKeyFile), holds no clear or is another
// level's (IsOtherLevels against `level_id`, the id of the level as it stands).
std::optional<double> ReadPar(const std::string& level_path, const std::string& level_id);

// Whether the key file at `key_path` is there, reads as a key file and is another level's
// (IsOtherLevels against `level_id`).
bool IsOtherLevelsKeyFile(const std::string& key_path, const std::string& level_id);

// The level's forgiving plan, the hint of a level that has one beside it. nullopt when the file
// is missing, cannot be read as a key file or is another level's.
std::optional<KeyScript> ReadForgivingPlan(const std::string& level_path,
                                           const std::string& level_id);

// Seconds as the player's window shows them: six significant digits and "秒", as the end box
// of a clear states them ("6.5942秒").
std::string SecondsText(double seconds);

}  // namespace zeph
