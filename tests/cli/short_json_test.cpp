// Levels written by hand: the short JSON form, the values import fills in as the editor does,
// what import refuses and warns of, and export's short form, which imports to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "edit/json/import_check.h"
#include "edit/json/json.h"
#include "edit/json/level_json.h"
#include "edit/pointer_edit.h"
#include "edit/scene_slots.h"
#include "model/overlap_pixels.h"
#include "model/scene_file.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::TempDir;

// Answers each object dialog with fixed values.
class FixedAnswers final : public EditorHost {
  public:
    // Set by the test before each click; the dialog that opens takes them over as if they had been
    // typed in.
    double charge = 0, strength = 0, radius = 0;
    // Filling in the fields and returning true acts like closing the dialog with OK. The start and
    // goal dialogs return false and change nothing, as the test places neither.
    bool DoModal(ChargeDlgData& d) override {
        d.m_charge = charge;
        return true;
    }
    bool DoModal(StartDlgData&) override { return false; }
    bool DoModal(GoalDlgData&) override { return false; }
    bool DoModal(RegionDlgData& d) override {
        d.m_strength = strength;
        d.m_radius = radius;
        return true;
    }
    void InvalidateWithoutErase() override {}
};

// Problems are reported with EXPECT, as the function has to return a scene. The JSON is applied to
// the scene of a newly made world, and text that does not parse gives that scene unchanged.
// derived may be null when the caller does not ask which members were filled in.
Scene FromJson(const std::string& text, DerivedMembers* derived = nullptr) {
    const JsonParseResult parsed = ParseJson(text);
    EXPECT_TRUE(parsed.value) << parsed.error;
    auto world = MakeWorld();
    if (!parsed.value) return world->scene;
    const auto error = LevelFromJson(*parsed.value, world->scene, derived);
    EXPECT_FALSE(error) << *error;
    return world->scene;
}

// The charge and the region strength of one case. The region's radius is fixed in the test,
// because only its colour is derived.
struct Derived {
    double charge;
    double strength;
};

void PrintTo(const Derived& d, std::ostream* os) {
    *os << "charge " << d.charge << ", strength " << d.strength;
}

class DerivedLikeTheEditor : public testing::TestWithParam<Derived> {};

// A charge and a region placed with the editor's dialogs, and the same two written in the short
// form without radius or colour: the same scene, and the same level file.
TEST_P(DerivedLikeTheEditor, RadiusAndColour) {
    const Derived& d = GetParam();
    auto world = MakeWorld();
    world->edit_lock = 0;
    // Goal and positions are repeated in the JSON below. They have to agree, since the last check
    // compares the whole level file.
    world->scene.goal = {500, 400, 0, 30};
    FixedAnswers host;
    NullSurface surface;
    host.charge = d.charge;
    // The mode decides what the next click places, so the answers and the mode are set before each
    // click.
    world->edit_mode = MODE_CHARGE;
    ASSERT_TRUE(OnLButtonDown(*world, host, surface, 200, 300));
    host.strength = d.strength;
    host.radius = 80;
    world->edit_mode = MODE_REGION;
    ASSERT_TRUE(OnLButtonDown(*world, host, surface, 700, 500));

    std::ostringstream json;
    // The numbers are written with FormatJsonNumber because the stream's default of six digits
    // would not keep every value exactly.
    json << R"({"goal": {"x": 500, "y": 400, "radius": 30}, "charges": [{"x": 200, "y": 300, )"
         << R"("charge": )" << *FormatJsonNumber(d.charge) << R"(}], "regions": [{"x": 700, )"
         << R"("y": 500, "strength": )" << *FormatJsonNumber(d.strength) << R"(, "radius": 80}]})";
    DerivedMembers derived;
    const Scene imported = FromJson(json.str(), &derived);
    EXPECT_EQ(imported.charges[0].radius, world->scene.charges[0].radius);
    // Compared with the editor's result and with the function itself, so the three cannot drift
    // apart unnoticed.
    EXPECT_EQ(imported.charges[0].radius, ChargeRadius(d.charge));
    EXPECT_EQ(imported.regions[0].color, world->scene.regions[0].color);
    EXPECT_EQ(imported.regions[0].color, RegionColor(d.strength));
    // The import reports which slots it filled in. Slot 0 lacked both members; slot 1 is not in
    // the JSON and must not be reported.
    EXPECT_TRUE(derived.charge_radius[0] && derived.region_color[0]);
    EXPECT_FALSE(derived.charge_radius[1] || derived.region_color[1]);
    // Covers everything not compared one by one, down to the bytes of the file.
    EXPECT_EQ(WriteContents(imported, {}), WriteContents(world->scene, {}));
}

