#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeph {

// A course's list (COURSE_LIST_NAME) held line by line for rewriting: every line that names no
// level (a comment, a blank line) is kept as written, and a level that recurs keeps each of its
// entries. An entry owns the comment and blank lines directly above it, which travel with it
// when it moves; the lines before the first entry up to their last blank line are the list's
// head and stay first, the lines after the last entry its tail and stay last. A line keeps its
// bytes (spaces, a CR before the newline) until its entry is renamed.
struct CourseList {
    struct Entry {
        std::vector<std::string> above;
        std::string line;  // as written
        std::string name;  // the level's file name, as ReadCourse reads the line
    };
    bool byte_order_mark = false;
    std::vector<std::string> head;
    std::vector<Entry> entries;
    std::vector<std::string> tail;
    bool final_newline = true;
};

// The list of the text as ReadCourse reads it, or nullopt with `error` for a refused name
// ("line 3: not a file name"). An empty text is an empty list.
std::optional<CourseList> ParseCourseList(std::string_view text, std::string& error);

// The text of the list: the head, each entry's lines above it and its line, the tail.
std::string CourseListText(const CourseList& list);

// A list of `names` in order, one line each, as a folder without a list plays them.
CourseList CourseListOf(const std::vector<std::string>& names);

// The entry at `from` moved to position `to` (both < entries.size()), its lines above with it.
void MoveEntry(CourseList& list, std::size_t from, std::size_t to);

// A new entry for `name` before position `at` (entries.size() appends).
void InsertEntry(CourseList& list, std::size_t at, const std::string& name);

// Every entry of the level `from` names `to` (its line the bare name, a CR kept); returns how
// many.
std::size_t RenameLevel(CourseList& list, const std::string& from, const std::string& to);

// Every entry of the level `name` taken out; the lines above it stay, above the entry after it
// (or in the tail). Returns how many.
std::size_t RemoveLevel(CourseList& list, const std::string& name);

// The list of the course folder `folder` read (an absent list is nullopt with an empty
// `error`), or written whole beside, synced and renamed over it: false with `error` when the
// write failed, the old list then unchanged.
std::optional<CourseList> ReadCourseList(const std::string& folder, std::string& error);
bool WriteCourseList(const std::string& folder, const CourseList& list, std::string& error);

}  // namespace zeph
