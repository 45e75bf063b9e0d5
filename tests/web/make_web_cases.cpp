// make_web_cases DIR COUNT: writes COUNT random levels (case_NNN, a bare "Contents" stream) and
// a random key file for each (case_NNN.keys) into DIR (made if missing), from the sim tests' random
// scenes and a fixed seed, so that the native and the WebAssembly core can be compared on the same
// runs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "model/key_script.h"
#include "model/scene_file.h"
#include "tests/sim/random_scenes.h"

namespace {

// Mostly calm scenes, whose runs last; one in four with edge values in its fields.
zeph::Scene CaseScene(zeph::test::SceneMaker& maker, int index) {
    zeph::Scene s = index % 4 == 0 ? maker.Make(0.05) : maker.Make(0, true);
    zeph::LaunchSettings& launch = s.particle.launch;
    launch.start_x = s.particle.x;
    launch.start_y = s.particle.y;
    launch.start_vx = s.particle.vx;
    launch.start_vy = s.particle.vy;
    return s;
}

// Up to 24 key messages over the first 300 ticks, some of them on the same tick.
zeph::KeyScript CaseKeys(zeph::test::SceneMaker& maker) {
    zeph::KeyScript script;
    long long tick = 1;
    const int count = maker.Below(25);
    for (int i = 0; i < count; ++i) {
        tick += maker.Below(4) == 0 ? 0 : 1 + maker.Below(25);
        script.events.push_back(
            {tick, zeph::ALL_ARROWS[static_cast<std::size_t>(maker.Below(4))], maker.Chance(0.6)});
    }
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_web_cases DIR COUNT\n";
        return 2;
    }
    const std::string dir = argv[1];
    const int count = std::stoi(argv[2]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    zeph::test::SceneMaker maker(0x7a65706877656231);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/case_%03d", i);
        const zeph::Scene scene = CaseScene(maker, i);
        const std::vector<std::uint8_t> contents = zeph::WriteContents(scene, {});
        std::ofstream level(dir + name, std::ios::binary);
        level.write(reinterpret_cast<const char*>(contents.data()),
                    static_cast<std::streamsize>(contents.size()));
        std::ofstream keys(dir + name + ".keys", std::ios::binary);
        keys << zeph::WriteKeyScript(CaseKeys(maker));
        if (!level || !keys) {
            std::cerr << "make_web_cases: " << dir << name << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
