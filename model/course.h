#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zeph {

// The file of a course folder that lists its levels in order, one file name per line.
inline constexpr const char* COURSE_LIST_NAME = "course.txt";

// A course of levels played in order.
struct Course {
    std::vector<std::string> levels;  // paths, in the order of the list; a level may recur
    std::string list;  // the list's path, for messages; the folder's for a course in name order
    std::string folder;
};

// The course of `folder`: its list's lines, each a level file in the folder (a UTF-8 byte-order
// mark before the first line, spaces, tabs and a CR around a name dropped; blank lines and lines
// starting with '#' skipped; a name with a '/' or naming "." or ".." is refused). nullopt with
// `error` for a list that cannot be read, an empty one or a refused name.
std::optional<Course> ReadCourse(const std::string& folder, std::string& error);

// Whether the file at `path` is one of a folder's levels when the folder has no list: a regular
// file that begins with the compound-file signature, whose name is no dot-file's and does not end
// as a level's companions do (".keys", ".about", ".json"). Never waits on a FIFO or a device.
bool IsCourseLevelFile(const std::string& path);

// The course a folder holds: its list when it has one (ReadCourse), else its level files
// (IsCourseLevelFile) in the byte order of their names. nullopt with `error` for a folder that
// cannot be read, a list that cannot be read or is refused, or a folder with no level.
std::optional<Course> ReadCourseFolder(const std::string& folder, std::string& error);

// The course a level file belongs to: the list of its folder, when the folder has one that names
// the file. nullopt for a level outside any list (a level in a Downloads folder plays alone).
std::optional<Course> CourseOfLevel(const std::string& level_path);

// The first level of the course with no clear in the runs store (model/runs_store.h), by the
// level id of the file as it stands; 0 when every level has one. A level that cannot be read
// counts as not cleared. Without a store, 0.
std::size_t FirstUnclearedLevel(const Course& course, const std::optional<std::string>& store);

// The name a level of a course goes by in messages: its file name without the extension
// ("01-first-flight").
std::string CourseLevelName(const std::string& path);

// Why the level file at `path` cannot be opened: "no such file", "permission denied", "is a
// folder", "not a regular file" (a FIFO or a device, never waited on), "larger than 256
// MiB", "damaged or not a level file" (a compound file that cannot be read, or one without
// contents) or "unexpected file format" (contents that end early). nullopt for a file that
// opens as a level.
std::optional<std::string> LevelFileProblem(const std::string& path);

// Where the course goes on from position `from`: the first level at or after it (after the last,
// the first again) that can be opened, looking at `count` positions at most. Each level passed
// over leaves a line in `skipped`: "course level NN-name: cannot be opened: REASON".
struct CourseStop {
    std::optional<std::size_t> level;  // nullopt: none of the positions looked at can be opened
    std::vector<std::string> skipped;
};
CourseStop FindOpenableLevel(const Course& course, std::size_t from, std::size_t count);

}  // namespace zeph
