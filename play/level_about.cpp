/*
 * Reads the text file that gives a level its title and note in two languages. ReadLevelAbout loads
 * the bytes and passes them to ParseLevelAbout, which checks the encoding of the whole text first
 * and then goes line by line, storing values in the section opened last. The first bad line ends
 * the parse with no result, so a half-read file is not returned. In later picks what to show from
 * the parsed sections.
 */
#include "play/level_about.h"

#include <cstdint>
#include <vector>

#include "model/input_file.h"

namespace zeph {

namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    // Dropping '\r' as well lets files with CRLF line ends parse like the others, since lines are
    // split at '\n' alone.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Well-formed UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // The top bits of the first byte give the sequence's length, and the bits left over start
        // the code point. A stray continuation byte (10xxxxxx) matches no case and is refused.
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        // Checked before the loop so that a sequence cut off by the end of the text is not read
        // past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length; the first two entries only pad, as single bytes were handled above.
        // C0 80 decodes to 0, which is below 0x80 and so is refused as overlong.
        constexpr std::uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

AboutText LevelAbout::In(bool english) const {
    const AboutText& chosen = english ? en : ja;
    const AboutText& other = english ? ja : en;
    // Title and note fall back separately, so a title in one language can appear with a note in
    // the other.
    return {chosen.title.empty() ? other.title : chosen.title,
            chosen.note.empty() ? other.note : chosen.note};
}

std::string AboutPath(const std::string& level_path) { return level_path + ".about"; }

std::optional<LevelAbout> ParseLevelAbout(std::string_view text, std::string& error) {
    if (text.starts_with(UTF8_BYTE_ORDER_MARK)) text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    if (!IsUtf8(text)) {
        error = "not UTF-8 text";
        return std::nullopt;
    }
    LevelAbout about;
    // Points into `about`, so `about` must stay in place until the loop is done. Null means no
    // section has been opened yet.
    AboutText* section = nullptr;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On a last line without '\n', `end` is npos: substr then takes all that is left, and the
        // next line empties `text` to end the loop.
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line == "[ja]") {
                section = &about.ja;
            } else if (line == "[en]") {
                section = &about.en;
            } else {
                error = where + "unknown section " + std::string(line) + " (use [ja] or [en])";
                return std::nullopt;
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = where + "expected \"title = ...\" or \"note = ...\"";
            return std::nullopt;
        }
        if (section == nullptr) {
            error = where + "outside a section (begin with [ja] or [en])";
            return std::nullopt;
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        // Only the first '=' splits the line, so "title = a=b" gives the title "a=b".
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (name == "title") {
            // An empty "title =" stores nothing, so a title after it is still accepted.
            if (!section->title.empty()) {
                error = where + "a second title in the section";
                return std::nullopt;
            }
            section->title = value;
        } else if (name == "note") {
            // An empty note adds a blank line once there is text: "a", "" and "b" give "a\n\nb".
            // Empty notes before the first text leave no trace.
            if (!section->note.empty()) section->note += '\n';
            section->note += value;
        } else {
            error = where + "unknown name \"" + std::string(name) + "\" (use title or note)";
            return std::nullopt;
        }
    }
    return about;
}

std::optional<LevelAbout> ReadLevelAbout(const std::string& level_path, std::string& error) {
    error.clear();
    const std::string path = AboutPath(level_path);
    std::string problem;
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadInputBytes(path, MAX_ABOUT_FILE_SIZE, problem);
    if (!bytes) {
        // A missing file is normal and is told apart by the exact wording of ReadInputBytes; if
        // that text changes, this comparison must change with it.
        if (problem != "no such file") error = path + ": " + problem;
        return std::nullopt;
    }
    // The view borrows from `bytes`; the parser copies what it keeps into strings, so the result
    // outlives the buffer.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::optional<LevelAbout> about = ParseLevelAbout(text, problem);
    if (!about) error = path + ": " + problem;
    return about;
}

}  // namespace zeph
