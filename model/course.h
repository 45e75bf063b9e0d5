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
    std::vector<std::string> levels;  // paths, in the order of the list
};

// The course of `folder`: its list's lines, each a level file in the folder (blank lines and lines
// starting with '#' skipped; a name with a '/' or naming "." or ".." is refused). nullopt with
// `error` for a list that cannot be read, an empty one or a refused name.
std::optional<Course> ReadCourse(const std::string& folder, std::string& error);

// The first level of the course with no clear in the runs store (model/runs_store.h), by the
// level id of the file as it stands; 0 when every level has one. A level that cannot be read
// counts as not cleared. Without a store, 0.
std::size_t FirstUnclearedLevel(const Course& course, const std::optional<std::string>& store);

}  // namespace zeph
