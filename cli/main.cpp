// zeph-cli: the game's level files, runs and drawing without a window.
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "course/course_command.h"
#include "cli/field_command.h"
#include "cli/output_check.h"
#include "course/path_check.h"
#include "cli/render_command.h"
#include "course/replay_check.h"
#include "course/run_command.h"
#include "course/solve_command.h"
#include "edit/json/import_check.h"
#include "edit/json/json.h"
#include "edit/json/level_json.h"
#include "model/key_file.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "model/world.h"
#include "solve/forgiving.h"

namespace {

using namespace zeph;

// Exit status of every failure: a usage error, an unusable path or a refused file (0 is success).
constexpr int EXIT_FAILED = 2;
// Exit status of a search that found no plan within its budget.
constexpr int EXIT_NOT_FOUND = 1;

// Returns the exit status so that a command can print and leave in one statement, as in "return
// Fail(error)". The helpers that return an optional exit code use it the same way: their value,
// when there is one, is a message already printed and a status to pass on.
int Fail(const std::string& message) {
    std::cerr << "zeph-cli: " << message << '\n';
    return EXIT_FAILED;
}

// Declared ahead of its definition because of a cycle: Usage needs it, the command functions need
// Usage, the COMMANDS table needs those functions, and Synopsis walks that table.
std::string Synopsis(const char* first_prefix, const char* prefix);

// The message, then the synopsis of every command.
int Usage(const std::string& message) {
    // The second prefix is seven spaces, the width of "usage: ", so the commands line up under the
    // first one.
    std::cerr << "zeph-cli: " << message << '\n' << Synopsis("usage: ", "       ");
    return EXIT_FAILED;
}

// Arguments are bytes: a path need not be UTF-8. Latin-1 carries each byte as one character, so
// every argument comes out of the parser as it went in.
QString FromBytes(const char* bytes) { return QString::fromLatin1(bytes); }
// Inverse of FromBytes: byte 0xE9 becomes the character U+00E9 there and byte 0xE9 again here.
// Text that holds characters above U+00FF would not survive, so paths must reach the parser
// through FromBytes and no other conversion.
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

// The whole of a file of at most `max_size` bytes as text.
std::optional<std::string> ReadTextFile(const std::string& path, std::uint64_t max_size,
                                        std::string& error) {
    // The size limit and the check of the path are left to ReadInputFile. Its error text does not
    // carry the path, which is put in front here so that callers can print the error as it is.
    const InputFile file = ReadInputFile(path, max_size);
    if (!file.bytes) {
        error = path + ": " + file.error;
        return std::nullopt;
    }
    // The bytes are taken one for one, with no decoding and no change of line ends; a NUL byte
    // stays inside the string.
    return std::string(file.bytes->begin(), file.bytes->end());
}

// Accepts the whole text or nothing. from_chars skips no blanks and takes no plus sign, so " 5"
// and "+5" are refused; "12x" fails because parsing stops before the end, empty text because there
// are no digits, and a number too large for long long because ec reports it. Both bounds are
// included.
std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min || v > max) {
        return std::nullopt;
    }
    return v;
}

// The most --max-ticks and --every: 2^40 ticks of 50 ms, some 1700 years of a run.
constexpr long long MAX_TICKS = 1LL << 40;

// "--NAME takes a whole number from MIN to MAX".
std::string WholeNumberRange(const char* name, long long min, long long max) {
    return std::string("--") + name + " takes a whole number from " + std::to_string(min) + " to " +
           std::to_string(max);
}

// Every value given for the option `name` (the last one counts) as a whole number in
// [min, max]; false when one is not.
bool ReadWholeNumbers(const QCommandLineParser& parser, const char* name, long long min,
                      long long max, long long& value) {
    // When the option was not given the loop does not run and `value` keeps what the caller put
    // there, which is how defaults work. One bad value refuses the lot: "--max-ticks x --max-ticks
    // 5" fails although the last is good. On failure `value` may already hold an earlier one.
    for (const QString& text : parser.values(name)) {
        const auto v = WholeNumber(ToBytes(text), min, max);
        if (!v) return false;
        value = *v;
    }
    return true;
}

// Every value given for the option `name` (the last one counts) as a number of seconds above 0
// and at most `max`; false when one is not.
bool ReadSeconds(const QCommandLineParser& parser, const char* name, double max, double& value) {
    for (const QString& text : parser.values(name)) {
        const std::string bytes = ToBytes(text);
        double v = 0;
        const auto r = std::from_chars(bytes.data(), bytes.data() + bytes.size(), v);
        // from_chars reads "nan" and "inf" as numbers. The isfinite test is what stops NaN, since
        // both comparisons after it are false for NaN and would let it through. "0.5" and "1e3"
        // pass when `max` allows them; "0" and "5s" do not.
        if (r.ec != std::errc() || r.ptr != bytes.data() + bytes.size() || !std::isfinite(v) ||
            v <= 0 || v > max) {
            return false;
        }
        value = v;
    }
    return true;
}

// A level opened into a freshly started program.
struct OpenedLevel {
    // The world is owned here and lives as long as the OpenedLevel. A command that takes a
    // reference to it, as Run and Render do, must keep the OpenedLevel until it has finished.
    std::unique_ptr<World> world;
    LoadedLevel level;
};

