#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/course.h"

namespace zeph {

// Where the player is in a course, and where each way of moving on leads. The cursor opens
// nothing: it names the position to open, passing over the levels that cannot be opened (each
// with its line for stderr, "course level NN-name: cannot be opened: REASON"); the caller opens
// it and tells the cursor what is open then.
class CourseCursor {
  public:
    explicit CourseCursor(Course course) : course_(std::move(course)) {}

    const Course& course() const { return course_; }
    std::size_t size() const { return course_.levels.size(); }
    // The open level's position; nullopt while the open file is outside the course.
    std::optional<std::size_t> position() const { return position_; }
    bool AtLast() const { return position_ && *position_ + 1 == size(); }

    struct Step {
        std::optional<std::size_t> position;  // nullopt: nowhere to go
        std::vector<std::string> skipped;     // a line for each level passed over
    };
    // コース > 次のレベル: the position after the open one (after the last, the first); from a
    // file outside the course, the first.
    Step Next() const;
    // コース > 前のレベル: the position before the open one (before the first, the last); from a
    // file outside the course, the last.
    Step Previous() const;
    // 次へ after a clear: as Next, but nowhere from a file outside the course.
    Step AdvanceAfterClear() const;
    // The level list's choice: `position`, or the next that can be opened after it.
    Step GoTo(std::size_t position) const;
    // Whether the level at `position` can be opened, and why not (LevelFileProblem).
    std::optional<std::string> ProblemAt(std::size_t position) const;

    // The file open now, opened through a step to `position` (a file that is not the level at
    // that position, or no position, is looked up: the first position holding it, if any). An
    // empty path is an untitled level, outside the course.
    void Opened(const std::string& path, std::optional<std::size_t> position = std::nullopt);

  private:
    // From `from`, `count` positions at most, forward (+1) or backward (-1), wrapping.
    Step Walk(std::size_t from, int direction, std::size_t count) const;
    bool Holds(std::size_t position, const std::string& path) const;

    Course course_;
    std::optional<std::size_t> position_;
};

}  // namespace zeph
