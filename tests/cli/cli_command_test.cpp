// zeph-cli as a user runs it: the executable with arguments, its output and exit status.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/overlap_pixels.h"
#include "model/scene_file.h"
#include "render/hud.h"
#include "render/image_surface.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::StraightShot;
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
    s.particle.launch.start_x = 120;
    s.particle.launch.start_y = 340;
    s.particle.launch.start_vx = -3;
    s.particle.thrust_x = 6;
    s.particle.launch.charge = -7;
    s.particle.launch.drag = 0.29;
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
    const CliResult first = Run({"export", "--full", level});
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
    const CliResult second = Run({"export", "--full", copy});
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
    const CliResult r = Run({"export", "--full", empty});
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
    const CliResult old = Run({"export", "--full", v12});
    ASSERT_EQ(old.status, 0) << old.err;
    EXPECT_NE(old.out.find("\"thrust_x\": 6,"), std::string::npos) << old.out;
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
    s.particle.launch.start_x = 500;
    s.particle.launch.start_y = 375;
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
    s.particle.launch.start_x = 500;
    s.particle.launch.start_y = 375;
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

TEST_F(Cli, RenderDrawsTheOverlapPixelsOfOverlappingRegions) {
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
    // 61 point charges.
    const std::string long_json = dir_ / "long.json";
    std::string exported = Run({"export", "--full", level}).out;
    const auto line = exported.find("    {\"x\": 50");
    ASSERT_NE(line, std::string::npos);
    WriteText(long_json,
              exported.insert(line, exported.substr(line, exported.find('\n', line) + 1 - line)));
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
        {"import", long_json, dir_ / "out"},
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

// Every usage error as it reads: its message on the first line, then the synopsis.
TEST_F(Cli, UsageErrorsGiveTheirMessageThenTheSynopsis) {
    const std::string synopsis =
        "usage: zeph-cli export LEVEL [--full]\n"
        "       zeph-cli import JSON OUT [--allow-any]\n"
        "       zeph-cli run LEVEL [--keys FILE] [--max-ticks N] [--trace] [--record FILE] "
        "[--save] [--store DIR]\n"
        "       zeph-cli render LEVEL OUT.png [--mode 1-4] [--overlay 0|1] [--lock 0|1] "
        "[--keys FILE] [--max-ticks N] [--field VIEW]\n"
        "       zeph-cli field LEVEL [--grid N]\n"
        "       zeph-cli runs LEVEL [--store DIR]\n"
        "       zeph-cli trace LEVEL [--keys FILE] [--every N] [--max-ticks N]\n"
        "       zeph-cli solve LEVEL [--budget SECONDS] [--jobs N] [--max-ticks N] [--seed S] "
        "[--out KEYFILE] [--grade] [--raw] [--forgiving K|max]\n"
        "       zeph-cli course build|check FOLDER [--budget SECONDS] [--forgiving-budget "
        "SECONDS] [--jobs N] [--seed S] [--force]\n";
    const std::string level = Level("level", BusyScene());
    const std::string png = dir_ / "x.png";
    struct UsageCase {
        std::vector<std::string> args;
        std::string message;
    };
    const UsageCase cases[] = {
        {{}, "no command"},
        {{"bogus"}, "unknown command bogus"},
        {{"--trace", "run", level}, "Unknown option 'trace'."},
        {{"export"}, "export takes one LEVEL"},
        {{"export", level, level}, "export takes one LEVEL"},
        {{"import", level}, "import takes JSON and OUT"},
        {{"run"}, "run takes a LEVEL"},
        {{"run", level, png}, "unexpected argument " + png},
        {{"run", level, "--max-ticks"}, "Missing value after '--max-ticks'."},
        {{"run", level, "--max-ticks", "1.5"},
         "--max-ticks takes a whole number from 0 to 1099511627776"},
        {{"run", level, "--max-ticks", "1099511627777"},
         "--max-ticks takes a whole number from 0 to 1099511627776"},
        {{"run", level, "--trace=1"}, "Unexpected value after '--trace'."},
        {{"run", level, "--mode", "1"}, "Unknown option 'mode'."},
        {{"render", level}, "render takes LEVEL and OUT.png"},
        {{"render", level, png, "--mode", "0"}, "--mode takes 1 to 4"},
        {{"render", level, png, "--overlay", "-1"}, "--overlay takes 0 or 1"},
        {{"render", level, png, "--lock", "2"}, "--lock takes 0 or 1"},
        {{"render", level, png, "--max-ticks", "-1"},
         "--max-ticks takes a whole number from 0 to 1099511627776"},
        {{"render", level, png, "--max-ticks", "1099511627777"},
         "--max-ticks takes a whole number from 0 to 1099511627776"},
        {{"course", "build"}, "course takes build or check, and a FOLDER"},
        {{"course", "make", dir_.path().string()}, "course takes build or check, and a FOLDER"},
        {{"course", "check", dir_.path().string(), "--force"}, "course check takes no --force"},
        {{"course", "build", dir_.path().string(), "--budget", "0"},
         "--budget and --forgiving-budget take a number of seconds above 0"},
        {{"runs"}, "runs takes one LEVEL"},
        {{"runs", level, "--keys", level}, "Unknown option 'keys'."},
        {{"trace", level, "--every", "0"}, "--every takes a whole number from 1 to 1099511627776"},
        {{"trace", level, "--every", "1099511627777"},
         "--every takes a whole number from 1 to 1099511627776"},
        {{"trace", level, "--max-ticks", "x"},
         "--max-ticks takes a whole number from 0 to 1099511627776"},
        {{"trace"}, "trace takes one LEVEL"},
    };
    for (const UsageCase& c : cases) {
        const CliResult r = Run(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += " " + a;
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err, "zeph-cli: " + c.message + "\n" + synopsis) << shown;
    }
    EXPECT_FALSE(fs::exists(png));
}

TEST_F(Cli, HelpAndVersionGoToStdoutWithStatus0) {
    const CliResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0) << version.Describe();
    EXPECT_EQ(version.out, std::string("zeph-cli ") + ZEPH_VERSION + "\n");
    EXPECT_EQ(Run({"-v"}).out, version.out);
    EXPECT_EQ(Run({"run", "-v"}).out, version.out);

    // The overview shows every command; a command's help shows its arguments and options.
    struct HelpCase {
        std::vector<std::string> args;
        std::vector<std::string> shows;
    };
    const HelpCase cases[] = {
        {{"--help"},
         {"[options] COMMAND [ARGUMENTS]\n", "  zeph-cli export LEVEL [--full]\n",
          "  zeph-cli import JSON OUT [--allow-any]\n",
          "  zeph-cli run LEVEL [--keys FILE] [--max-ticks N] [--trace] [--record FILE] [--save] "
          "[--store DIR]\n",
          "  zeph-cli render LEVEL OUT.png [--mode 1-4] [--overlay 0|1] [--lock 0|1] [--keys FILE] "
          "[--max-ticks N] [--field VIEW]\n",
          "  zeph-cli field LEVEL [--grid N]\n", "  zeph-cli runs LEVEL [--store DIR]\n",
          "  zeph-cli trace LEVEL [--keys FILE] [--every N] [--max-ticks N]\n",
          "  zeph-cli solve LEVEL [--budget SECONDS] [--jobs N] [--max-ticks N] [--seed S] "
          "[--out KEYFILE] [--grade] [--raw] [--forgiving K|max]\n"}},
        {{"-h"}, {"[options] COMMAND [ARGUMENTS]\n"}},
        {{"export", "--help"}, {"[options] export LEVEL\n"}},
        {{"import", "-h"}, {"[options] import JSON OUT\n"}},
        {{"-h", "run"}, {"[options] run LEVEL\n", "--keys <FILE>", "--max-ticks <N>", "--trace"}},
        {{"solve", "--help"},
         {"[options] solve LEVEL\n", "--budget <SECONDS>", "--jobs <N>", "--max-ticks <N>",
          "--seed <S>", "--out <KEYFILE>", "--grade", "--raw", "--forgiving <K|max>"}},
        {{"render", "x", "--help"},
         {"[options] render LEVEL OUT.png\n", "--mode <1-4>", "--overlay <0|1>", "--lock <0|1>"}},
    };
    for (const HelpCase& c : cases) {
        const CliResult r = Run(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += " " + a;
        EXPECT_EQ(r.status, 0) << shown << ": " << r.Describe();
        EXPECT_EQ(r.err, "") << shown;
        EXPECT_EQ(r.out.rfind("Usage: ", 0), 0u) << shown << ":\n" << r.out;
        for (const std::string& part : c.shows) {
            EXPECT_NE(r.out.find(part), std::string::npos) << shown << " lacks " << part;
        }
    }
}

// A path is bytes: one that is not UTF-8 reaches the file system as it was given.
TEST_F(Cli, PathsNeedNotBeUtf8) {
    const std::string level = Level("level\xFF\xFE", BusyScene());
    const CliResult exported = Run({"export", level});
    ASSERT_EQ(exported.status, 0) << exported.Describe();
    const std::string json = dir_ / "level\xE9.json";
    WriteText(json, exported.out);
    const std::string copy = dir_ / "copy\xC3(";
    const CliResult imported = Run({"import", json, copy});
    ASSERT_EQ(imported.status, 0) << imported.Describe();
    EXPECT_EQ(Run({"export", copy}).out, exported.out);
    const std::string keys = dir_ / "keys\x80";
    WriteText(keys, "1 left down\n");
    const CliResult run = Run({"run", copy, "--keys", keys, "--max-ticks", "1"});
    EXPECT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.Lines(), std::vector<std::string>{"no outcome after 1 ticks"});
}

