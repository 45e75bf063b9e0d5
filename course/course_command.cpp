#include "course/course_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <streambuf>

#include "course/line_sink.h"
#include "course/number_text.h"
#include "course/path_check.h"
#include "course/replay_check.h"
#include "course/run_command.h"
#include "course/solve_command.h"
#include "model/course.h"
#include "model/key_file.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "model/world.h"
#include "play/level_about.h"
#include "play/level_info.h"
#include "solve/forgiving.h"
#include "solve/grade.h"

namespace zeph {

namespace {

namespace fs = std::filesystem;

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// `error` as "PATH: REASON" with the path's file name alone.
std::string WithFileName(const std::string& error, const std::string& path) {
    const std::string prefix = path + ": ";
    if (error.starts_with(prefix)) return NameOf(path) + ": " + error.substr(prefix.size());
    return error;
}

struct Level {
    std::string path;
    std::string name;  // the file name
    LoadedLevel loaded;
    std::string id;
};

std::unique_ptr<World> WorldOf(const Level& level) {
    auto world = MakeWorld();
    ApplyLoadedLevel(*world, level.loaded);
    return world;
}

// The level at `path`, or why it cannot be opened.
std::optional<Level> OpenCourseLevel(const std::string& path, std::string& problem) {
    if (const auto why = LevelFileProblem(path)) {
        problem = NameOf(path) + ": cannot be opened: " + *why;
        std::error_code ec;
        if (fs::is_regular_file(path + ".json", ec)) {
            problem += "; " + NameOf(path) + ".json is its source: zeph-cli import it to " +
                       NameOf(path) + " first";
        }
        return std::nullopt;
    }
    OpenResult opened = ReadLevelFile(path);
    if (!opened.level) {
        problem = NameOf(path) + ": cannot be opened: " + opened.error;
        return std::nullopt;
    }
    Level level{path, NameOf(path), std::move(*opened.level), {}};
    level.id = LevelId(level.loaded.scene);
    return level;
}

// A key plan that clears its level, as played.
struct Plan {
    std::vector<KeyEvent> events;
    long long ticks = 0;  // the tick of the clear
    double time = 0;      // the clear time, in seconds
    std::string text;     // the key file
};

// A key file beside a level, as it stands.
struct Examined {
    bool present = false;
    std::optional<Plan> plan;  // when it is the level's own and replays to a clear
    std::string problem;       // why not, when present without a plan: "NAME: REASON"
};

// The key file `path` of `level`; `par` asks for a par run, whose notes must state its end.
Examined ExamineKeyFile(const Level& level, const std::string& path, bool par) {
    Examined e;
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return e;
    e.present = true;
    const std::string name = NameOf(path);
    std::string error;
    std::optional<KeyFile> file = ReadKeyFile(path, SymbolicLinks::Follow, error);
    if (!file) {
        e.problem = WithFileName(error, path);
        return e;
    }
    const KeyScriptNotes& notes = file->script.notes;
    if (IsOtherLevels(notes, level.id)) {
        e.problem = name +
                    ": recorded on another level (its # level note): the level has changed "
                    "since";
        return e;
    }
    auto world = WorldOf(level);
    RunOptions run;
    run.keys = file->script.events;
    run.level_id = level.id;
    std::ostringstream ends;
    const RunSummary summary = RunLevel(*world, run, ends);
    if (!summary.cleared) {
        std::string replayed = ends.str();
        while (!replayed.empty() && replayed.back() == '\n') replayed.pop_back();
        e.problem = name + ": does not clear the level (replayed as \"" + replayed + "\")";
        return e;
    }
    if (const auto warning = ResultWarning(name, notes, summary.recorded.notes.results)) {
        e.problem = *warning;
        return e;
    }
    const double time = world->run.clock.elapsed;
    if (par) {
        if (notes.time && *notes.time != time) {
            e.problem = name + ": its # time note says " + ShortestNumber(*notes.time) +
                        " s, the replay clears in " + ShortestNumber(time) + " s";
            return e;
        }
        if (!notes.time && notes.results.empty()) {
            e.problem = name + ": no # time or # result note: no par can be read from it";
            return e;
        }
    }
    e.plan = Plan{file->script.events, summary.recorded.notes.ticks.value_or(0), time,
                  std::move(file->text)};
    return e;
}

bool WriteText(const std::string& path, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return ReplaceFileContents(path, std::span(bytes, text.size()));
}

// The levels of a course, each once, in the order they first come.
std::vector<std::string> DistinctLevels(const Course& course) {
    std::vector<std::string> levels;
    std::set<std::string> seen;
    for (const std::string& path : course.levels) {
        if (seen.insert(path).second) levels.push_back(path);
    }
    return levels;
}

// The line saying which level is being searched.
class ProgressLine {
  public:
    ProgressLine(std::ostream* out, bool in_place) : out_(out), in_place_(in_place) {}
    void Show(const std::string& text) {
        if (out_ == nullptr) return;
        if (!in_place_) {
            *out_ << text << '\n' << std::flush;
            return;
        }
        *out_ << '\r' << text;
        if (text.size() < shown_) *out_ << std::string(shown_ - text.size(), ' ');
        *out_ << std::flush;
        shown_ = text.size();
    }
    void Finish() {
        if (out_ != nullptr && in_place_ && shown_ > 0) *out_ << '\n' << std::flush;
        shown_ = 0;
    }

