#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"

namespace zeph {

// Exit status of a course build with a level left without a par, or of a check that failed.
inline constexpr int EXIT_COURSE_FAILED = 1;
// Exit status of a folder that is no course (it cannot be read, or holds no level).
inline constexpr int EXIT_NO_COURSE = 2;
// What BuildLevelPars returns when its stop came before it wrote anything.
inline constexpr int BUILD_STOPPED = 3;

struct CourseBuildOptions {
    double par_budget_seconds = 60;         // for each level's par run
    double forgiving_budget_seconds = 120;  // for each level's forgiving plan
    int jobs = 1;
    std::uint64_t seed = 1;
    long long max_ticks = 6000;  // the longest plan searched, in ticks
    // Replace the files found even where they are better than what the search found.
    bool force = false;
    // Where the line saying which level is being searched goes (nowhere when null), and whether
    // that is a terminal (the line is then rewritten in place).
    std::ostream* progress = nullptr;
    bool progress_in_place = false;
    // Ends the searches at once; a stop that comes during them leaves every file as it was.
    std::stop_token stop;
};

// The largest shift k, from 0 to MAX_FORGIVING_TICKS, for which `events` still clears with any
// one of its key messages moved by up to k ticks either way (ScoreForgiving, its runs bounded as
// SearchForgiving bounds them for a plan that clears at `plan_ticks`). 0 for a plan that is not
// forgiving for 1 tick.
int ForgivingTicks(const Scene& scene, const std::vector<KeyEvent>& events, long long plan_ticks,
                   long long max_ticks, int jobs);

// Turns the course folder `folder` (ReadCourseFolder) into a course with pars: writes its
// course.txt in name order when it has none, then for each level searches a par run (as
// "zeph-cli solve --raw --grade") and a forgiving plan ("--forgiving max") and writes them as
// <level>.keys and <level>.easy.keys, with the notes of a recorded run. A file already there is
// kept when it is its level's own, replays to a clear and is as good as what was found (a par no
// slower; a forgiving plan forgiving as many ticks or more), unless `force`; a file that is
// replaced is kept as <file>.old. Prints a table of the levels (cleared, par, forgiving k, key
// events, the forgiving plan's grade) and a line for each file it wrote or kept on `out`; a
// folder that is no course, or a list that cannot be written, on `err`. Returns 0,
// EXIT_COURSE_FAILED when a level has no par run (none found and none kept) or a file cannot be
// written, EXIT_NO_COURSE for a folder that is no course.
int BuildCourse(const std::string& folder, const CourseBuildOptions& options, std::ostream& out,
                std::ostream& err);

// BuildCourse's work for the one level at `level` (the course list left as it is): its par run and
// forgiving plan searched, kept or written by the same rules, and its row of the table with what
// was done printed on `out`. Returns 0, EXIT_COURSE_FAILED when no par run is left or a file
// cannot be written, BUILD_STOPPED when options.stop ended the searches (nothing written).
int BuildLevelPars(const std::string& level, const CourseBuildOptions& options, std::ostream& out);

// Checks the course folder `folder` without writing: every level opens, each of its key files
// (<level>.keys, <level>.easy.keys) is the level's own by its "# level" note and replays to a
// clear (the par run's end as its notes state it, with a par the player's window can read), and
// its <level>.about parses. A missing key file, about file, title or note is a warning. Prints a
// line for each level, each failure and warning under it, then a summary, on `out`; a folder
// that is no course on `err`. Returns 0,
// EXIT_COURSE_FAILED when a level fails, EXIT_NO_COURSE for a folder that is no course.
int CheckCourse(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace zeph