// Shared first step of the commands that read a level. `error` is written on failure only and left
// alone on success, which Runs relies on when it hands the same string to its next call.
std::optional<OpenedLevel> OpenLevel(const std::string& path, std::string& error) {
    if (const auto problem = InputPathProblem(path)) {
        error = path + ": " + *problem;
        return std::nullopt;
    }
    OpenResult r = ReadLevelFile(path);
    if (!r.level) {
        error = path + ": " + r.error;
        return std::nullopt;
    }
    // The world is made only once the file has been read, so a refused level never touches one.
    // The loaded level is kept beside the world because Export still needs its version, its
    // has_scene flag and its count of embedded objects.
    OpenedLevel opened{MakeWorld(), std::move(*r.level)};
    ApplyLoadedLevel(*opened.world, opened.level);
    return opened;
}

// What a command is given: its parsed options, the arguments after its name, and the program's
// name as started.
struct Invocation {
    // Borrowed from main, which keeps the parser alive for the whole command. A command may ask it
    // only for options that OPTIONS declares under that command's name, since no others are known
    // to it.
    const QCommandLineParser& parser;
    std::vector<std::string> args;
    char* program;
};

int Export(const Invocation& in) {
    if (in.args.size() != 1) return Usage("export takes one LEVEL");
    std::string error;
    const auto opened = OpenLevel(in.args[0], error);
    if (!opened) return Fail(error);
    const LoadedLevel& l = opened->level;
    // The scene comes from the world after the level was applied, but the version comes from the
    // file as loaded. A file without a scene has no version to report, so nullopt is passed in its
    // place.
    std::cout << LevelToJson(
        opened->world->scene, l.has_scene ? std::optional<std::int32_t>(l.version) : std::nullopt,
        l.embedded.count, in.parser.isSet("full") ? JsonForm::Full : JsonForm::Short);
    return 0;
}

// Why `output` must not be written, as a failure line, or nullopt when it may: a path that
// cannot be written, or one of the `inputs` the command reads.
std::optional<std::string> OutputProblem(const std::string& output,
                                         const std::vector<std::string>& inputs) {
    // The path itself is judged first, then compared with the inputs, so that a command cannot
    // overwrite the level or key file it was started from. Callers put this ahead of the costly
    // work, so a bad output name is reported before a run or a search.
    if (auto problem = OutputPathProblem(output)) return output + ": " + *problem;
    if (auto problem = SameFileProblem(output, inputs)) return output + ": " + *problem;
    return std::nullopt;
}

// The paths of every --keys given (each is read; the last one counts).
std::vector<std::string> KeysPaths(const Invocation& in) {
    std::vector<std::string> paths;
    for (const QString& value : in.parser.values("keys")) paths.push_back(ToBytes(value));
    return paths;
}

// Works in stages, each of which can end the command: read, check the output path, parse, fill the
// scene of a new world, check that scene, save. OUT is written only after all the checks have
// passed, so a refused document leaves an existing file there untouched.
int Import(const Invocation& in) {
    if (in.args.size() != 2) return Usage("import takes JSON and OUT");
    const std::string& json = in.args[0];
    const std::string& out = in.args[1];
    std::string error;
    const auto text = ReadTextFile(json, MAX_LEVEL_FILE_SIZE, error);
    if (!text) return Fail(error);
    if (const auto problem = OutputProblem(out, {json})) return Fail(*problem);
    const JsonParseResult parsed = ParseJson(*text);
    if (!parsed.value) return Fail(json + ": " + parsed.error);
    auto world = MakeWorld();
    DerivedMembers derived;
    // Fills the scene in place, which may leave it half set on failure; the world is dropped then,
    // so nothing sees it. `derived` brings back which charge radii were worked out rather than
    // given, and CheckImport needs that to judge them.
    if (const auto error = LevelFromJson(*parsed.value, world->scene, &derived)) {
        return Fail(json + ": " + *error);
    }
    ImportRules rules;
    rules.allow_any = in.parser.isSet("allow-any");
    rules.derived_charge_radius = derived.charge_radius;
    const ImportCheck check = CheckImport(world->scene, rules);
    if (check.refusal) return Fail(json + ": " + *check.refusal);
    const SaveResult saved = WriteLevelFile(out, world->scene, {});
    if (!saved.ok) return Fail(out + ": " + saved.error);
    // Warnings come after the save has succeeded, so a refused or failed import prints its one
    // failure line and nothing else. They do not change the exit status.
    for (const std::string& warning : check.warnings) {
        std::cerr << "zeph-cli: " << json << ": " << warning << '\n';
    }
    return 0;
}

// The key file a run replays, as named, with its notes.
struct ReplayedFile {
    // The path is kept with the notes because both warnings about a replayed file, that of another
    // level before the run and that of a different result after it, name the file they speak of.
    std::string path;
    KeyScriptNotes notes;
};

// The other-level warning of the replayed file, if it has one, on stderr.
void WarnOfOtherLevel(const std::optional<ReplayedFile>& replayed, const std::string& level_id) {
    // Without --keys there is no recording to compare with the level.
    if (!replayed) return;
    if (const auto warning = OtherLevelWarning(replayed->path, replayed->notes, level_id)) {
        std::cerr << "zeph-cli: " << *warning << '\n';
    }
}

