// zeph-cli import against what a level file can hold: 32-bit whole numbers, the drag x 100, a
// charge or strength of 0 for a free slot. A value that does not fit, or that would free a used
// slot, is refused; one that is stored otherwise than given is written with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "edit/json/level_json.h"
#include "model/scene_file.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::TempDir;

// Whole values everywhere, a used point charge in slot 3 and a used region in slot 2.
Scene WholeScene() {
    Scene s;
    s.particle.launch.start_x = 120;
    s.particle.launch.start_y = 340;
    s.particle.launch.drag = 0.07;
    s.goal = {900, 700, 0, 15};
    s.charges[3] = {50, 60, 1000, 7};
    s.regions[2] = {400, 300, 100, 50, 0x00C0FFC0};
    return s;
}

const std::string kFits =
    " does not fit the level file, which holds it as a whole number from -2147483648 to "
    "2147483647";
const std::string kFitsPercent =
    " does not fit the level file, which holds it x 100 as a whole number from -2147483648 to "
    "2147483647";
const std::string kFrees = " would be stored as 0, which frees the slot";

struct ImportCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool refused;
    std::vector<std::string> lines;  // on stderr, each after "zeph-cli: JSON: "
    // For a written level: the member changed, read back from the file, and its expected value.
    std::function<double(const Scene&)> member;
    double stored = 0;
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

double StartX(const Scene& s) { return s.particle.launch.start_x; }
double Charge3(const Scene& s) { return s.charges[3].charge; }
double Charge3X(const Scene& s) { return s.charges[3].x; }
double Drag(const Scene& s) { return s.particle.launch.drag; }

class Import : public testing::TestWithParam<ImportCase> {
  protected:
    TempDir dir_;
};

