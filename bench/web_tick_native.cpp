// web_tick_native LEVELS_DIR KEYS_DIR [ROUNDS]: the course's par runs played headless as zeph-cli
// run plays them, ROUNDS times (5), and the time per tick, on the path ZEPH_SUBSTEP_PATH names
// (the fastest otherwise). bench/web_tick.mjs times the same runs in the WebAssembly core.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "course/run_command.h"
#include "model/key_script.h"
#include "model/scene_file.h"
#include "sim/substep.h"

int main(int argc, char** argv) {
    using namespace zeph;
    if (argc < 3) {
        std::cerr << "usage: web_tick_native LEVELS_DIR KEYS_DIR [ROUNDS]\n";
        return 2;
    }
    const std::string levels = argv[1];
    const std::string keys_dir = argv[2];
    const int rounds = argc > 3 ? std::stoi(argv[3]) : 5;
    std::ifstream course_file(keys_dir + "/course.txt");
    std::vector<std::string> course;
    for (std::string stem; std::getline(course_file, stem);) {
        if (!stem.empty()) course.push_back(stem);
    }
    struct Case {
        LoadedLevel level;
        std::vector<KeyEvent> keys;
    };
    std::vector<Case> cases;
    for (const std::string& stem : course) {
        OpenResult opened = ReadLevelFile(levels + "/" + stem);
        std::ifstream keys_file(keys_dir + "/" + stem + ".keys");
        std::stringstream text;
        text << keys_file.rdbuf();
        std::string error;
        const auto script = ReadKeyScript(text.str(), error);
        if (!opened.level || !script) {
            std::cerr << stem << ": cannot be read\n";
            return 1;
        }
        cases.push_back({*opened.level, script->events});
    }
    long long ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const Case& c : cases) {
            auto world = MakeWorld();
            ApplyLoadedLevel(*world, c.level);
            RunOptions options;
            options.keys = c.keys;
            std::ostringstream out;
            ticks += RunLevel(*world, options, out).recorded.notes.ticks.value_or(0);
        }
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::cout << "native " << SubstepPathName(ActiveSubstepPath()) << ": " << ticks << " ticks, "
              << spent.count() / static_cast<double>(ticks) << " us per tick\n";
    return 0;
}