// Both signs, the dialogs' bounds of 100000 and -100000, fractions such as 30.9 and 2500.5, and
// values past the bounds such as 111000 and -118000.
INSTANTIATE_TEST_SUITE_P(Values, DerivedLikeTheEditor,
                         testing::Values(Derived{1000, 150}, Derived{-1000, -350},
                                         Derived{100000, 100000}, Derived{-100000, -100000},
                                         Derived{30, 10000}, Derived{30.9, -10000}, Derived{29, 1},
                                         Derived{-269, -1}, Derived{-270, 2500.5},
                                         Derived{5000.5, -1000.75}, Derived{111000, 123456},
                                         Derived{-118000, -99999}));

// Slots in use in the middle and at the end, a free slot with a stale position, a radius and a
// colour that are not the derived ones, and values a new level does not have.
Scene Busy() {
    Scene s;
    s.particle.launch.start_x = 120;
    s.particle.launch.start_vy = -3;
    // A product and not a literal; the short form still has to show it as 0.29.
    s.particle.launch.drag = 29 * 0.01;
    s.particle.thrust_x = 6;
    s.goal = {900, 700, 0, 15};
    // The radius is the derived one, so the short form leaves it out and the import has to find it
    // again.
    s.charges[2] = {50, 60, 1000, ChargeRadius(1000)};
    // The stale position is part of the file's bytes, so it must be written although the slot is
    // free.
    s.charges[7] = {11, 12, 0, 0};  // free, stale position
    // A slot in use writes its position even at 0, 0, and this radius of 9 is written because it
    // is not the derived one.
    s.charges[20] = {0, 0, -300, 9};
    // Colour 0 has to be written out: a missing colour would be read as the derived one and not as
    // black.
    s.regions[0] = {400, 300, 100, 50, 0};  // drawn black
    // The last of the 15 region slots. Its colour is derived and is left out.
    s.regions[14] = {10, 20, -5, 30, RegionColor(-5)};
    return s;
}

// The file a fresh program saves from what it opened.
std::vector<std::uint8_t> Saved(const Scene& scene) {
    // Writing, reading and writing again puts both sides of a comparison through the same storing,
    // so only differences that a saved file can show remain.
    const OpenResult opened = ReadContents(WriteContents(scene, {}));
    EXPECT_TRUE(opened.level);
    return WriteContents(opened.level->scene, {});
}