TEST_P(Import, RefusesWhatTheFileCannotHoldAndWarnsOfWhatItChanges) {
    const ImportCase& c = GetParam();
    Scene scene = WholeScene();
    c.change(scene);
    const std::string json = dir_ / "level.json";
    const std::string out = dir_ / "level";
    test::WriteText(json, LevelToJson(scene, LEVEL_FORMAT_VERSION, 0));

    const CliResult r = test::RunCli({"import", json, out});
    std::string expected;
    for (const std::string& line : c.lines) expected += "zeph-cli: " + json + ": " + line + "\n";
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
    if (c.refused) {
        EXPECT_EQ(r.status, 2) << r.Describe();
        EXPECT_FALSE(fs::exists(out));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.Describe();
    const OpenResult opened = ReadLevelFile(out);
    ASSERT_TRUE(opened.level) << opened.error;
    if (c.member) {
        EXPECT_EQ(c.member(opened.level->scene), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, Import,
    testing::Values(ImportCase{"Whole", [](Scene&) {}, false, {}, StartX, 120},
                    ImportCase{"FractionCutOff",
                               [](Scene& s) { s.particle.launch.start_vx = 0.5; },
                               false,
                               {"particle.start_vx 0.5 is stored as 0"},
                               [](const Scene& s) { return s.particle.launch.start_vx; },
                               0},
                    ImportCase{"NegativeFractionCutTowardZero",
                               [](Scene& s) { s.charges[3].y = -7.9; },
                               false,
                               {"charges[3].y -7.9 is stored as -7"},
                               [](const Scene& s) { return s.charges[3].y; },
                               -7},
                    ImportCase{"TopOfTheRange",
                               [](Scene& s) { s.charges[3].x = 2147483647.5; },
                               false,
                               {"charges[3].x 2147483647.5 is stored as 2147483647"},
                               Charge3X,
                               2147483647},
                    ImportCase{"BottomOfTheRange",
                               [](Scene& s) { s.charges[3].x = -2147483648.75; },
                               false,
                               {"charges[3].x -2147483648.75 is stored as -2147483648"},
                               Charge3X,
                               -2147483648.0},
                    ImportCase{"AboveTheRange",
                               [](Scene& s) { s.particle.launch.start_x = 2147483648; },
                               true,
                               {"particle.start_x 2147483648" + kFits},
                               nullptr},
                    ImportCase{"BelowTheRange",
                               [](Scene& s) { s.particle.launch.start_x = -2147483649; },
                               true,
                               {"particle.start_x -2147483649" + kFits},
                               nullptr},
                    ImportCase{"HugeCharge",
                               [](Scene& s) { s.charges[3].charge = 1e300; },
                               true,
                               {"charges[3].charge 1e+300" + kFits},
                               nullptr},
                    ImportCase{"HugeRadius",
                               [](Scene& s) { s.charges[3].radius = 3e9; },
                               true,
                               {"charges[3].radius 3e+09" + kFits},
                               nullptr},
                    ImportCase{"TinyChargeFreesTheSlot",
                               [](Scene& s) { s.charges[3].charge = 1e-300; },
                               true,
                               {"charges[3].charge 1e-300" + kFrees},
                               nullptr},
                    ImportCase{"ChargeBelowOneFreesTheSlot",
                               [](Scene& s) { s.charges[3].charge = 0.4; },
                               true,
                               {"charges[3].charge 0.4" + kFrees},
                               nullptr},
                    ImportCase{"NegativeChargeAboveMinusOneFreesTheSlot",
                               [](Scene& s) { s.charges[3].charge = -0.9; },
                               true,
                               {"charges[3].charge -0.9" + kFrees},
                               nullptr},
                    ImportCase{"StrengthBelowOneFreesTheSlot",
                               [](Scene& s) { s.regions[2].strength = 0.25; },
                               true,
                               {"regions[2].strength 0.25" + kFrees},
                               nullptr},
                    ImportCase{"ChargeCut",
                               [](Scene& s) { s.charges[3].charge = -1.5; },
                               false,
                               {"charges[3].charge -1.5 is stored as -1"},
                               Charge3,
                               -1},
                    // A free slot stays free; its stale position is stored as any other value.
                    ImportCase{"FreeSlotStaysFree",
                               [](Scene& s) {
                                   s.charges[5] = {0.5, 3, 0, 0};
                               },
                               false,
                               {"charges[5].x 0.5 is stored as 0"},
                               [](const Scene& s) { return s.charges[5].charge; },
                               0},
                    // The particle's charge frees no slot.
                    ImportCase{"ParticleChargeBelowOne",
                               [](Scene& s) { s.particle.launch.charge = 0.4; },
                               false,
                               {"particle.charge 0.4 is stored as 0"},
                               [](const Scene& s) { return s.particle.launch.charge; },
                               0},
                    ImportCase{"HugeDrag",
                               [](Scene& s) { s.particle.launch.drag = 1e9; },
                               true,
                               {"particle.drag 1e+09" + kFitsPercent},
                               nullptr},
                    ImportCase{"DragJustAboveTheRange",
                               [](Scene& s) { s.particle.launch.drag = 21474836.48; },
                               true,
                               {"particle.drag 21474836.48" + kFitsPercent},
                               nullptr},
                    ImportCase{"DragOfAWholePercent",
                               [](Scene& s) { s.particle.launch.drag = 0.57; },
                               false,
                               {},
                               Drag,
                               57 * 0.01},
                    ImportCase{"DragWithAFractionOfAPercent",
                               [](Scene& s) { s.particle.launch.drag = 0.573; },
                               false,
                               {"particle.drag 0.573 is stored as 0.57"},
                               Drag,
                               57 * 0.01},
                    ImportCase{
                        "OneLineForEachChangeInFileOrder",
                        [](Scene& s) {
                            s.goal.radius = 2.5;
                            s.particle.launch.start_vx = 0.5;
                            s.regions[2].x = 10.25;
                        },
                        false,
                        {"particle.start_vx 0.5 is stored as 0", "goal.radius 2.5 is stored as 2",
                         "regions[2].x 10.25 is stored as 10"},
                        nullptr},
                    // The first value that cannot be held is all that is said, warnings or not.
                    ImportCase{"ARefusalAlone",
                               [](Scene& s) {
                                   s.particle.launch.start_vx = 0.5;
                                   s.regions[2].strength = 0.5;
                                   s.regions[4].radius = 1e10;
                               },
                               true,
                               {"regions[2].strength 0.5" + kFrees},
                               nullptr}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
