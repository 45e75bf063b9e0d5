#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/course.h"
#include "model/runs_store.h"
#include "play/level_about.h"
#include "play/level_info.h"
#include "play/medal.h"

namespace zeph {

// What the player's window knows of one level: where it is, what it is called, its par and the
// player's best clear from the runs store.
struct LevelProgress {
    std::string path;
    std::string level_id;             // empty when the file cannot be read as a level
    LevelTitle title;                 // from the file name
    std::optional<LevelAbout> about;  // its about file, when there is one that parses
    std::optional<double> par;
    // The par run and the forgiving plan beside it that are another level's: not used.
    bool others_par = false;
    bool others_plan = false;
    std::optional<StoredRun> best;  // the fastest stored clear
    // The best any stored clear earns (MedalOfClear): a hinted clear counts as bronze at most,
    // so the fastest clear need not be the one that earns the medal.
    Medal medal = Medal::None;

    bool cleared() const { return best.has_value(); }
    std::optional<double> best_time() const;
    // The title shown for a window in English or not: the about file's, else the file name's.
    std::string ShownTitle(bool english) const;
    // "03 blue pushes": the number from the file name before the shown title.
    std::string NumberedTitle(bool english) const;
};

// One level: `with_par` reads the files beside it (its par run, about file and whether its key
// files are another level's); an untitled level has none. Without a store, no best.
LevelProgress ReadLevelProgress(const std::string& path, const std::optional<std::string>& store,
                                bool with_par);

// The same for a level already open, whose id is known (an edited level has its own).
LevelProgress LevelProgressOf(const std::string& path, const std::string& level_id,
                              const std::optional<std::string>& store, bool with_par);

// Every level of a course, in its order.
struct CourseProgress {
    std::vector<LevelProgress> levels;

    std::size_t CountCleared() const;
    // The sum of every level's best; nullopt while a level has none.
    std::optional<double> SumOfBests() const;
};
CourseProgress ReadCourseProgress(const Course& course, const std::optional<std::string>& store);

// "3/20": the position (from 0) shown from 1, of the course's size.
std::string PositionText(std::size_t position, std::size_t size);

}  // namespace zeph
