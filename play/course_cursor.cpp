#include "play/course_cursor.h"

#include <filesystem>
#include <system_error>

namespace zeph {

namespace {

// Two paths naming one file: the same file on disk when both exist, else the same absolute path.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error) && !error) return true;
    const auto absolute_a = std::filesystem::absolute(a, error).lexically_normal();
    const auto absolute_b = std::filesystem::absolute(b, error).lexically_normal();
    return absolute_a == absolute_b;
}

}  // namespace

CourseCursor::Step CourseCursor::Walk(std::size_t from, int direction, std::size_t count) const {
    Step step;
    const std::size_t n = size();
    for (std::size_t i = 0; i < count && n != 0; ++i) {
        const std::size_t at = direction > 0 ? (from + i) % n : (from + n - i % n) % n;
        if (const std::optional<std::string> problem = ProblemAt(at)) {
            step.skipped.push_back("course level " + CourseLevelName(course_.levels[at]) +
                                   ": cannot be opened: " + *problem);
            continue;
        }
        step.position = at;
        return step;
    }
    return step;
}

std::optional<std::string> CourseCursor::ProblemAt(std::size_t position) const {
    if (position >= size()) return std::string("no such level");
    return LevelFileProblem(course_.levels[position]);
}

CourseCursor::Step CourseCursor::Next() const {
    // Every position is looked at, the open one last: a course of one level stays on it.
    if (!position_) return Walk(0, 1, size());
    return Walk(*position_ + 1, 1, size());
}

CourseCursor::Step CourseCursor::Previous() const {
    const std::size_t n = size();
    if (n == 0) return {};
    if (!position_) return Walk(n - 1, -1, n);
    return Walk((*position_ + n - 1) % n, -1, n);
}

CourseCursor::Step CourseCursor::AdvanceAfterClear() const {
    if (!position_) return {};
    return Next();
}

CourseCursor::Step CourseCursor::GoTo(std::size_t position) const {
    if (position >= size()) return {};
    return Walk(position, 1, size());
}

bool CourseCursor::Holds(std::size_t position, const std::string& path) const {
    return position < size() && SameFile(course_.levels[position], path);
}

void CourseCursor::Opened(const std::string& path, std::optional<std::size_t> position) {
    if (path.empty()) {
        position_.reset();
        return;
    }
    // A level the course lists twice is at the place it was opened for.
    if (position && Holds(*position, path)) {
        position_ = position;
        return;
    }
    if (position_ && Holds(*position_, path)) return;
    position_.reset();
    for (std::size_t i = 0; i < size(); ++i) {
        if (Holds(i, path)) {
            position_ = i;
            return;
        }
    }
}

}  // namespace zeph