// written and left_out are pieces of text, searched for in the short form with their exact spacing
// and line breaks.
struct RoundTrip {
    const char* name;
    Scene scene;
    std::vector<std::string> written;  // in the short form
    std::vector<std::string> left_out;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class ShortForm : public testing::TestWithParam<RoundTrip> {};

TEST_P(ShortForm, ImportsToTheSameBytesAsTheFullForm) {
    const RoundTrip& c = GetParam();
    // The JSON is made from the scene as read from a file, as an export would see it, and not from
    // the values in the case.
    const OpenResult level = ReadContents(WriteContents(c.scene, {}));
    ASSERT_TRUE(level.level);
    const Scene& file = level.level->scene;
    // The current version and no embedded objects are passed, which is why the short form can do
    // without naming either.
    const std::string full = LevelToJson(file, LEVEL_FORMAT_VERSION, 0, JsonForm::Full);
    const std::string shortened = LevelToJson(file, LEVEL_FORMAT_VERSION, 0, JsonForm::Short);
    for (const std::string& part : c.written) {
        EXPECT_NE(shortened.find(part), std::string::npos) << part << " in\n" << shortened;
    }
    for (const std::string& part : c.left_out) {
        EXPECT_EQ(shortened.find(part), std::string::npos) << part << " in\n" << shortened;
    }
    // Guards against a short form that simply repeats the full one.
    EXPECT_LT(shortened.size(), full.size());
    EXPECT_EQ(Saved(FromJson(shortened)), Saved(file)) << shortened;
    EXPECT_EQ(Saved(FromJson(full)), Saved(file));
    // Exporting what was imported gives the same text again, so repeated round trips do not change
    // a level.
    EXPECT_EQ(LevelToJson(FromJson(shortened), LEVEL_FORMAT_VERSION, 0, JsonForm::Short),
              shortened);
}

Scene Empty() {
    Scene s;
    // A goal is the one thing a document must have, so this is the smallest level the import
    // takes.
    s.goal = {500, 375, 0, 20};
    return s;
}

// The pieces that end in a line break and a bracket show that the array stops there, with no
// entries for the free slots after it. The goal-only level is compared as a whole document, so
// nothing else may appear in it.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ShortForm,
    testing::Values(
        RoundTrip{"Busy",
                  Busy(),
                  {R"("particle": {"start_x": 120, "start_vy": -3, "thrust_x": 6, "drag": 0.29})",
                   R"({"x": 50, "y": 60, "charge": 1000})", R"({"x": 11, "y": 12, "charge": 0})",
                   R"({"x": 0, "y": 0, "charge": -300, "radius": 9})",
                   R"({"x": 400, "y": 300, "strength": 100, "radius": 50, "color": 0})",
                   R"({"x": 10, "y": 20, "strength": -5, "radius": 30}
  ])"},
                  {"format_version", "embedded_objects", "\"start_y\""}},
        RoundTrip{"NothingButTheGoal",
                  Empty(),
                  {"{\n  \"goal\": {\"x\": 500, \"y\": 375, \"radius\": 20}\n}\n"},
                  {"particle", "charges", "regions"}},
        RoundTrip{"FreeSlotsWithStaleValues",
                  [] {
                      // For a free slot the short form writes the 0 that marks it free and the
                      // leftovers that are not 0. The slot {0, 0, 0, 4} becomes a charge of 0 and
                      // a radius of 4, without x and y.
                      Scene s = Empty();
                      s.charges[0] = {0, 0, 0, 4};
                      s.regions[3] = {0, 9, 0, 0, 0};
                      s.regions[4] = {0, 0, 0, 0, 77};
                      return s;
                  }(),
                  {R"([
    {"charge": 0, "radius": 4}
  ])",
                   R"({"y": 9, "strength": 0})", R"({"strength": 0, "color": 77}
  ])"},
                  {}}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// The short form of an old file names its version; the import writes the current one all the
// same.
TEST(ShortForm, NamesAnOtherVersionAndObjects) {
    // A version other than the current one comes first in the document, and a number of objects
    // other than 0 comes last. A level without any version is written as null, so that it is not
    // taken for a current one.
    const std::string text = LevelToJson(Empty(), 12, 2, JsonForm::Short);
    EXPECT_EQ(text.rfind("{\n  \"format_version\": 12,\n", 0), 0u) << text;
    EXPECT_NE(text.find("\"embedded_objects\": 2\n}"), std::string::npos) << text;
    EXPECT_EQ(LevelToJson(Empty(), std::nullopt, 0, JsonForm::Short)
                  .rfind("{\n  \"format_version\": null,\n", 0),
              0u);
}

// One document, imported twice. With status 0 the lines are warnings, and with status 2 they say
// why the import was refused.
struct Checked {
    const char* name;
    std::string json;
    int status;
    std::vector<std::string> lines;  // on stderr, each after "zeph-cli: JSON: "
    // With --allow-any.
    int any_status;
    std::vector<std::string> any_lines;
};