  private:
    std::ostream* out_;
    bool in_place_;
    std::size_t shown_ = 0;
};

// A plan searched as zeph-cli solve searches it: the fastest as found, or the most forgiving.
// The search's progress is shown after `step` on `progress`.
std::optional<Plan> SearchPlan(const Level& level, const CourseBuildOptions& options,
                               bool forgiving, ProgressLine& progress, const std::string& step) {
    SolveCommandOptions solve;
    solve.search.jobs = options.jobs;
    solve.search.seed = options.seed;
    solve.search.max_ticks = options.max_ticks;
    solve.search.stop = options.stop;
    solve.level_id = level.id;
    if (forgiving) {
        solve.search.budget_seconds = options.forgiving_budget_seconds;
        solve.forgiving = 0;
    } else {
        solve.search.budget_seconds = options.par_budget_seconds;
        solve.search.fastest = true;
        solve.raw = true;
    }
    progress.Show(step);
    LineSink sink([&](const std::string& line) { progress.Show(step + ": " + line); });
    std::ostream search_progress(&sink);
    solve.progress = &search_progress;
    auto world = WorldOf(level);
    std::ostringstream said;
    const SolveOutcome outcome = SolveLevel(*world, solve, said);
    if (!outcome.cleared) return std::nullopt;
    std::string error;
    std::optional<KeyScript> script = ReadKeyScript(outcome.key_file, error);
    if (!script || !script->notes.time) return std::nullopt;
    return Plan{std::move(script->events), script->notes.ticks.value_or(0), *script->notes.time,
                outcome.key_file};
}

// Writes `plan` at `path`, the file there before kept as "<path>.old"; a failure line, or
// nullopt.
std::optional<std::string> WritePlan(const std::string& path, bool present, const Plan& plan) {
    if (present) {
        const InputFile old = ReadInputFile(path, MAX_KEY_FILE_SIZE);
        if (!old.bytes ||
            !ReplaceFileContents(path + ".old", std::span(old.bytes->data(), old.bytes->size()))) {
            return NameOf(path) + ".old: cannot be written";
        }
    }
    if (!WriteText(path, plan.text)) return NameOf(path) + ": cannot be written";
    return std::nullopt;
}

struct BuiltLevel {
    std::string name;
    std::optional<Plan> par;
    std::optional<Plan> easy;
    int k = 0;
    std::array<std::optional<double>, std::size(GRADE_SPREADS)> grade{};
};

struct Decision {
    std::optional<Plan> plan;  // the level's file after the build
    std::string line;          // what was done
    bool written = false;      // the plan is the one found, now in the file
    bool failed = false;
};

// Keeps the examined file or writes the one found in its place: the examined one stays when
// it is usable and, unless `force`, nothing better was found. `*_text` describe the plans
// ("par 6.59 s"). Without a plan after it, the decision fails when the plan is `required`.
Decision Decide(const std::string& path, Examined existing, const std::string& existing_text,
                std::optional<Plan> found, const std::string& found_text, bool found_better,
                bool force, bool required) {
    const std::string name = NameOf(path);
    Decision d;
    std::string before;
    if (existing.present && !existing.plan) before = " (it was " + existing.problem + ")";
    if (existing.plan && (!found || (!force && !found_better))) {
        d.line = name + ": kept, " + existing_text;
        if (found) d.line += "; the search found " + found_text;
        d.plan = std::move(existing.plan);
        return d;
    }
    if (!found) {
        d.failed = required;
        d.line =
            name + ": none found" + (existing.present ? ", the file left as it is" : "") + before;
        return d;
    }
    if (const auto failure = WritePlan(path, existing.present, *found)) {
        d.failed = true;
        d.line = *failure;
        return d;
    }
    d.written = true;
    d.line = name + ": written, " + found_text;
    if (existing.plan) {
        d.line += "; the old one, " + existing_text + ", kept as " + name + ".old";
    } else if (existing.present) {
        d.line += "; the old one kept as " + name + ".old" + before;
    }
    d.plan = std::move(found);
    return d;
}

std::string Padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

void WriteTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += i + 1 < row.size() ? Padded(row[i], widths[i] + 2) : row[i];
        }
        out << line << '\n';
    }
}