// A JSON document the level cannot come from names what is wrong, on one line.
TEST_F(Cli, ImportSaysWhyTheDocumentIsRefused) {
    const std::string exported = Run({"export", "--full", Level("level", BusyScene())}).out;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = exported;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct RefusedCase {
        std::string json;
        std::string error;
    };
    const RefusedCase cases[] = {
        {with("\"start_x\": 120", "\"start_x\": 1e400"), "particle.start_x is out of range"},
        {with("{\"x\": -5", "{\"x\": -5e-400"), "charges[7].x is out of range"},
        {with("\"drag\": 0.29}", "\"drag\": 0.29, \"drag\": 0.3}"), "particle has \"drag\" twice"},
        {with("\"color\": 4294967295}", "\"color\": 4294967296}"),
         "regions[14].color must be an integer from 0 to 4294967295"},
        {with("\"embedded_objects\": 0", "\"embedded_objects\": 1"),
         "embedded_objects must be 0: embedded objects cannot be imported"},
        {"\xEF\xBB\xBF" + exported, "a byte order mark before the value"},
    };
    const std::string json = dir_ / "level.json";
    const std::string out = dir_ / "out";
    for (const RefusedCase& c : cases) {
        WriteText(json, c.json);
        const CliResult r = Run({"import", json, out});
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_EQ(r.err, "zeph-cli: " + json + ": " + c.error + "\n");
    }
    EXPECT_FALSE(fs::exists(out));

    WriteText(json, exported + "}");
    const CliResult trailing = Run({"import", json, out});
    EXPECT_EQ(trailing.status, 2);
    const std::string start = "zeph-cli: " + json + ": parse error at line ";
    EXPECT_EQ(trailing.err.rfind(start, 0), 0u) << trailing.err;
    EXPECT_EQ(trailing.err.find('\n'), trailing.err.size() - 1) << trailing.err;
}

}  // namespace
}  // namespace zeph