// The --keys files (the last one counts) into `options` and `replayed`; a usage or failure exit
// code, or nullopt when they were read.
std::optional<int> ReadKeysOption(const Invocation& in, RunOptions& options,
                                  std::optional<ReplayedFile>& replayed) {
    // Every file is read in turn, so an unreadable one fails the command even when a later one is
    // good. Each replaces the events and notes of the one before; they are not joined. With no
    // --keys at all, `options.keys` stays as it was and `replayed` stays empty, which is what the
    // callers test.
    for (const std::string& path : KeysPaths(in)) {
        std::string error;
        std::optional<KeyFile> file = ReadKeyFile(path, SymbolicLinks::Follow, error);
        if (!file) return Fail(error);
        options.keys = std::move(file->script.events);
        replayed = ReplayedFile{path, std::move(file->script.notes)};
    }
    return std::nullopt;
}

// The runs store: --store DIR (the last one counts; `given` says so), or the default store of
// the environment. A usage or failure exit code when there is none.
std::optional<int> ReadStoreOption(const Invocation& in, std::string& store, bool& given) {
    // `given` tells a store the user named from the default one. Runs needs the difference: a
    // named folder that is missing may be a typing mistake, while a missing default only means
    // that nothing has been kept yet.
    given = in.parser.isSet("store");
    if (given) {
        for (const QString& value : in.parser.values("store")) {
            // "--store=" gives an empty value, which would otherwise go on as a path without a
            // name. Any empty one is refused, even when a later --store is good.
            if (value.isEmpty()) return Usage("--store takes a folder");
            store = ToBytes(value);
        }
        return std::nullopt;
    }
    const auto default_store = DefaultRunsStore(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!default_store) return Fail("no runs store: set XDG_DATA_HOME or HOME, or give --store");
    store = *default_store;
    return std::nullopt;
}

// A store named by --store that does not exist holds no clears as long as it could be made
// there; when the folder above it is missing too, the name is taken for a mistake.
std::optional<std::string> MissingStoreProblem(const std::string& store) {
    namespace fs = std::filesystem;
    fs::path path(store);
    std::error_code ec;
    // symlink_status looks at the name itself, so a link whose target is gone counts as present.
    // Passing `ec` keeps errors from being thrown. If the look-up fails for another reason than
    // absence, the type is not not_found either, and the problem is left for the code that opens
    // the store.
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) return std::nullopt;
    // For "data/runs/" the last component is empty and parent_path gives "data/runs", whose own
    // parent, "data", is the folder to test. Without this step the parent of "data/runs/" would be
    // the missing store itself. A bare "runs" has no parent, so the current folder is tested.
    if (!path.has_filename()) path = path.parent_path();  // "DIR/"
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (fs::is_directory(parent, ec)) return std::nullopt;
    return store + ": no such folder";
}

// The text goes out byte for byte as it stands in memory. Only success or failure comes back, so
// callers word the message themselves and add the path.
bool WriteTextFile(const std::string& path, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return ReplaceFileContents(path, std::span(bytes, text.size()));
}

// Everything that can be refused cheaply comes first: numbers, key files, arguments, the store and
// the record path. Then the level is opened and the run played, and the results are written last.
// A run that ends without an outcome still exits with 0, as does one that misses the goal.
int Run(const Invocation& in) {
    RunOptions options;
    options.trace = in.parser.isSet("trace");
    if (!ReadWholeNumbers(in.parser, "max-ticks", 0, MAX_TICKS, options.max_ticks)) {
        return Usage(WholeNumberRange("max-ticks", 0, MAX_TICKS));
    }
    std::optional<ReplayedFile> replayed;
    if (const auto failed = ReadKeysOption(in, options, replayed)) return *failed;
    // Tested before the empty case so that the message can name the first surplus argument,
    // args[1].
    if (in.args.size() > 1) return Usage("unexpected argument " + in.args[1]);
    if (in.args.empty()) return Usage("run takes a LEVEL");
    const bool save = in.parser.isSet("save");
    const std::optional<std::string> record =
        in.parser.isSet("record") ? std::optional(ToBytes(in.parser.values("record").last()))
                                  : std::nullopt;
    std::string store;
    bool store_given = false;
    if (save) {
        // The store is settled before the run is played, so a missing environment or a bad --store
        // does not cost a whole run.
        if (const auto failed = ReadStoreOption(in, store, store_given)) return *failed;
    }
    if (record) {
        // Includes every --keys path, also those a later one replaced, since all of them are read,
        // and the level itself. Recording over the key file being replayed is therefore refused.
        std::vector<std::string> inputs = KeysPaths(in);
        inputs.push_back(in.args[0]);
        if (const auto problem = OutputProblem(*record, inputs)) return Fail(*problem);
    }
    std::string error;
    auto opened = OpenLevel(in.args[0], error);
    if (!opened) return Fail(error);
    World& world = *opened->world;
    // Taken before the run starts, as the name under which the run is recorded, compared with the
    // replayed file's notes and stored.
    options.level_id = LevelId(world.scene);
    WarnOfOtherLevel(replayed, options.level_id);
    const RunSummary summary = RunLevel(world, options, std::cout);
    if (replayed) {
        // What this run ended with, in the form the key file's notes use, so the two can be
        // compared. Without an outcome the list has one made-up entry, such as "no outcome after
        // 500 ticks" for --max-ticks 500.
        const std::vector<std::string> ends =
            summary.outcome
                ? summary.recorded.notes.results
                : std::vector<std::string>{"no outcome after " + std::to_string(options.max_ticks) +
                                           " ticks"};
        if (const auto warning = ResultWarning(replayed->path, replayed->notes, ends)) {
            std::cerr << "zeph-cli: " << *warning << '\n';
        }
    }
    // Written out once and used twice, so the --record file and the run in the store hold the same
    // text.
    const std::string text = WriteKeyScript(summary.recorded);
    if (record && !WriteTextFile(*record, text)) return Fail(*record + ": cannot be written");
    // A run cut off by the tick limit is not stored, though --record above does write it. A run
    // that ended without reaching the goal is passed on too, with its flag false; it is
    // RecordFinishedRun that deals with the difference.
    if (save && summary.outcome) {
        const FinishedRun run{text, world.run.flags.goal_reached == 1, world.run.clock.elapsed,
                              std::chrono::system_clock::now()};
        if (const auto failed = RecordFinishedRun(store, options.level_id, run)) {
            return Fail(*failed);
        }
    }
    return 0;
}

