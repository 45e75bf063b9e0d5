/*
 * Compares a key file's notes with the level and the replay, and words a difference as a warning
 * line.
 */
#include "course/replay_check.h"

namespace zeph {

namespace {

// The messages A and B become "A" then "B"; an empty list gives an empty text.
std::string Quoted(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& m : messages) {
        if (!text.empty()) text += " then ";
        text += '"' + m + '"';
    }
    return text;
}

}  // namespace

std::optional<std::string> OtherLevelWarning(const std::string& path, const KeyScriptNotes& notes,
                                             const std::string& level_id) {
    if (!notes.level_id || *notes.level_id == level_id) return std::nullopt;
    return path + ": recorded on another level; it is played on this one anyway";
}

std::optional<std::string> ResultWarning(const std::string& path, const KeyScriptNotes& notes,
                                         const std::vector<std::string>& replayed) {
    // Whole lists are compared, so the same messages in another order, or one more or fewer, also
    // warn.
    if (notes.results.empty() || notes.results == replayed) return std::nullopt;
    return path + ": recorded as " + Quoted(notes.results) + ", replayed as " + Quoted(replayed);
}

}  // namespace zeph