std::optional<Course> ReadCourseOrSay(const std::string& folder, std::ostream& err) {
    std::string error;
    std::optional<Course> course = ReadCourseFolder(folder, error);
    if (!course) err << "zeph-cli: " << error << '\n';
    return course;
}

// One level of a build: its row of the table and the lines saying what was done.
struct LevelBuild {
    std::vector<std::string> row;
    std::vector<std::string> lines;
    bool failed = false;
    bool stopped = false;  // options.stop came before anything was written
};

LevelBuild BuildLevel(const std::string& path, const CourseBuildOptions& options,
                      ProgressLine& progress, const std::string& step) {
    LevelBuild b;
    std::string problem;
    const std::optional<Level> level = OpenCourseLevel(path, problem);
    if (!level) {
        b.failed = true;
        b.row = {NameOf(path), "cannot be opened"};
        b.lines.push_back(problem);
        return b;
    }
    std::optional<Plan> fastest =
        SearchPlan(*level, options, false, progress,
                   step + "the par run (" + Short(options.par_budget_seconds) + " s)");
    std::optional<Plan> forgiving =
        SearchPlan(*level, options, true, progress,
                   step + "the forgiving plan (" + Short(options.forgiving_budget_seconds) + " s)");
    if (options.stop.stop_requested()) {
        b.stopped = true;
        return b;
    }
    // The par is the fastest clear known: the forgiving plan's when that is faster.
    std::optional<Plan> par_found = fastest;
    if (forgiving && (!par_found || forgiving->time < par_found->time)) par_found = forgiving;

    const std::string par_path = ParSolutionPath(level->path);
    Examined par_existing = ExamineKeyFile(*level, par_path, true);
    const auto par_text = [](const std::optional<Plan>& p) {
        return p ? "par " + Short(p->time) + " s" : std::string();
    };
    const bool faster = par_found && par_existing.plan && par_found->time < par_existing.plan->time;
    const std::string kept_par = par_text(par_existing.plan);
    const std::string found_par = par_text(par_found);
    const bool clear_found = par_found.has_value();
    Decision par = Decide(par_path, std::move(par_existing), kept_par, std::move(par_found),
                          found_par, faster, options.force, true);
    if (!par.plan && !clear_found) {
        par.line += "; no clear found in " + Short(options.par_budget_seconds) + " s + " +
                    Short(options.forgiving_budget_seconds) + " s: the level has no par";
    }

    progress.Show(step + "how forgiving the plans are");
    const Scene& scene = level->loaded.scene;
    const auto k_of = [&](const Plan& p) {
        return ForgivingTicks(scene, p.events, p.ticks, options.max_ticks, options.jobs);
    };
    const std::string easy_path = ForgivingPlanPath(level->path);
    Examined easy_existing = ExamineKeyFile(*level, easy_path, false);
    const int existing_k = easy_existing.plan ? k_of(*easy_existing.plan) : -1;
    const int found_k = forgiving ? k_of(*forgiving) : -1;
    const auto easy_text = [](int k) { return "forgiving " + Count(k, "tick", "ticks"); };
    Decision easy =
        Decide(easy_path, std::move(easy_existing), easy_text(existing_k), std::move(forgiving),
               easy_text(found_k), found_k > existing_k, options.force, false);
    const int k = easy.written ? found_k : std::max(existing_k, 0);

    BuiltLevel built{level->name, std::move(par.plan), std::move(easy.plan), k, {}};
    if (built.easy) {
        progress.Show(step + "the forgiving plan's grade");
        GradeOptions grade;
        grade.samples = GRADE_SAMPLES;
        grade.seed = options.seed;
        grade.jobs = options.jobs;
        for (std::size_t s = 0; s < std::size(GRADE_SPREADS); ++s) {
            built.grade[s] =
                ClearShare(scene, built.easy->events, built.easy->ticks, GRADE_SPREADS[s], grade);
        }
    }
    b.failed = par.failed || easy.failed;
    b.lines.push_back(par.line);
    b.lines.push_back(easy.line);

    std::string events = built.par ? std::to_string(built.par->events.size()) : "-";
    events += " / ";
    events += built.easy ? std::to_string(built.easy->events.size()) : "-";
    std::string grade = "-";
    if (built.easy) {
        grade.clear();
        for (const auto& share : built.grade) {
            if (!grade.empty()) grade += ' ';
            grade += share ? Fixed(*share, 2) : "-";
        }
    }
    b.row = {built.name,
             built.par ? "yes" : "no",
             built.par ? Short(built.par->time) + " s" : "-",
             built.easy ? std::to_string(built.k) : "-",
             events,
             grade};
    return b;
}