int Runs(const Invocation& in) {
    if (in.args.size() != 1) return Usage("runs takes one LEVEL");
    std::string store;
    bool store_given = false;
    if (const auto failed = ReadStoreOption(in, store, store_given)) return *failed;
    // The default store does not exist until the first run is kept.
    if (store_given) {
        if (const auto problem = MissingStoreProblem(store)) return Fail(*problem);
    }
    std::string error;
    const auto opened = OpenLevel(in.args[0], error);
    if (!opened) return Fail(error);
    // The level is opened only for its id, by which its runs are found. ListRuns returns a list in
    // either case, so failure shows only in `error`, which is still empty at this point because
    // OpenLevel succeeded.
    const std::vector<StoredRun> runs = ListRuns(store, LevelId(opened->world->scene), &error);
    if (!error.empty()) return Fail(error);
    for (const StoredRun& r : runs) {
        std::cout << r.time_text << '\t' << r.date << '\t' << r.path << '\n';
    }
    return 0;
}

// Shares the options, key files and level opening of Run but stores and records nothing. `every`
// starts at 1, a line for each tick, and cannot be 0. The other-level warning goes to stderr, so
// the CSV on stdout stays whole.
int Trace(const Invocation& in) {
    RunOptions options;
    long long every = 1;
    if (!ReadWholeNumbers(in.parser, "every", 1, MAX_TICKS, every)) {
        return Usage(WholeNumberRange("every", 1, MAX_TICKS));
    }
    if (!ReadWholeNumbers(in.parser, "max-ticks", 0, MAX_TICKS, options.max_ticks)) {
        return Usage(WholeNumberRange("max-ticks", 0, MAX_TICKS));
    }
    std::optional<ReplayedFile> replayed;
    if (const auto failed = ReadKeysOption(in, options, replayed)) return *failed;
    if (in.args.size() != 1) return Usage("trace takes one LEVEL");
    std::string error;
    auto opened = OpenLevel(in.args[0], error);
    if (!opened) return Fail(error);
    WarnOfOtherLevel(replayed, LevelId(opened->world->scene));
    TraceRun(*opened->world, options, every, std::cout);
    return 0;
}

int Render(const Invocation& in) {
    long long mode = MODE_CHARGE, click_mode = REGION_CLICK_EDITS, lock = 0;
    // Taken from a fresh RunOptions so that the limit is the same as that of run when --max-ticks
    // is left out. The value is checked even without --keys, although only a played run uses it.
    long long max_ticks = RunOptions{}.max_ticks;
    if (!ReadWholeNumbers(in.parser, "mode", 1, 4, mode)) return Usage("--mode takes 1 to 4");
    if (!ReadWholeNumbers(in.parser, "overlay", REGION_CLICK_EDITS, REGION_CLICK_ADDS,
                          click_mode)) {
        return Usage("--overlay takes 0 or 1");
    }
    if (!ReadWholeNumbers(in.parser, "lock", 0, 1, lock)) return Usage("--lock takes 0 or 1");
    if (!ReadWholeNumbers(in.parser, "max-ticks", 0, MAX_TICKS, max_ticks)) {
        return Usage(WholeNumberRange("max-ticks", 0, MAX_TICKS));
    }
    std::vector<FieldView> views;
    for (const QString& name : in.parser.values("field")) {
        const auto view = FieldViewNamed(ToBytes(name));
        if (!view) return Usage("--field takes arrows, potential or turns");
        // The order on the command line is kept, since later views are drawn over earlier ones; a
        // name given twice is kept twice.
        views.push_back(*view);
    }
    if (in.args.size() != 2) return Usage("render takes LEVEL and OUT.png");
    std::string error;
    auto opened = OpenLevel(in.args[0], error);
    if (!opened) return Fail(error);
    const std::string& png = in.args[1];
    std::vector<std::string> inputs = KeysPaths(in);
    inputs.push_back(in.args[0]);
    if (const auto problem = OutputProblem(png, inputs)) return Fail(*problem);
    World& world = *opened->world;
    // The editor state is set after OpenLevel has applied the file, so the options have the last
    // word. The casts lose nothing: the ranges checked above are 1 to 4, 0 to 1 and 0 to 1.
    world.edit_mode = static_cast<std::int32_t>(mode);
    world.region_click_mode = static_cast<std::int32_t>(click_mode);
    world.edit_lock = static_cast<std::int32_t>(lock);
    // Text needs the font database of a GUI application; nothing is shown, and Qt's notes about
    // the session (no runtime folder and the like) are no concern of a command-line tool. Qt is
    // given only the program's name: the arguments are ours (an OUT.png named -reverse is a file).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt keeps a reference to the count and the pointer to the array, so both must outlive `app`;
    // they are declared before it in the same scope. The array ends in a null pointer, as argv
    // does.
    int qt_argc = 1;
    char* qt_argv[] = {in.program, nullptr};
    QGuiApplication app(qt_argc, qt_argv);
    // Without --keys the level is drawn as opened and nothing is played. With it, the run is
    // played on the same world, so the edit mode, overlay and lock set above hold for that picture
    // too.
    if (!in.parser.isSet("keys")) {
        if (!RenderLevelPng(world, png, views)) return Fail(png + ": cannot be written");
        return 0;
    }
    RunOptions options;
    std::optional<ReplayedFile> replayed;
    if (const auto failed = ReadKeysOption(in, options, replayed)) return *failed;
    options.level_id = LevelId(world.scene);
    WarnOfOtherLevel(replayed, options.level_id);
    options.max_ticks = max_ticks;
    if (!RenderRunPng(world, options, png, std::cout, views)) {
        return Fail(png + ": cannot be written");
    }
    return 0;
}

