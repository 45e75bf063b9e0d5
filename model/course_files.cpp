/*
 * Changes a course folder on disk and keeps its list in step with its files. Rename, delete and
 * the listing of a level first load the list through CurrentList, so a list that cannot be read
 * stops them while the files are still untouched, and then write it back through Rewrite when its
 * entries changed. Rename and delete also gather the level's companions before they touch a file.
 * Copying a level creates its files through WriteNewCourseFile and lists the copy last. No state
 * is kept between calls.
 */
#include "model/course_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/course.h"
#include "model/course_list_file.h"
#include "model/file_descriptor.h"
#include "model/input_file.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view COMPANION_ENDINGS[] = {".keys", ".about", ".json"};

// `name` must be a plain file name: joining an absolute path to an fs::path would drop the folder.
std::string PathOf(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// The error number is an argument because calls made after the failure, such as an unlink or the
// undoing of a rename, can overwrite errno.
CourseFileResult Failed(const std::string& folder, const std::string& name, int error) {
    return {false, PathOf(folder, name) + ": " + std::strerror(error)};
}

CourseFileResult Done() { return {true, {}}; }

bool IsCompanionName(std::string_view name) {
    return std::any_of(std::begin(COMPANION_ENDINGS), std::end(COMPANION_ENDINGS),
                       [name](std::string_view ending) { return name.ends_with(ending); });
}

// Looks at a link itself, not its target, so a dangling link still counts as a name in use.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The names of the folder's files, in byte order.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep iteration from throwing. A folder that cannot be opened gives no
    // names, and an error midway ends the loop with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The list as it stands, or for a folder without one its levels in name order.
std::optional<CourseList> CurrentList(const std::string& folder, bool& had_list,
                                      std::string& error) {
    std::optional<CourseList> list = ReadCourseList(folder, error);
    had_list = list.has_value();
    // An empty `error` is what tells an absent list from a failed read. Only the absent one falls
    // through to the scan of the folder; a failed read returns nullopt with its message.
    if (list || !error.empty()) return list;
    std::vector<std::string> names;
    for (const std::string& name : FolderNames(folder)) {
        if (IsCourseLevelFile(PathOf(folder, name))) names.push_back(name);
    }
    return CourseListOf(names);
}

CourseFileResult Rewrite(const std::string& folder, const CourseList& list) {
    std::string error;
    if (!WriteCourseList(folder, list, error)) return {false, error};
    return Done();
}

}  // namespace

std::vector<std::string> LevelCompanions(const std::string& folder, const std::string& level) {
    const std::vector<std::string> names = FolderNames(folder);
    std::vector<std::string> companions;
    const std::string prefix = level + '.';
    for (const std::string& name : names) {
        if (!name.starts_with(prefix) || !IsCompanionName(name)) continue;
        // With levels "a" and "a.b" in the folder, "a.b.keys" starts with "a." but also with
        // "a.b.", so it is left to "a.b". The name tests come first because IsCourseLevelFile has
        // to look into the file.
        const bool longer_levels = std::any_of(names.begin(), names.end(), [&](const auto& other) {
            return other.size() > level.size() && name.starts_with(other + '.') &&
                   !IsCompanionName(other) && IsCourseLevelFile(PathOf(folder, other));
        });
        if (!longer_levels) companions.push_back(name);
    }
    return companions;
}

std::string FreeLevelName(const std::string& folder, const std::string& base) {
    const std::vector<std::string> names = FolderNames(folder);
    const auto taken = [&](const std::string& candidate) {
        // A stray companion blocks a name too, as a new level would otherwise adopt it: with only
        // "new.keys" present, "new" is taken and "new-2" is tried next.
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return name == candidate ||
                   (name.starts_with(candidate + '.') && IsCompanionName(name));
        });
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n) name = base + '-' + std::to_string(n);
    return name;
}

CourseFileResult WriteNewCourseFile(const std::string& folder, const std::string& name,
                                    std::span<const std::uint8_t> bytes) {
    const std::string target = PathOf(folder, name);
    // The temporary file lies in the same folder because a hard link cannot cross file systems,
    // and its leading dot keeps it from counting as a level. mkostemp fills in the X's in place,
    // so the string is not const.
    std::string temp = PathOf(folder, '.' + name + ".XXXXXX");
    FileDescriptor out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.fd < 0) return Failed(folder, name, errno);
    int error = 0;
    std::size_t written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from `written`. An EINTR leaves
    // both `error` and `written` as they were, and the same bytes are tried again.
    while (error == 0 && written < bytes.size()) {
        const ssize_t n = ::write(out.fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) written += static_cast<std::size_t>(n);
    }
    // mkostemp creates the file readable by its owner alone, hence the chmod. The sync comes
    // before the link, so the final name is not given to contents that are still unwritten.
    if (error == 0 && (::fchmod(out.fd, 0644) != 0 || ::fsync(out.fd) != 0)) error = errno;
    if (!out.Close() && error == 0) error = errno;
    // link() refuses a name that is taken, where rename() would replace the file.
    if (error == 0 && ::link(temp.c_str(), target.c_str()) != 0) error = errno;
    ::unlink(temp.c_str());
    if (error != 0) return Failed(folder, name, error);
    return Done();
}