void PrintTo(const Checked& c, std::ostream* os) { *os << c.name; }

const std::string GOAL = R"("goal": {"x": 500, "y": 375, "radius": 20})";

std::string Doc(const std::string& members) { return "{" + members + "}"; }
std::string WithGoal(const std::string& members) { return Doc(GOAL + ", " + members); }
// Takes the numbers as text, so that a case decides exactly what stands in the document, such as
// 999.9.
std::string Goal(const std::string& x, const std::string& y, const std::string& radius) {
    return Doc(R"("goal": {"x": )" + x + R"(, "y": )" + y + R"(, "radius": )" + radius + "}");
}

class ImportChecks : public testing::TestWithParam<Checked> {
  protected:
    TempDir dir_;
};

TEST_P(ImportChecks, RefusesWarnsAndAllowsAny) {
    const Checked& c = GetParam();
    const std::string json = dir_ / "level.json";
    test::WriteText(json, c.json);
    for (const bool any : {false, true}) {
        // Each pass has its own output name. Otherwise a file left by the first import could hide
        // that the second wrote none.
        const std::string out = dir_ / (any ? "any" : "level");
        std::vector<std::string> args = {"import", json, out};
        if (any) args.push_back("--allow-any");
        const CliResult r = test::RunCli(args);
        std::string expected;
        for (const std::string& line : any ? c.any_lines : c.lines) {
            expected += "zeph-cli: " + json + ": " + line + "\n";
        }
        // All of the standard error is compared, so the order of the lines counts and an extra
        // warning fails the case.
        EXPECT_EQ(r.err, expected) << (any ? "with --allow-any" : "");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, any ? c.any_status : c.status) << r.Describe();
        // A refused import must leave no file, and an accepted one must, with or without warnings.
        EXPECT_EQ(fs::exists(out), r.status == 0);
    }
}

const std::string OUT_X = " is outside the field (x from 0 to 999)";
const std::string OUT_Y = " is outside the field (y from 0 to 749)";
const std::string START = ", the range of the start point dialog";