// The grid spacing is at least 1, so stepping over the field moves forward, and at most
// FIELD_WIDTH, so it fits the int it is cast to.
int Field(const Invocation& in) {
    long long grid = 25;
    if (!ReadWholeNumbers(in.parser, "grid", 1, FIELD_WIDTH, grid)) {
        return Usage(WholeNumberRange("grid", 1, FIELD_WIDTH));
    }
    if (in.args.size() != 1) return Usage("field takes one LEVEL");
    std::string error;
    const auto opened = OpenLevel(in.args[0], error);
    if (!opened) return Fail(error);
    WriteFieldCsv(opened->world->scene, static_cast<int>(grid), std::cout);
    return 0;
}

// Seconds: the longest --budget, a bit over eleven days.
constexpr double MAX_BUDGET_SECONDS = 1e6;
// The most --jobs: far more threads than cores only share the cores.
constexpr long long MAX_JOBS = 1024;

// Settles every option and the output path before the search, which may use its whole budget. The
// exit status tells three ends apart: 0 for a plan written, EXIT_NOT_FOUND for none found,
// EXIT_FAILED for the rest.
int SolveLevelFile(const Invocation& in) {
    SolveCommandOptions options;
    SolveOptions& search = options.search;
    // hardware_concurrency may return 0 when the number is not known; the search still gets one
    // thread.
    search.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // ReadWholeNumbers writes a long long, so the count and the seed go through locals that start
    // from the defaults and are cast back after the checks. The seed's upper limit is the largest
    // long long, so it is never negative and fits the unsigned field.
    long long jobs = search.jobs;
    long long seed = static_cast<long long>(search.seed);
    if (!ReadSeconds(in.parser, "budget", MAX_BUDGET_SECONDS, search.budget_seconds)) {
        return Usage("--budget takes a number of seconds above 0");
    }
    if (!ReadWholeNumbers(in.parser, "jobs", 1, MAX_JOBS, jobs)) {
        return Usage("--jobs takes a whole number from 1 to " + std::to_string(MAX_JOBS));
    }
    if (!ReadWholeNumbers(in.parser, "max-ticks", 1, MAX_TICKS, search.max_ticks)) {
        return Usage(WholeNumberRange("max-ticks", 1, MAX_TICKS));
    }
    if (!ReadWholeNumbers(in.parser, "seed", 0, std::numeric_limits<long long>::max(), seed)) {
        return Usage("--seed takes a whole number");
    }
    search.jobs = static_cast<int>(jobs);
    search.seed = static_cast<std::uint64_t>(seed);
    search.fastest = in.parser.isSet("grade");
    options.raw = in.parser.isSet("raw");
    for (const QString& text : in.parser.values("forgiving")) {
        const std::string bytes = ToBytes(text);
        // "max" is carried as 0. A typed number cannot be mistaken for it, because WholeNumber
        // accepts nothing below 1 here: "--forgiving 0" is a usage error.
        const auto k = bytes == "max" ? std::optional<long long>(0)
                                      : WholeNumber(bytes, 1, MAX_FORGIVING_TICKS);
        if (!k) {
            return Usage("--forgiving takes a whole number of ticks from 1 to " +
                         std::to_string(MAX_FORGIVING_TICKS) + ", or max");
        }
        options.forgiving = static_cast<int>(*k);
    }
    if (options.forgiving && search.fastest) {
        return Usage("--forgiving and --grade do not go together");
    }
    options.progress = &std::cerr;
    // Progress may be redrawn in place only on a terminal; with stderr sent to a file or a pipe
    // the flag is false.
    options.progress_in_place = isatty(STDERR_FILENO) != 0;
    if (in.args.size() != 1) return Usage("solve takes one LEVEL");
    const std::string& level = in.args[0];
    // By default in the current folder: an installed level's folder is not the user's.
    const std::string out = in.parser.isSet("out")
                                ? ToBytes(in.parser.values("out").last())
                                : std::filesystem::path(level).filename().string() + ".plan.keys";
    if (const auto problem = OutputProblem(out, {level})) return Fail(*problem);
    std::string error;
    auto opened = OpenLevel(level, error);
    if (!opened) return Fail(error);
    World& world = *opened->world;
    options.level_id = LevelId(world.scene);
    const SolveOutcome outcome = SolveLevel(world, options, std::cout);
    // Finding nothing is not an error, so no failure line is added here. A plan that was found but
    // does not clear when played is one, and it leaves before the key file is written.
    if (!outcome.found) return EXIT_NOT_FOUND;
    if (!outcome.cleared) return Fail(level + ": the plan found does not clear when played");
    if (!WriteTextFile(out, outcome.key_file)) return Fail(out + ": cannot be written");
    return 0;
}

