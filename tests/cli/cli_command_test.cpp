// zeph-cli as a user runs it: the executable with arguments, its output and exit status.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/field_overlay.h"
#include "model/scene_file.h"
#include "render/hud.h"
#include "render/image_surface.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::TempDir;
using test::WriteText;

class Cli : public testing::Test {
  protected:
    CliResult Run(const std::vector<std::string>& args) { return test::RunCli(args); }

    std::string Level(const std::string& name, const Scene& scene) {
        const std::string path = dir_ / name;
        EXPECT_TRUE(WriteLevelFile(path, scene, {}).ok);
        return path;
    }

    TempDir dir_;
};

Scene BusyScene() {
    Scene s;
    s.particle.start_x = 120;
    s.particle.start_y = 340;
    s.particle.start_vx = -3;
    s.particle.thrust_x = 6;
    s.particle.charge = -7;
    s.particle.drag = 0.29;
    s.goal = {900, 700, 0, 15};
    s.charges[0] = {50, 60, 1000, 5};
    s.charges[7] = {-5, 70, -300, 7};
    s.charges[8] = {11, 12, 0, 3};  // free, stale position
    s.regions[0] = {400, 300, 100, 50, 0x00C0FFC0};
    s.regions[14] = {10, 20, -5, 30, 0xFFFFFFFF};
    return s;
}

TEST_F(Cli, ExportThenImportThenExportIsTheIdentity) {
    const std::string level = Level("level", BusyScene());
    const CliResult first = Run({"export", level});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("\"format_version\": 16"), std::string::npos);
    EXPECT_NE(first.out.find("\"drag\": 0.29}"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("{\"x\": -5, \"y\": 70, \"charge\": -300, \"radius\": 7}"),
              std::string::npos);
    EXPECT_NE(first.out.find("\"color\": 4294967295}"), std::string::npos);
    EXPECT_NE(first.out.find("\"embedded_objects\": 0\n}"), std::string::npos);

    const std::string json = dir_ / "level.json";
    WriteText(json, first.out);
    const std::string copy = dir_ / "copy";
    const CliResult imported = Run({"import", json, copy});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "");
    const CliResult second = Run({"export", copy});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);

    const OpenResult a = ReadLevelFile(level);
    const OpenResult b = ReadLevelFile(copy);
    ASSERT_TRUE(a.level && b.level);
    EXPECT_EQ(WriteContents(b.level->scene, {}), WriteContents(a.level->scene, {}));
}

TEST_F(Cli, ExportShowsTheLevelAsAFreshProgramHoldsIt) {
    // An empty "Contents" leaves the fresh program's level; a version 12 file scales the thrust.
    StorageNode root;
    root.is_storage = true;
    root.children.resize(1);
    root.children[0].name = "Contents";
    const std::string empty = dir_ / "empty";
    const auto bytes = WriteCompoundFile(root);
    ASSERT_TRUE(bytes);
    std::ofstream(empty, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<long>(bytes->size()));
    const CliResult r = Run({"export", empty});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"format_version\": null"), std::string::npos);
    EXPECT_NE(r.out.find("\"start_x\": 20, \"start_y\": 200"), std::string::npos);

    Scene s;
    s.particle.thrust_x = 5;
    auto contents = WriteContents(s, {});
    contents[1] = 12;
    contents.resize(2484);
    const std::string v12 = dir_ / "v12";
    std::ofstream(v12, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents.data()), static_cast<long>(contents.size()));
    const CliResult old = Run({"export", v12});
    ASSERT_EQ(old.status, 0) << old.err;
    EXPECT_NE(old.out.find("\"thrust_x\": 6,"), std::string::npos) << old.out;
}

// A particle launched straight at the goal, without charges or drag.
Scene StraightShot() {
    Scene s;
    s.particle.start_x = 100;
    s.particle.start_y = 375;
    s.particle.start_vx = 200;
    s.goal = {300, 375, 0, 20};
    return s;
}

TEST_F(Cli, RunReachesTheGoal) {
    const CliResult r = Run({"run", Level("shot", StraightShot())});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const std::string prefix = "Clear! おめでとう  ﾀｲﾑ : ";
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    ASSERT_GE(lines[0].size(), prefix.size() + 3);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "秒");
    // 180 pixels at 200 pixels a second.
    const double t = std::stod(lines[0].substr(prefix.size()));
    EXPECT_GT(t, 0.85);
    EXPECT_LT(t, 0.95);
}

// At rest in the middle: only the held left arrow takes it out of the field.
TEST_F(Cli, RunEndsInGameOverOnlyWithTheKeysHeld) {
    Scene s;
    s.particle.start_x = 500;
    s.particle.start_y = 375;
    s.goal = {900, 100, 0, 5};
    const std::string level = Level("rest", s);
    const std::string keys = dir_ / "keys";
    WriteText(keys, "# push left from the first tick\n1 left down\n\n400 left up\n");
    const CliResult pushed = Run({"run", level, "--keys", keys, "--max-ticks", "300"});
    ASSERT_EQ(pushed.status, 0) << pushed.err;
    EXPECT_EQ(pushed.Lines(), std::vector<std::string>{"Game Over"});

    const CliResult still = Run({"run", level, "--max-ticks", "300"});
    ASSERT_EQ(still.status, 0) << still.err;
    EXPECT_EQ(still.Lines(), std::vector<std::string>{"no outcome after 300 ticks"});

    // The key arrives before the tick it names: released in time, the push is too short.
    WriteText(keys, "1 left down\n2 left up\n");
    EXPECT_EQ(Run({"run", level, "--keys", keys, "--max-ticks", "300"}).Lines(),
              std::vector<std::string>{"no outcome after 300 ticks"});
}

