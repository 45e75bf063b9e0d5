#include "model/course.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "model/compound_file.h"
#include "model/input_file.h"
#include "model/runs_store.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

// What an editor may put before a UTF-8 text's first line.
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string Trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

}  // namespace

std::optional<Course> ReadCourse(const std::string& folder, std::string& error) {
    const std::filesystem::path list = std::filesystem::path(folder) / COURSE_LIST_NAME;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(list, ec)) {
        error = list.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ifstream in(list);
    if (!in) {
        error = list.string() + ": cannot be read";
        return std::nullopt;
    }
    Course course;
    course.list = list.string();
    course.folder = folder;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 && line.starts_with(UTF8_BYTE_ORDER_MARK)) {
            line.erase(0, UTF8_BYTE_ORDER_MARK.size());
        }
        const std::string name = Trimmed(line);
        if (name.empty() || name.front() == '#') continue;
        if (name.find('/') != std::string::npos || name == "." || name == "..") {
            error = list.string() + ": line " + std::to_string(number) + ": not a file name";
            return std::nullopt;
        }
        course.levels.push_back((std::filesystem::path(folder) / name).string());
    }
    if (course.levels.empty()) {
        error = list.string() + ": lists no level";
        return std::nullopt;
    }
    return course;
}

bool IsCourseLevelFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.empty() || name.front() == '.') return false;
    for (const std::string_view companion : {".keys", ".about", ".json"}) {
        if (name.ends_with(companion)) return false;
    }
    OpenedInput in;
    OpenInput(path, MAX_LEVEL_FILE_SIZE, in);
    if (in.problem) return false;
    std::array<std::uint8_t, COMPOUND_SIGNATURE.size()> head{};
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(in.file.fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got == head.size() && HasCompoundSignature(head);
}

std::optional<Course> ReadCourseFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    const std::filesystem::path root(folder);
    if (!std::filesystem::is_directory(root, ec)) {
        error =
            folder + (std::filesystem::exists(root, ec) ? ": is not a folder" : ": no such folder");
        return std::nullopt;
    }
    if (std::filesystem::exists(root / COURSE_LIST_NAME, ec)) return ReadCourse(folder, error);
    std::vector<std::string> names;
    std::filesystem::directory_iterator it(root, ec);
    if (ec) {
        error = folder + ": cannot be read";
        return std::nullopt;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (IsCourseLevelFile(it->path().string())) names.push_back(it->path().filename().string());
    }
    if (ec) {
        error = folder + ": cannot be read";
        return std::nullopt;
    }
    if (names.empty()) {
        error = folder + ": holds no level";
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    Course course;
    course.list = folder;
    course.folder = folder;
    for (const std::string& name : names) course.levels.push_back((root / name).string());
    return course;
}

std::optional<Course> CourseOfLevel(const std::string& level_path) {
    const std::filesystem::path level(level_path);
    std::string folder = level.parent_path().string();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(folder) / COURSE_LIST_NAME, ec)) {
        return std::nullopt;
    }
    std::string error;
    std::optional<Course> course = ReadCourse(folder, error);
    if (!course) return std::nullopt;
    const std::string name = level.filename().string();
    for (const std::string& path : course->levels) {
        if (std::filesystem::path(path).filename() == name) return course;
    }
    return std::nullopt;
}

std::size_t FirstUnclearedLevel(const Course& course, const std::optional<std::string>& store) {
    if (!store) return 0;
    for (std::size_t i = 0; i < course.levels.size(); ++i) {
        const OpenResult opened = ReadLevelFile(course.levels[i]);
        if (!opened.level) return i;
        if (!HasClear(*store, LevelId(opened.level->scene))) return i;
    }
    return 0;
}

std::string CourseLevelName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::optional<std::string> LevelFileProblem(const std::string& path) {
    OpenedInput in;
    OpenInput(path, MAX_LEVEL_FILE_SIZE, in);
    if (in.problem) return in.problem;
    const OpenResult opened = ReadLevelFile(path);
    if (opened.level) return std::nullopt;
    if (opened.error == TEXT_UNEXPECTED_FORMAT) return "unexpected file format";
    return "damaged or not a level file";
}

CourseStop FindOpenableLevel(const Course& course, std::size_t from, std::size_t count) {
    CourseStop stop;
    const std::size_t size = course.levels.size();
    for (std::size_t i = 0; i < count && size != 0; ++i) {
        const std::string& path = course.levels[(from + i) % size];
        const std::optional<std::string> problem = LevelFileProblem(path);
        if (!problem) {
            stop.level = (from + i) % size;
            return stop;
        }
        stop.skipped.push_back("course level " + CourseLevelName(path) +
                               ": cannot be opened: " + *problem);
    }
    return stop;
}

}  // namespace zeph