// Both subcommands come through here. Options are read first and the subcommand looked at after,
// so an option out of range is reported as such even with check. The exit status is whatever
// BuildCourse or CheckCourse returns.
int CourseFolder(const Invocation& in) {
    CourseBuildOptions options;
    long long jobs = std::max(1u, std::thread::hardware_concurrency());
    long long seed = static_cast<long long>(options.seed);
    if (!ReadSeconds(in.parser, "budget", MAX_BUDGET_SECONDS, options.par_budget_seconds) ||
        !ReadSeconds(in.parser, "forgiving-budget", MAX_BUDGET_SECONDS,
                     options.forgiving_budget_seconds)) {
        return Usage("--budget and --forgiving-budget take a number of seconds above 0");
    }
    if (!ReadWholeNumbers(in.parser, "jobs", 1, MAX_JOBS, jobs)) {
        return Usage("--jobs takes a whole number from 1 to " + std::to_string(MAX_JOBS));
    }
    if (!ReadWholeNumbers(in.parser, "seed", 0, std::numeric_limits<long long>::max(), seed)) {
        return Usage("--seed takes a whole number");
    }
    options.jobs = static_cast<int>(jobs);
    options.seed = static_cast<std::uint64_t>(seed);
    options.force = in.parser.isSet("force");
    options.progress = &std::cerr;
    options.progress_in_place = isatty(STDERR_FILENO) != 0;
    if (in.args.size() != 2 || (in.args[0] != "build" && in.args[0] != "check")) {
        return Usage("course takes build or check, and a FOLDER");
    }
    if (in.args[0] == "check") {
        // The parser knows the options by command, not by subcommand, so those that only build
        // uses must be turned away here. The list must grow with any new "course" entry in OPTIONS
        // that check does not use.
        for (const char* name : {"budget", "forgiving-budget", "jobs", "seed", "force"}) {
            if (in.parser.isSet(name)) return Usage(std::string("course check takes no --") + name);
        }
        return CheckCourse(in.args[1], std::cout, std::cerr);
    }
    return BuildCourse(in.args[1], options, std::cout, std::cerr);
}

// Ties a name on the command line to the function that carries it out. All of them have the same
// signature, and their return value is the exit status of the program.
struct Command {
    const char* name;
    const char* description;
    int (*run)(const Invocation&);
};

// Order here is the order of the synopsis. A new command needs its entry here, its rows in
// ARGUMENTS and OPTIONS, and its name in the COMMAND text in main, which is written by hand.
constexpr Command COMMANDS[] = {
    {"export",
     "Writes the level as JSON on stdout, in the short form import reads: without the free slots "
     "after the last one used, the particle's values that a new level has, and the charge radii "
     "and region colours that the editor would give.",
     Export},
    {"import",
     "Writes the level that a JSON document describes, as export writes it or shorter: only "
     "\"goal\" is needed; the slots left out are free, the particle's values left out a new "
     "level's, a charge's radius and a region's colour left out what the editor gives them. "
     "Refuses a start point or goal outside the field and a goal or region radius that is not "
     "positive; warns of each value stored otherwise than given and each value outside what the "
     "editor's dialog for it accepts.",
     Import},
    {"run",
     "Plays the level as F5 does, tick by tick, and prints the end message as its box shows it, "
     "or \"no outcome after N ticks\".",
     Run},
    {"render",
     "Draws the level as the window shows it outside a run, as PNG; with --keys, as the window "
     "shows the end of that run before its box, and prints the end messages and the end "
     "position.",
     Render},
    {"field",
     "Prints CSV: x,y,ax,ay,potential at every grid point of the field: the force on the level's "
     "particle at rest there and the potential per unit positive charge (inf, -inf or nan where "
     "not finite).",
     Field},
    {"runs", "Lists the level's recorded clears, fastest first: simulated time, date, file.", Runs},
    {"trace",
     "Plays the level as run does and prints CSV: tick,t,x,y,vx,vy,ax,ay after the start, "
     "every N ticks and after the last tick.",
     Trace},
    {"solve",
     "Searches a key plan that takes the run into the goal, simplifies it, plays it as run does "
     "and prints its end message, then the plan's length and the search's effort (ticks of "
     "0.05 s, with their simulated seconds beside them), and writes the plan as a key file. A "
     "search of more than 10 s prints its progress on stderr every 10 s. Exit status 1 when no "
     "plan is found within the budget.",
     SolveLevelFile},
    {"course",
     "build: makes a folder of level files a course: writes course.txt (the levels in name order) "
     "when missing, searches each level's par run (LEVEL.keys, the fastest clear found) and "
     "forgiving plan (LEVEL.easy.keys, the hint), replays both, writes them unless the files "
     "there are as good, and prints a table. check: writes nothing, and says whether every level "
     "opens, every key file is its level's and replays to a clear, and every LEVEL.about reads. "
     "Exit status 1 when a level is left without a par or fails the check.",
     CourseFolder},
};

