#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// What a course's author says about a level, kept beside it in "<level>.about": UTF-8 text that
// a text editor can change, in sections "[ja]" and "[en]", each with one "title = ..." line and
// any number of "note = ..." lines, which join with line breaks into the note. Blank lines and
// lines starting with '#' or ';' are skipped; spaces around a name and a value are dropped; a
// byte-order mark before the first line is allowed.
struct AboutText {
    std::string title;
    std::string note;
};

struct LevelAbout {
    AboutText ja;
    AboutText en;
    // The title and note for a window in English or not, each taken from the other language
    // when this one has none.
    AboutText In(bool english) const;
};

std::string AboutPath(const std::string& level_path);  // "<level>.about"

// Largest about file read, in bytes.
inline constexpr std::size_t MAX_ABOUT_FILE_SIZE = 1 << 20;

// nullopt with `error` (naming the line) for text that is not UTF-8, a line outside a section,
// a section or name other than those above, a second title in a section, or a line without '='.
std::optional<LevelAbout> ParseLevelAbout(std::string_view text, std::string& error);

// The about file of the level at `level_path`. nullopt with an empty `error` when there is none;
// nullopt with `error` ("PATH: REASON") when it cannot be read or parsed.
std::optional<LevelAbout> ReadLevelAbout(const std::string& level_path, std::string& error);

}  // namespace zeph
