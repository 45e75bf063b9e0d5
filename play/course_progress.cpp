#include "play/course_progress.h"

#include <algorithm>

#include "model/scene_file.h"
#include "model/world.h"

namespace zeph {

std::optional<double> LevelProgress::best_time() const {
    if (!best) return std::nullopt;
    return best->simulated_time;
}

std::string LevelProgress::ShownTitle(bool english) const {
    if (about) {
        std::string shown = about->In(english).title;
        if (!shown.empty()) return shown;
    }
    return title.title;
}

std::string LevelProgress::NumberedTitle(bool english) const {
    const std::string shown = ShownTitle(english);
    return title.number.empty() ? shown : title.number + " " + shown;
}

LevelProgress ReadLevelProgress(const std::string& path, const std::optional<std::string>& store,
                                bool with_par) {
    std::string level_id;
    const OpenResult opened = ReadLevelFile(path);
    if (opened.level) {
        // The id of the scene a run of the opened level starts from, as the window opens it.
        const std::unique_ptr<World> world = MakeWorld();
        ApplyLoadedLevel(*world, *opened.level);
        level_id = LevelId(world->scene);
    }
    return LevelProgressOf(path, level_id, store, with_par);
}

LevelProgress LevelProgressOf(const std::string& path, const std::string& level_id,
                              const std::optional<std::string>& store, bool with_par) {
    LevelProgress level;
    level.path = path;
    level.level_id = level_id;
    level.title = TitleOfLevelName(CourseLevelName(path));
    if (with_par) {
        level.par = ReadPar(path, level_id);
        level.others_par = IsOtherLevelsKeyFile(ParSolutionPath(path), level_id);
        level.others_plan = IsOtherLevelsKeyFile(ForgivingPlanPath(path), level_id);
        std::string error;
        level.about = ReadLevelAbout(path, error);
    }
    if (store && !level_id.empty()) {
        const std::vector<StoredRun> runs = ListRuns(*store, level_id);
        if (!runs.empty()) level.best = runs.front();
        for (const StoredRun& run : runs) {
            level.medal =
                std::max(level.medal, MedalOfClear(run.simulated_time, level.par, run.hinted));
        }
    }
    return level;
}

std::size_t CourseProgress::CountCleared() const {
    std::size_t count = 0;
    for (const LevelProgress& level : levels) {
        if (level.cleared()) ++count;
    }
    return count;
}

std::optional<double> CourseProgress::SumOfBests() const {
    double sum = 0;
    for (const LevelProgress& level : levels) {
        const std::optional<double> best = level.best_time();
        if (!best) return std::nullopt;
        sum += *best;
    }
    return sum;
}

CourseProgress ReadCourseProgress(const Course& course, const std::optional<std::string>& store) {
    CourseProgress progress;
    progress.levels.reserve(course.levels.size());
    for (const std::string& path : course.levels) {
        progress.levels.push_back(ReadLevelProgress(path, store, true));
    }
    return progress;
}

std::string PositionText(std::size_t position, std::size_t size) {
    return std::to_string(position + 1) + "/" + std::to_string(size);
}

}  // namespace zeph
