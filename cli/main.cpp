// zeph-cli: the game's level files, runs and drawing without a window.
#include <QGuiApplication>
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/json.h"
#include "cli/level_json.h"
#include "cli/path_check.h"
#include "cli/render_command.h"
#include "cli/run_command.h"
#include "model/scene_file.h"
#include "model/world.h"

namespace {

using namespace zeph;

constexpr int EXIT_FAILED = 2;

constexpr const char* USAGE =
    "usage: zeph-cli export LEVEL\n"
    "       zeph-cli import JSON OUT\n"
    "       zeph-cli run LEVEL [--keys FILE] [--max-ticks N] [--trace]\n"
    "       zeph-cli render LEVEL OUT.png [--mode 1-4] [--overlay 0|1] [--lock 0|1]\n";

int Fail(const std::string& message) {
    std::cerr << "zeph-cli: " << message << '\n';
    return EXIT_FAILED;
}

int Usage(const std::string& message) {
    std::cerr << "zeph-cli: " << message << '\n' << USAGE;
    return EXIT_FAILED;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
    const InputFile file = ReadInputFile(path);
    if (!file.bytes) {
        error = path + ": " + file.error;
        return std::nullopt;
    }
    return std::string(file.bytes->begin(), file.bytes->end());
}

std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min || v > max) {
        return std::nullopt;
    }
    return v;
}

// A level opened into a freshly started program.
struct OpenedLevel {
    std::unique_ptr<World> world;
    LoadedLevel level;
};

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
    OpenedLevel opened{MakeWorld(), std::move(*r.level)};
    ApplyLoadedLevel(*opened.world, opened.level);
    return opened;
}

int Export(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("export takes one LEVEL");
    std::string error;
    const auto opened = OpenLevel(args[0], error);
    if (!opened) return Fail(error);
    const LoadedLevel& l = opened->level;
    std::cout << LevelToJson(opened->world->scene,
                             l.has_scene ? std::optional<std::int32_t>(l.version) : std::nullopt,
                             l.embedded.count);
    return 0;
}

int Import(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage("import takes JSON and OUT");
    std::string error;
    const auto text = ReadTextFile(args[0], error);
    if (!text) return Fail(error);
    if (const auto problem = OutputPathProblem(args[1])) return Fail(args[1] + ": " + *problem);
    const JsonParseResult parsed = ParseJson(*text);
    if (!parsed.value) return Fail(args[0] + ": " + parsed.error);
    auto world = MakeWorld();
    if (const auto error = LevelFromJson(*parsed.value, world->scene)) {
        return Fail(args[0] + ": " + *error);
    }
    const SaveResult saved = WriteLevelFile(args[1], world->scene, {});
    if (!saved.ok) return Fail(args[1] + ": " + saved.error);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    std::optional<std::string> level;
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--trace") {
            options.trace = true;
        } else if (a == "--keys" || a == "--max-ticks") {
            if (i + 1 == args.size()) return Usage(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "--max-ticks") {
                const auto n = WholeNumber(value, 0, 1LL << 40);
                if (!n) return Usage("--max-ticks takes a whole number");
                options.max_ticks = *n;
            } else {
                std::string error;
                const auto text = ReadTextFile(value, error);
                if (!text) return Fail(error);
                auto keys = ParseKeyScript(*text, error);
                if (!keys) return Fail(value + ": " + error);
                options.keys = std::move(*keys);
            }
        } else if (a.rfind("--", 0) == 0 || level) {
            return Usage("unexpected argument " + a);
        } else {
            level = a;
        }
    }
    if (!level) return Usage("run takes a LEVEL");
    std::string error;
    auto opened = OpenLevel(*level, error);
    if (!opened) return Fail(error);
    RunLevel(*opened->world, options, std::cout);
    return 0;
}

int Render(const std::vector<std::string>& args, int& argc, char** argv) {
    std::vector<std::string> positional;
    long long mode = MODE_CHARGE, overlay = 0, lock = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        long long* target = a == "--mode"      ? &mode
                            : a == "--overlay" ? &overlay
                            : a == "--lock"    ? &lock
                                               : nullptr;
        if (target != nullptr) {
            if (i + 1 == args.size()) return Usage(a + " needs a value");
            const auto v = WholeNumber(args[++i], a == "--mode" ? 1 : 0, a == "--mode" ? 4 : 1);
            if (!v) return Usage(a == "--mode" ? "--mode takes 1 to 4" : a + " takes 0 or 1");
            *target = *v;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unexpected argument " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return Usage("render takes LEVEL and OUT.png");
    std::string error;
    auto opened = OpenLevel(positional[0], error);
    if (!opened) return Fail(error);
    const std::string& png = positional[1];
    if (const auto problem = OutputPathProblem(png)) return Fail(png + ": " + *problem);
    World& world = *opened->world;
    world.edit_mode = static_cast<std::int32_t>(mode);
    world.overlay_mode = static_cast<std::int32_t>(overlay);
    world.edit_lock = static_cast<std::int32_t>(lock);
    // Text needs the font database of a GUI application; nothing is shown, and Qt's notes about
    // the session (no runtime folder and the like) are no concern of a command-line tool.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);
    if (!RenderLevelPng(world, png)) return Fail(png + ": cannot be written");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "export") return Export(args);
    if (command == "import") return Import(args);
    if (command == "run") return Run(args);
    if (command == "render") return Render(args, argc, argv);
    return Usage("unknown command " + command);
}
