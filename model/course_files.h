#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeph {

// The files of a level in a course folder: the level file itself and the files beside it that
// belong to it, named after it ("L.keys", "L.easy.keys", "L.about", "L.json": its name, a dot,
// and an ending of a level's companions). A companion whose name is also that of a longer
// level's ("L.b.keys" when "L.b" is a level of the folder) is the longer level's. Names are file
// names in the folder, never paths; each operation keeps the course's list (course.txt), when
// the folder has one, naming the levels as they are now. A failure's `error` names the file.
struct CourseFileResult {
    bool ok = false;
    std::string error;
};

// The companions of `level` present in `folder`, by name in byte order.
std::vector<std::string> LevelCompanions(const std::string& folder, const std::string& level);

// A name for a new level in `folder` with no file of that name and none of its companions' names
// taken: `base`, else `base-2`, `base-3`, ...
std::string FreeLevelName(const std::string& folder, const std::string& base);

// `bytes` as the new file `name` of `folder`: written beside, synced, and linked in under its
// name only when no file has it (never replacing one).
CourseFileResult WriteNewCourseFile(const std::string& folder, const std::string& name,
                                    std::span<const std::uint8_t> bytes);

// The level and its companions renamed from `from` to `to` (each companion keeping its ending),
// refused whole when any of the new names is taken; the list's entries of `from` name `to`.
CourseFileResult RenameCourseLevel(const std::string& folder, const std::string& from,
                                   const std::string& to);

// The level and its companions removed, and its entries from the list (their comments stay).
CourseFileResult DeleteCourseLevel(const std::string& folder, const std::string& level);

// A copy of the level file and of its title and note ("L.about") as `copy` (which must be free),
// listed right after the entry at `position` of the list when the folder has one. Its pars are
// not copied: they name the level they were made for.
CourseFileResult DuplicateCourseLevel(const std::string& folder, const std::string& level,
                                      const std::string& copy, std::size_t position);

// `name` added to the list at `position` (the end when past it). A folder without a list is left
// so: it plays its level files by name, the new one among them.
CourseFileResult ListCourseLevel(const std::string& folder, const std::string& name,
                                 std::size_t position);

}  // namespace zeph