void WriteBuildReport(const std::vector<std::vector<std::string>>& rows,
                      const std::vector<std::string>& lines, std::ostream& out) {
    WriteTable(rows, out);
    out << "par: the fastest clear found or kept; forgiving k: the forgiving plan still clears "
           "with any one key message moved by up to k ticks; key events: the par run's / the "
           "forgiving plan's; grade: the share of "
        << GRADE_SAMPLES
        << " copies of the forgiving plan, every key message moved at random by up to 1, 2 and "
           "4 ticks, that still clear\n";
    for (const std::string& line : lines) out << line << '\n';
}

const std::vector<std::string> TABLE_HEADS = {"level",       "cleared",    "par",
                                              "forgiving k", "key events", "grade"};

}  // namespace

int ForgivingTicks(const Scene& scene, const std::vector<KeyEvent>& events, long long plan_ticks,
                   long long max_ticks, int jobs) {
    const long long tick_limit = std::min(max_ticks, PerturbedTickLimit(plan_ticks));
    const auto forgives = [&](int k) {
        return ScoreForgiving(scene, events, k, tick_limit, jobs, 0.0).forgiving();
    };
    // A plan forgiving for k + 1 ticks is forgiving for k: its shifts include those of k.
    int low = 0, high = MAX_FORGIVING_TICKS;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (forgives(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

int BuildCourse(const std::string& folder, const CourseBuildOptions& options, std::ostream& out,
                std::ostream& err) {
    const std::optional<Course> course = ReadCourseOrSay(folder, err);
    if (!course) return EXIT_NO_COURSE;
    std::vector<std::string> lines;
    const fs::path list = fs::path(folder) / COURSE_LIST_NAME;
    std::error_code ec;
    if (fs::symlink_status(list, ec).type() == fs::file_type::not_found) {
        std::string text;
        for (const std::string& path : course->levels) text += NameOf(path) + '\n';
        if (!WriteText(list.string(), text)) {
            err << "zeph-cli: " << list.string() << ": cannot be written\n";
            return EXIT_COURSE_FAILED;
        }
        lines.push_back(std::string(COURSE_LIST_NAME) + ": written, " +
                        Count(static_cast<long long>(course->levels.size()), "level", "levels") +
                        " in name order");
    }
    const std::vector<std::string> paths = DistinctLevels(*course);
    ProgressLine progress(options.progress, options.progress_in_place);
    bool failed = false;
    std::vector<std::vector<std::string>> rows = {TABLE_HEADS};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string step = "[" + std::to_string(i + 1) + "/" + std::to_string(paths.size()) +
                                 "] " + NameOf(paths[i]) + ": ";
        LevelBuild built = BuildLevel(paths[i], options, progress, step);
        failed = failed || built.failed;
        rows.push_back(std::move(built.row));
        lines.insert(lines.end(), built.lines.begin(), built.lines.end());
    }
    progress.Finish();
    WriteBuildReport(rows, lines, out);
    return failed ? EXIT_COURSE_FAILED : 0;
}

int BuildLevelPars(const std::string& level, const CourseBuildOptions& options, std::ostream& out) {
    ProgressLine progress(options.progress, options.progress_in_place);
    LevelBuild built = BuildLevel(level, options, progress, NameOf(level) + ": ");
    progress.Finish();
    if (built.stopped) return BUILD_STOPPED;
    WriteBuildReport({TABLE_HEADS, built.row}, built.lines, out);
    return built.failed ? EXIT_COURSE_FAILED : 0;
}

int CheckCourse(const std::string& folder, std::ostream& out, std::ostream& err) {
    const std::optional<Course> course = ReadCourseOrSay(folder, err);
    if (!course) return EXIT_NO_COURSE;
    const std::vector<std::string> paths = DistinctLevels(*course);
    int failed_levels = 0, warnings = 0;
    for (const std::string& path : paths) {
        std::vector<std::string> failures, warned;
        std::string summary;
        std::string problem;
        const std::optional<Level> level = OpenCourseLevel(path, problem);
        if (!level) {
            failures.push_back(problem);
        } else {
            const Examined par = ExamineKeyFile(*level, ParSolutionPath(path), true);
            const Examined easy = ExamineKeyFile(*level, ForgivingPlanPath(path), false);
            if (par.plan) {
                summary = "par " + Short(par.plan->time) + " s (" +
                          Count(static_cast<long long>(par.plan->events.size()), "key event",
                                "key events") +
                          ")";
            } else if (!par.present) {
                warned.push_back(NameOf(ParSolutionPath(path)) +
                                 ": none: the level is played without a par");
            }
            if (easy.plan) {
                summary += std::string(summary.empty() ? "" : ", ") + "forgiving plan " +
                           Short(easy.plan->time) + " s (" +
                           Count(static_cast<long long>(easy.plan->events.size()), "key event",
                                 "key events") +
                           ")";
            } else if (!easy.present) {
                warned.push_back(NameOf(ForgivingPlanPath(path)) +
                                 ": none: the hint is searched when asked for");
            }
            for (const Examined* e : {&par, &easy}) {
                if (e->present && !e->plan) failures.push_back(e->problem);
            }
            std::string error;
            const std::optional<LevelAbout> about = ReadLevelAbout(path, error);
            if (!about && !error.empty()) {
                failures.push_back(WithFileName(error, AboutPath(path)));
            } else if (!about) {
                warned.push_back(NameOf(AboutPath(path)) +
                                 ": none: the title is the file name's, with no note");
            } else {
                const std::string about_name = NameOf(AboutPath(path));
                const std::pair<const AboutText*, const char*> texts[] = {{&about->ja, "Japanese"},
                                                                          {&about->en, "English"}};
                for (const auto& [text, language] : texts) {
                    if (text->title.empty()) {
                        warned.push_back(about_name + ": no " + language + " title");
                    }
                    if (text->note.empty()) {
                        warned.push_back(about_name + ": no " + language + " note");
                    }
                }
            }
        }
        out << NameOf(path) << ": " << (failures.empty() ? "ok" : "FAILED");
        if (!summary.empty()) out << ", " << summary;
        out << '\n';
        for (const std::string& f : failures) out << "  error: " << f << '\n';
        for (const std::string& w : warned) out << "  warning: " << w << '\n';
        if (!failures.empty()) ++failed_levels;
        warnings += static_cast<int>(warned.size());
    }
    out << "course check: " << Count(static_cast<long long>(paths.size()), "level", "levels")
        << ", " << failed_levels << " failed, " << Count(warnings, "warning", "warnings") << '\n';
    return failed_levels > 0 ? EXIT_COURSE_FAILED : 0;
}

}  // namespace zeph