// Field limits apply to the value as stored, so a goal.x of 999.9 passes because it becomes 999.
// Dialog ranges apply to the value as written, so a radius of 100.5 is warned of although it
// becomes 100. With --allow-any the field and radius refusals and the range warnings fall away,
// while the notes on cut values stay. The cases from FreesTheSlot on are refused either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportChecks,
    testing::Values(
        Checked{"GoalAlone", Doc(GOAL), 0, {}, 0, {}},
        Checked{"GoalFarOut", Goal("5000", "375", "20"), 2, {"goal.x 5000" + OUT_X}, 0, {}},
        Checked{"GoalOnTheBottomEdge", Goal("500", "750", "20"), 2, {"goal.y 750" + OUT_Y}, 0, {}},
        Checked{"GoalJustInside",
                Goal("999.9", "749.5", "20"),
                0,
                {"goal.x 999.9 is stored as 999", "goal.y 749.5 is stored as 749"},
                0,
                {"goal.x 999.9 is stored as 999", "goal.y 749.5 is stored as 749"}},
        Checked{"StartLeftOfTheField",
                WithGoal(R"("particle": {"start_x": -1})"),
                2,
                {"particle.start_x -1" + OUT_X},
                0,
                {}},
        Checked{"StartCutIntoTheField",
                WithGoal(R"("particle": {"start_x": -0.5, "start_y": 0})"),
                0,
                {"particle.start_x -0.5 is stored as 0"},
                0,
                {"particle.start_x -0.5 is stored as 0"}},
        Checked{"GoalRadiusZero",
                Goal("500", "375", "0"),
                2,
                {"goal.radius 0 must be positive"},
                0,
                {}},
        Checked{"GoalRadiusCutToZero",
                Goal("500", "375", "0.5"),
                2,
                {"goal.radius 0.5 would be stored as 0, which is not positive"},
                0,
                {"goal.radius 0.5 is stored as 0"}},
        Checked{"GoalRadiusBeyondItsDialog",
                Goal("500", "375", "100.5"),
                0,
                {"goal.radius 100.5 is stored as 100",
                 "goal.radius 100.5 is outside 1 to 100, the range of the goal dialog"},
                0,
                {"goal.radius 100.5 is stored as 100"}},
        Checked{"RegionRadiusNegative",
                WithGoal(R"("regions": [{"x": 9, "y": 9, "strength": 5, "radius": -4}])"),
                2,
                {"regions[0].radius -4 must be positive"},
                0,
                {}},
        Checked{"RegionRadiusTooLarge",
                WithGoal(R"("regions": [{"x": 9, "y": 9, "strength": 5, "radius": 2000}])"),
                0,
                {"regions[0].radius 2000 is outside 3 to 500, the range of the region dialog"},
                0,
                {}},
        Checked{"RegionRadiusBelowItsDialog",
                WithGoal(R"("regions": [{"x": 9, "y": 9, "strength": 5, "radius": 2.9}])"),
                0,
                {"regions[0].radius 2.9 is stored as 2",
                 "regions[0].radius 2.9 is outside 3 to 500, the range of the region dialog"},
                0,
                {"regions[0].radius 2.9 is stored as 2"}},
        Checked{"TheDialogsBoundsPass",
                WithGoal(R"("particle": {"start_vx": -100, "start_vy": 100, "charge": -1000, )"
                         R"("drag": 1}, "charges": [{"x": 1, "y": 1, "charge": 100000}, )"
                         R"({"x": 1, "y": 1, "charge": -100000}], "regions": [{"x": 1, "y": 1, )"
                         R"("strength": 100000, "radius": 3}, {"x": 1, "y": 1, "strength": )"
                         R"(-100000, "radius": 500}, {"strength": 0}])"),
                0,
                {},
                0,
                {}},
        Checked{"BeyondTheDialogs",
                WithGoal(R"("particle": {"start_vx": 110, "start_vy": -100.5, "charge": 5000, )"
                         R"("drag": 1.5}, "charges": [{"x": 1, "y": 1, "charge": 111000}], )"
                         R"("regions": [{"x": 1, "y": 1, "strength": -100001, "radius": 40}])"),
                0,
                {"particle.start_vx 110 is outside -100 to 100" + START,
                 "particle.start_vy -100.5 is stored as -100",
                 "particle.start_vy -100.5 is outside -100 to 100" + START,
                 "particle.charge 5000 is outside -1000 to 1000" + START,
                 "particle.drag 1.5 is outside 0 to 1" + START,
                 "charges[0].charge 111000 is outside -100000 to 100000, the range of the charge "
                 "dialog",
                 "regions[0].strength -100001 is outside -100000 to 100000, the range of the "
                 "region dialog"},
                0,
                {"particle.start_vy -100.5 is stored as -100"}},
        // What the file cannot hold stays refused.
        Checked{"FreesTheSlot",
                WithGoal(R"("charges": [{"x": 1, "y": 1, "charge": 0.5}])"),
                2,
                {"charges[0].charge 0.5 would be stored as 0, which frees the slot"},
                2,
                {"charges[0].charge 0.5 would be stored as 0, which frees the slot"}},
        Checked{"UsedRegionWithoutRadius",
                WithGoal(R"("regions": [{"x": 9, "y": 9, "strength": 5}])"),
                2,
                {"regions[0] lacks \"radius\""},
                2,
                {"regions[0] lacks \"radius\""}},
        Checked{"ChargeWithoutValue",
                WithGoal(R"("charges": [{"x": 9, "y": 9}])"),
                2,
                {"charges[0] lacks \"charge\""},
                2,
                {"charges[0] lacks \"charge\""}},
        Checked{"UsedChargeWithoutPosition",
                WithGoal(R"("charges": [{"charge": 0}, {"x": 9, "charge": 50}])"),
                2,
                {"charges[1] lacks \"y\""},
                2,
                {"charges[1] lacks \"y\""}},
        Checked{
            "NoGoal", Doc(R"("particle": {})"), 2, {"missing \"goal\""}, 2, {"missing \"goal\""}},
        Checked{"GoalWithoutRadius",
                Doc(R"("goal": {"x": 5, "y": 5})"),
                2,
                {"goal lacks \"radius\""},
                2,
                {"goal lacks \"radius\""}},
        Checked{"UnknownMember",
                WithGoal(R"("particle": {"speed": 4})"),
                2,
                {"particle has an unknown member \"speed\""},
                2,
                {"particle has an unknown member \"speed\""}},
        Checked{"UnknownTopMember",
                WithGoal(R"("title": "x")"),
                2,
                {"the document has an unknown member \"title\""},
                2,
                {"the document has an unknown member \"title\""}},
        Checked{"SixteenRegions",
                WithGoal(R"("regions": [)" +
                         [] {
                             std::string items;
                             // Sixteen is the first count past the limit of 15. The entries are
                             // free slots, so it is the length of the array that is refused and
                             // not their contents.
                             for (int i = 0; i < 16; ++i)
                                 items += (i ? ", " : "") + std::string("{\"strength\": 0}");
                             return items;
                         }() +
                         "]"),
                2,
                {"regions must be an array of at most 15 entries"},
                2,
                {"regions must be an array of at most 15 entries"}}),
    [](const testing::TestParamInfo<Checked>& info) { return std::string(info.param.name); });

