#include "model/course.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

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