// Belongs to a command by spelling: `command` must equal a name in COMMANDS, or the row is never
// used. The rows only feed the help and the synopsis; how many arguments are required is checked
// by each command function.
struct Argument {
    const char* command;
    const char* name;
    const char* description;
};

// Rows of one command must stand in the order in which its function reads `args`, since that is
// the order users are shown.
constexpr Argument ARGUMENTS[] = {
    {"export", "LEVEL", "The level file."},
    {"import", "JSON", "The JSON document."},
    {"import", "OUT", "The level file to write."},
    {"run", "LEVEL", "The level file."},
    {"render", "LEVEL", "The level file."},
    {"render", "OUT.png", "The image to write, 1000 x 750 pixels."},
    {"field", "LEVEL", "The level file."},
    {"runs", "LEVEL", "The level file."},
    {"trace", "LEVEL", "The level file."},
    {"solve", "LEVEL", "The level file."},
    {"course", "build|check", "Build the course, or check it."},
    {"course", "FOLDER", "The course folder."},
};

// Tied to its command by name in the same way as Argument. The same option name may appear under
// several commands with its own meaning, as "max-ticks" does, since one command's rows at a time
// are declared.
struct Option {
    const char* command;
    const char* name;
    const char* value_name;  // nullptr for a switch
    const char* description;
};

// Defaults in brackets are text for the reader and set nothing. The values come from the command
// functions and their option structs, so the two must be changed together: "(25)" of --grid is the
// 25 that `grid` starts with in Field.
constexpr Option OPTIONS[] = {
    {"export", "full", nullptr, "Writes every member of every slot."},
    {"import", "allow-any", nullptr,
     "Refuses only what the level file cannot hold, and says nothing of values outside the "
     "dialogs' ranges."},
    {"run", "keys", "FILE",
     "Key messages: lines TICK KEY down|up, KEY one of left, up, right, down; the message "
     "arrives before tick TICK."},
    {"run", "max-ticks", "N", "Stops after N ticks without an outcome (72000, one hour)."},
    {"run", "trace", nullptr, "Prints each status line as it is drawn."},
    {"run", "record", "FILE", "Writes the run's key messages as a key file, with its notes."},
    {"run", "save", nullptr, "Stores the run in the runs store."},
    {"run", "store", "DIR", "The runs store (XDG_DATA_HOME/zeph/runs)."},
    {"render", "mode", "1-4", "The edit mode: charge, start, goal or region (1)."},
    {"render", "overlay", "0|1", "The overlay flag (0)."},
    {"render", "lock", "0|1", "The edit lock (0)."},
    {"render", "keys", "FILE", "Plays the run of this key file and draws its end."},
    {"render", "max-ticks", "N", "With --keys: stops after N ticks without an outcome (72000)."},
    {"render", "field", "VIEW",
     "Draws a view of the forces over the picture: arrows, potential or turns; repeatable, drawn "
     "in the order given."},
    {"field", "grid", "N", "The grid's spacing in pixels, from 1 to 1000 (25)."},
    {"runs", "store", "DIR", "The runs store (XDG_DATA_HOME/zeph/runs)."},
    {"trace", "keys", "FILE", "The key file of the run."},
    {"trace", "every", "N", "A line every N ticks (1)."},
    {"trace", "max-ticks", "N", "Stops after N ticks without an outcome (72000)."},
    {"solve", "budget", "SECONDS",
     "Gives up after this much wall time (60), simplifying and grading included: what the budget "
     "cuts short is written as far as it got."},
    {"solve", "jobs", "N", "Searching threads (the number of cores)."},
    {"solve", "max-ticks", "N", "The longest plan in ticks (6000, five simulated minutes)."},
    {"solve", "seed", "S",
     "Seed of the search (1). With --jobs 1 a seed always finds the same plan."},
    {"solve", "out", "KEYFILE",
     "The key file to write (the level file's name and .plan.keys, in the current folder)."},
    {"solve", "grade", nullptr,
     "Searches three quarters of the budget for the plan that clears soonest, then grades the "
     "plan written and, when that is the simplified one, the fastest found: the share of 200 "
     "copies of the plan with every key message moved at random by up to 1, 2 and 4 ticks that "
     "still clear (cut short when the budget ends first)."},
    {"solve", "raw", nullptr,
     "Writes the plan as the search found it; else fewer and shorter key holds that still clear "
     "within 1.5 times its clear time."},
    {"solve", "forgiving", "K|max",
     "Searches a plan that still clears with any one of its key messages moved by up to K ticks "
     "either way, the others in place (none before tick K + 1), or the largest K found within "
     "the budget, and grades it as --grade does (every message moved at once)."},
    {"course", "budget", "SECONDS", "build: the search of each level's par run (60)."},
    {"course", "forgiving-budget", "SECONDS",
     "build: the search of each level's forgiving plan (120)."},
    {"course", "jobs", "N", "build: searching threads (the number of cores)."},
    {"course", "seed", "S", "build: seed of the searches (1)."},
    {"course", "force", nullptr,
     "build: replaces the key files even where they are better than what was found, keeping "
     "each as FILE.old."},
};