// The shipped course's sources: each imports to the level its every value says (export --full
// gives the source back), with the warnings of the values its designer took beyond the dialogs,
// and its short export imports to the same bytes.
TEST(ShippedSources, ImportAsWrittenAndRoundTripShort) {
    // The number of warning lines expected for each source. A source not named here must import
    // without a word.
    const std::map<std::string, std::size_t> warned = {
        {"04-red-pulls", 1}, {"07-thick-air", 1}, {"11-slalom", 39}};
    TempDir dir;
    int sources = 0;
    // The folder is listed in no fixed order, which does not matter because each source is handled
    // on its own. Files with another extension are passed over.
    for (const auto& entry : fs::directory_iterator(ZEPH_LEVELS_SOURCE_DIR)) {
        if (entry.path().extension() != ".json") continue;
        ++sources;
        const std::string stem = entry.path().stem().string();
        const std::string level = dir / stem;
        const CliResult imported = test::RunCli({"import", entry.path().string(), level});
        ASSERT_EQ(imported.status, 0) << stem << ": " << imported.Describe();
        std::size_t lines = 0;
        // Each warning is one line, so the line breaks are counted.
        for (const char ch : imported.err) lines += ch == '\n';
        EXPECT_EQ(lines, warned.contains(stem) ? warned.at(stem) : 0) << stem << imported.err;
        // No value in a source may change when it is stored, or the full export could not give the
        // source back.
        EXPECT_EQ(imported.err.find(" is stored as "), std::string::npos) << stem;
        const CliResult full = test::RunCli({"export", "--full", level});
        // Compared byte for byte, so a source has to keep the exact layout and number style that
        // the full export writes.
        EXPECT_EQ(full.out, test::ReadText(entry.path().string())) << stem;

        const CliResult shortened = test::RunCli({"export", level});
        ASSERT_EQ(shortened.status, 0) << stem;
        EXPECT_LT(shortened.out.size(), full.out.size()) << stem;
        const std::string json = dir / (stem + ".short.json");
        test::WriteText(json, shortened.out);
        // Imported under a new name, so the level made from the source is still there to compare
        // with.
        const std::string again = dir / (stem + ".again");
        ASSERT_EQ(test::RunCli({"import", json, again}).status, 0) << stem;
        EXPECT_EQ(test::ReadText(again), test::ReadText(level)) << stem;
    }
    // Keeps the test from passing on an empty or wrong folder. Adding or removing a source means
    // changing this number.
    EXPECT_EQ(sources, 20);
}

}  // namespace
}  // namespace zeph