CourseFileResult RenameCourseLevel(const std::string& folder, const std::string& from,
                                   const std::string& to) {
    std::vector<std::pair<std::string, std::string>> moves{{from, to}};
    for (const std::string& companion : LevelCompanions(folder, from)) {
        moves.emplace_back(companion, to + companion.substr(from.size()));
    }
    // Checks every new name before the first rename, so a clash is normally found with nothing to
    // undo. RENAME_NOREPLACE below covers a name that gets taken in between.
    for (const auto& [old_name, new_name] : moves) {
        if (Exists(PathOf(folder, new_name))) return Failed(folder, new_name, EEXIST);
    }
    bool had_list = false;
    std::string error;
    std::optional<CourseList> list = CurrentList(folder, had_list, error);
    if (!list) return {false, error};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto& [old_name, new_name] = moves[i];
        if (::renameat2(AT_FDCWD, PathOf(folder, old_name).c_str(), AT_FDCWD,
                        PathOf(folder, new_name).c_str(), RENAME_NOREPLACE) != 0) {
            // Saved before the undoing, whose own renames can change errno. If the third move
            // fails (i = 2), moves 1 and 0 are undone in that order.
            const int failed = errno;
            // The files renamed so far go back, so that the level keeps its files together.
            for (std::size_t j = i; j-- > 0;) {
                ::renameat2(AT_FDCWD, PathOf(folder, moves[j].second).c_str(), AT_FDCWD,
                            PathOf(folder, moves[j].first).c_str(), RENAME_NOREPLACE);
            }
            return Failed(folder, old_name, failed);
        }
    }
    // Without a list, `list` holds only names scanned before the renames, and it must not be
    // written out as a new course.txt. A list that does not name the level is left unwritten.
    if (had_list && RenameLevel(*list, from, to) > 0) return Rewrite(folder, *list);
    return Done();
}

CourseFileResult DeleteCourseLevel(const std::string& folder, const std::string& level) {
    bool had_list = false;
    std::string error;
    std::optional<CourseList> list = CurrentList(folder, had_list, error);
    if (!list) return {false, error};
    std::vector<std::string> files{level};
    const std::vector<std::string> companions = LevelCompanions(folder, level);
    files.insert(files.end(), companions.begin(), companions.end());
    for (const std::string& name : files) {
        // A file that is already gone is no failure, so an entry whose level file is missing can
        // still be taken off the list.
        if (::unlink(PathOf(folder, name).c_str()) != 0 && errno != ENOENT) {
            return Failed(folder, name, errno);
        }
    }
    if (had_list && RemoveLevel(*list, level) > 0) return Rewrite(folder, *list);
    return Done();
}

CourseFileResult DuplicateCourseLevel(const std::string& folder, const std::string& level,
                                      const std::string& copy, std::size_t position) {
    for (const std::string& name : {level, level + ".about"}) {
        const std::string source = PathOf(folder, name);
        // The level file itself must be readable, while a missing ".about" is simply passed over.
        if (name != level && !Exists(source)) continue;
        std::string problem;
        const auto bytes = ReadInputBytes(source, MAX_LEVEL_FILE_SIZE, problem);
        if (!bytes) return {false, source + ": " + problem};
        // The part after the level's name carries over: for level "a" and copy "b", "a" gives "b"
        // and "a.about" gives "b.about".
        const std::string target = copy + name.substr(level.size());
        if (CourseFileResult r = WriteNewCourseFile(folder, target, *bytes); !r.ok) return r;
    }
    return ListCourseLevel(folder, copy, position + 1);
}

CourseFileResult ListCourseLevel(const std::string& folder, const std::string& name,
                                 std::size_t position) {
    bool had_list = false;
    std::string error;
    std::optional<CourseList> list = CurrentList(folder, had_list, error);
    if (!list) return {false, error};
    // A folder without a list already plays a new level file in its place by name.
    if (!had_list) return Done();
    // InsertEntry needs a position no greater than the number of entries, so a larger one is
    // clamped: 9 in a list of three becomes 3, which appends.
    InsertEntry(*list, std::min(position, list->entries.size()), name);
    return Rewrite(folder, *list);
}

}  // namespace zeph