// Declares what `command` takes after its name, on a parser that has read the name.
void Declare(QCommandLineParser& parser, const Command& command) {
    // Held as a string_view so that the comparisons below look at the characters. Two const char*
    // would be compared by address.
    const std::string_view name = command.name;
    // Removes the general COMMAND argument, and the next line the description with the synopsis of
    // all commands, so that a command's help speaks of that command alone. The help and version
    // options stay declared.
    parser.clearPositionalArguments();
    parser.setApplicationDescription({});
    // The command's name is itself declared as the first positional argument, because the second
    // parse sees the full command line again. That is why main drops the first positional before
    // filling `args`.
    parser.addPositionalArgument(command.name, command.description);
    for (const Argument& a : ARGUMENTS) {
        if (a.command == name) parser.addPositionalArgument(a.name, a.description);
    }
    for (const Option& o : OPTIONS) {
        if (o.command != name) continue;
        // The constructor with a value name makes an option that takes a value; the other makes a
        // switch, for which isSet is all there is to ask.
        parser.addOption(o.value_name != nullptr
                             ? QCommandLineOption(o.name, o.description, o.value_name)
                             : QCommandLineOption(o.name, o.description));
    }
}

// Exact match, capitals included. The pointer leads into the constant table, so it stays valid for
// the whole program; null means that there is no such command.
const Command* FindCommand(const QString& name) {
    for (const Command& c : COMMANDS) {
        if (name == QLatin1String(c.name)) return &c;
    }
    return nullptr;
}

// A line for each command with its arguments and options ("zeph-cli run LEVEL [--keys FILE]
// ..."), the first after `first_prefix` and the others after `prefix`.
std::string Synopsis(const char* first_prefix, const char* prefix) {
    std::string text;
    for (const Command& c : COMMANDS) {
        const std::string_view name = c.name;
        // `text` is empty only before the first command, which therefore gets the first prefix.
        // The line for field comes out as "zeph-cli field LEVEL [--grid N]" and that for export as
        // "zeph-cli export LEVEL [--full]", each after its prefix.
        text += text.empty() ? first_prefix : prefix;
        text += "zeph-cli ";
        text += name;
        for (const Argument& a : ARGUMENTS) {
            if (a.command == name) text += std::string(" ") + a.name;
        }
        for (const Option& o : OPTIONS) {
            if (o.command != name) continue;
            text += std::string(" [--") + o.name;
            if (o.value_name != nullptr) text += std::string(" ") + o.value_name;
            text += ']';
        }
        text += '\n';
    }
    return text;
}

}  // namespace

// Parses the same arguments twice, since the options depend on the command. The first pass finds
// the command, Declare adds what it takes, and the second reads its options. Version and help are
// answered next, ahead of the command's own checks, so "run --help" works without a LEVEL. Then
// the command runs and its result is the exit status.
int main(int argc, char** argv) {
    QStringList arguments;
    // argv[0] is included because parse() takes the first entry for the program's name and skips
    // it.
    for (int i = 0; i < argc; ++i) arguments << FromBytes(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(
        "Level files, runs and drawing without a window:\n" + Synopsis("  ", "  ") +
        "\"zeph-cli COMMAND --help\" describes a command."));
    const QCommandLineOption help({"h", "help"}, "Shows this help, or a command's after it.");
    const QCommandLineOption version({"v", "version"}, "Shows the version.");
    parser.addOptions({help, version});
    // First the command alone; what follows it is parsed once its options are declared.
    parser.addPositionalArgument(
        "COMMAND", "export, import, run, render, field, runs, trace, solve or course.",
        "COMMAND [ARGUMENTS]");
    // Makes the first pass stop at the command: in "run a.lev --trace" all three words are
    // positional and the undeclared --trace causes no error. An option before the command is still
    // parsed here, so only help and version are accepted there.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // parse() only reports failure, where process() would print its own message and end the
    // program; this way a bad option gets the synopsis and the same exit status as other usage
    // errors.
    if (!parser.parse(arguments)) return Usage(ToBytes(parser.errorText()));
    const Command* command = nullptr;
    if (!parser.positionalArguments().isEmpty()) {
        const QString name = parser.positionalArguments().first();
        command = FindCommand(name);
        if (command == nullptr) return Usage("unknown command " + ToBytes(name));
        Declare(parser, *command);
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
        // Results of the first pass are replaced. Now "run a.lev --trace" gives the positionals
        // "run" and "a.lev" and a set switch. After "--" everything is positional again, so a file
        // name may begin with a dash.
        if (!parser.parse(arguments)) return Usage(ToBytes(parser.errorText()));
    }

    if (parser.isSet(version)) {
        std::cout << "zeph-cli " << ZEPH_VERSION << '\n';
        return 0;
    }
    if (parser.isSet(help)) {
        // The help's usage line names the program as the application's arguments have it.
        QCoreApplication app(argc, argv);
        std::cout << parser.helpText().toStdString();
        return 0;
    }
    if (command == nullptr) return Usage("no command");
    Invocation in{parser, {}, argv[0]};
    // mid(1) leaves out the command's name, which is there because `command` is not null. The
    // commands thus count their own arguments from args[0].
    for (const QString& a : parser.positionalArguments().mid(1)) in.args.push_back(ToBytes(a));
    return command->run(in);
}