TEST_F(Cli, TracePrintsEachStatusLineAsDrawn) {
    Scene s;
    s.particle.start_x = 500;
    s.particle.start_y = 375;
    s.goal = {900, 100, 0, 5};
    const CliResult r = Run({"run", Level("rest", s), "--max-ticks", "45", "--trace"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.Lines();
    ASSERT_GE(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines.back(), "no outcome after 45 ticks");
    const std::string rest = "\t(" + FormatNumber(500) + "," + FormatNumber(375) + ")\t(" +
                             FormatNumber(0) + "," + FormatNumber(0) + ")\t(" + FormatNumber(0) +
                             "," + FormatNumber(0) + ")";
    EXPECT_EQ(lines[0], FormatRightAligned(0, 8) + rest);
    EXPECT_EQ(lines[lines.size() - 2], FormatRightAligned(2, 8) + rest);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 3) << lines[i];
    }

    // The last status line before an end message shows the final state.
    const CliResult shot = Run({"run", Level("shot", StraightShot()), "--trace"});
    const auto shot_lines = shot.Lines();
    ASSERT_GE(shot_lines.size(), 2u);
    EXPECT_EQ(shot_lines.back().rfind("Clear!", 0), 0u);
    EXPECT_NE(shot_lines[shot_lines.size() - 2].find('\t'), std::string::npos);
}

TEST_F(Cli, RenderDrawsTheOverlayOfOverlappingRegions) {
    Scene s;
    s.regions[0] = {300, 300, 100, 60, 0x00112233};
    s.regions[1] = {340, 300, -50, 60, 0x00445566};
    const std::string level = Level("regions", s);
    const std::string png = dir_ / "out.png";
    const CliResult r = Run({"render", level, png});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.width(), 1000);
    ASSERT_EQ(image.height(), 750);
    const auto at = [&](int x, int y) { return FromQRgb(image.pixel(x, y)); };
    EXPECT_EQ(at(320, 300), RegionColor(100 + -50));
    EXPECT_EQ(at(250, 300), 0x00112233u);
    EXPECT_EQ(at(390, 300), 0x00445566u);
    EXPECT_EQ(at(700, 600), WHITE);

    // The whole image is the redraw of the field, pixel for pixel.
    const std::string unlocked = dir_ / "unlocked.png";
    ASSERT_EQ(Run({"render", level, unlocked, "--lock", "0", "--mode", "4"}).status, 0);
    QImage marked(QString::fromStdString(unlocked));
    int differing = 0;
    for (int y = 0; y < 750; ++y) {
        for (int x = 0; x < 1000; ++x) differing += marked.pixel(x, y) != image.pixel(x, y);
    }
    EXPECT_GT(differing, 0);  // the edit-mode marker, drawn only while editing is allowed
    for (int y = 100; y < 750; ++y) {
        for (int x = 0; x < 1000; ++x) ASSERT_EQ(marked.pixel(x, y), image.pixel(x, y));
    }
}

TEST_F(Cli, UsageAndInputErrorsExitWithStatus2) {
    const std::string level = Level("level", BusyScene());
    const std::string bad_json = dir_ / "bad.json";
    WriteText(bad_json, "{\"format_version\": 16,}");
    const std::string short_json = dir_ / "short.json";
    std::string exported = Run({"export", level}).out;
    const auto cut = exported.find("    {\"x\": 50");
    ASSERT_NE(cut, std::string::npos);
    WriteText(short_json, exported.erase(cut, exported.find('\n', cut) + 1 - cut));
    const std::string bad_keys = dir_ / "keys";
    WriteText(bad_keys, "1 left sideways\n");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"export"},
        {"export", level, level},
        {"export", dir_ / "missing"},
        {"import", bad_json},
        {"import", bad_json, dir_ / "out"},
        {"import", short_json, dir_ / "out"},
        {"import", dir_ / "missing.json", dir_ / "out"},
        {"run"},
        {"run", level, "--max-ticks"},
        {"run", level, "--max-ticks", "-1"},
        {"run", level, "--bogus"},
        {"run", level, level},
        {"run", level, "--keys", bad_keys},
        {"render", level},
        {"render", level, dir_ / "x.png", "--mode", "5"},
        {"render", level, dir_ / "x.png", "--overlay", "2"},
        {"render", level, dir_ / "no/x.png"},
    };
    for (const auto& args : cases) {
        const CliResult r = Run(args);
        std::string shown;
        for (const auto& a : args) shown += " " + a;
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err, "") << shown;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
}  // namespace zeph
