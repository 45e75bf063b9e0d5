/*
 * Turns the text of a course's list into a CourseList and back, and edits the list in memory
 * between the two. ReadCourseList loads the file and hands its text to ParseCourseList, callers
 * then move, insert, rename or remove entries, and WriteCourseList saves what CourseListText puts
 * together. Parsing keeps each line's bytes, the byte-order mark and whether the last line ended
 * in a newline, so a list that is not edited comes out byte for byte as it went in. The edit
 * functions touch no file, so a change lasts only once the list is written.
 */
#include "model/course_list_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>
#include <utility>

#include "model/course.h"
#include "model/input_file.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A list larger than this is no list of levels.
constexpr std::size_t MAX_LIST_SIZE = std::size_t{1} << 20;

// Returns a view into `line`, valid only as long as its text. Spaces inside a name stay: "  a b
// \r" gives "a b".
std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

bool IsBlank(std::string_view line) { return Trimmed(line).empty(); }

// A newline ends a line rather than starting another: "a\nb" and "a\nb\n" both give two lines and
// differ only in `final_newline`. Empty text gives no lines and sets the flag.
std::vector<std::string> SplitLines(std::string_view text, bool& final_newline) {
    std::vector<std::string> lines;
    final_newline = text.empty() || text.back() == '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::filesystem::path ListPath(const std::string& folder) {
    return std::filesystem::path(folder) / COURSE_LIST_NAME;
}

}  // namespace

std::optional<CourseList> ParseCourseList(std::string_view text, std::string& error) {
    CourseList list;
    // The mark goes before the split, as it would otherwise become part of the first name or hide
    // a leading '#'.
    if (text.starts_with(UTF8_BYTE_ORDER_MARK)) {
        list.byte_order_mark = true;
        text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    }
    const std::vector<std::string> lines = SplitLines(text, list.final_newline);
    // Comment and blank lines read since the last entry, waiting to learn which entry they belong
    // to.
    std::vector<std::string> pending;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view name = Trimmed(lines[i]);
        if (name.empty() || name.front() == '#') {
            pending.push_back(lines[i]);
            continue;
        }
        if (name.find('/') != std::string_view::npos || name == "." || name == "..") {
            // Counts all lines, comments and blank ones included, so the number matches what a
            // text editor shows.
            error = "line " + std::to_string(i + 1) + ": not a file name";
            return std::nullopt;
        }
        if (list.entries.empty()) {
            const auto last_blank = std::find_if(pending.rbegin(), pending.rend(),
                                                 [](const std::string& l) { return IsBlank(l); });
            // The base of a reverse iterator points just past its element. With "# Title", "", "#
            // Easy" pending, the head takes the first two and "# Easy" stays with the entry.
            // Without a blank line base() is begin(), so the head is empty and the entry takes
            // them all.
            const auto split = last_blank.base();
            list.head.assign(pending.begin(), split);
            pending.erase(pending.begin(), split);
        }
        list.entries.push_back({std::move(pending), lines[i], std::string(name)});
        // A moved-from vector has an unspecified value, so it is cleared before it is used again.
        pending.clear();
    }
    if (list.entries.empty()) {
        list.head = std::move(pending);
    } else {
        list.tail = std::move(pending);
    }
    return list;
}

std::string CourseListText(const CourseList& list) {
    std::vector<const std::string*> lines;
    for (const std::string& line : list.head) lines.push_back(&line);
    for (const CourseList::Entry& entry : list.entries) {
        for (const std::string& line : entry.above) lines.push_back(&line);
        lines.push_back(&entry.line);
    }
    for (const std::string& line : list.tail) lines.push_back(&line);
    std::string text = list.byte_order_mark ? std::string(UTF8_BYTE_ORDER_MARK) : std::string();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += *lines[i];
        // Lines are joined by newlines, and the last gets one only if the text had it. An entry
        // appended to "a" therefore gives "a\nb", not "ab".
        if (i + 1 < lines.size() || list.final_newline) text += '\n';
    }
    return text;
}

CourseList CourseListOf(const std::vector<std::string>& names) {
    CourseList list;
    for (const std::string& name : names) list.entries.push_back({{}, name, name});
    return list;
}

// `to` is the position in the finished list, as the entry is erased before it is inserted again:
// in A, B, C, moving 0 to 2 gives B, C, A, and moving 2 to 0 gives C, A, B.
void MoveEntry(CourseList& list, std::size_t from, std::size_t to) {
    if (from == to) return;
    CourseList::Entry moved = std::move(list.entries[from]);
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(from));
    list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

// The new entry owns no lines above it. Comments over the entry now at `at` stay with that entry,
// so the new line lands before those comments.
void InsertEntry(CourseList& list, std::size_t at, const std::string& name) {
    list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(at), {{}, name, name});
}

std::size_t RenameLevel(CourseList& list, const std::string& from, const std::string& to) {
    std::size_t renamed = 0;
    for (CourseList::Entry& entry : list.entries) {
        if (entry.name != from) continue;
        // Read before the line is replaced. "  old\r" renamed to "new" becomes "new\r": the CR
        // stays, the spaces go.
        const bool cr = entry.line.ends_with('\r');
        entry.name = to;
        entry.line = cr ? to + '\r' : to;
        ++renamed;
    }
    return renamed;
}

std::size_t RemoveLevel(CourseList& list, const std::string& name) {
    std::vector<CourseList::Entry> kept;
    std::vector<std::string> orphans;
    std::size_t removed = 0;
    for (CourseList::Entry& entry : list.entries) {
        if (entry.name == name) {
            std::move(entry.above.begin(), entry.above.end(), std::back_inserter(orphans));
            ++removed;
            continue;
        }
        // Orphans go in front to keep the file's order. Removing both A entries from "#1 A #2 A #3
        // B" leaves B with #1, #2, #3 above it; with no entry left to take them, they go to the
        // front of the tail.
        entry.above.insert(entry.above.begin(), orphans.begin(), orphans.end());
        orphans.clear();
        kept.push_back(std::move(entry));
    }
    list.tail.insert(list.tail.begin(), orphans.begin(), orphans.end());
    list.entries = std::move(kept);
    return removed;
}

std::optional<CourseList> ReadCourseList(const std::string& folder, std::string& error) {
    // Callers tell an absent list from a failed one by the empty `error`, so text left from an
    // earlier call must not survive.
    error.clear();
    const std::filesystem::path path = ListPath(folder);
    std::error_code ec;
    // Looks at a link itself, so a dangling course.txt goes on to the read instead of passing for
    // a folder without a list.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string problem;
    const auto bytes = ReadInputBytes(path.string(), MAX_LIST_SIZE, problem);
    if (!bytes) {
        error = path.string() + ": " + problem;
        return std::nullopt;
    }
    auto list = ParseCourseList(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!list) error = path.string() + ": " + error;
    return list;
}

bool WriteCourseList(const std::string& folder, const CourseList& list, std::string& error) {
    const std::filesystem::path path = ListPath(folder);
    const std::string text = CourseListText(list);
    // A view of `text`, not a copy, so `text` has to outlive the call to ReplaceFile.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (const std::error_code ec = ReplaceFile(path.string(), bytes, LinkHandling::WriteThrough)) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace zeph
