// The designer's window's clipboard: the selection as the short JSON level document, and a
// document placed back with import's refusals and warnings.
#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <cmath>
#include <string>

#include "app/designer/design_clipboard.h"
#include "designer_fixture.h"
#include "edit/design/design_commands.h"
#include "edit/json/json.h"
#include "model/overlap_pixels.h"

namespace zeph::test {
namespace {

constexpr ObjectRef CHARGE_0{ObjectKind::Charge, 0};
constexpr ObjectRef CHARGE_1{ObjectKind::Charge, 1};
constexpr ObjectRef REGION_0{ObjectKind::Region, 0};

Scene ChargeAndRegion() {
    Scene scene;
    scene.goal = GoalZone{820, 380, 0, 45};
    scene.charges[0] = PointCharge{300, 100, 500, 7};
    scene.charges[1] = PointCharge{400, 200, -500, ChargeRadius(-500)};
    scene.regions[0] = MagneticRegion{500, 500, 100, 60, RegionColor(100)};
    return scene;
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

TEST_F(DesignerWindowTest, CopiedObjectsAreAnImportableDocumentAndPasteBackOffsetAsOneStep) {
    StartDesigner(WriteScene("level", ChargeAndRegion()));
    designer()->document().SetSelection(Selection({CHARGE_0, REGION_0}));
    ASSERT_TRUE(designer()->clipboard().Copy());

    const JsonParseResult parsed = ParseJson(Clipboard().toStdString());
    ASSERT_TRUE(parsed.value) << parsed.error;
    const JsonValue& charges = parsed.value->members.at("charges");
    ASSERT_EQ(charges.items.size(), 1u);
    EXPECT_EQ(charges.items[0].members.at("x").text, "300");
    EXPECT_EQ(charges.items[0].members.at("radius").text, "7");
    EXPECT_EQ(parsed.value->members.at("regions").items.size(), 1u);
    EXPECT_EQ(parsed.value->members.at("goal").members.at("x").text, "820");

    const int steps = stack().count();
    EXPECT_EQ(designer()->clipboard().Paste(), EditStatus::Done);
    EXPECT_EQ(stack().count(), steps + 1);
    const Scene& scene = designer()->document().GetScene();
    const PointCharge& copy = scene.charges[2];
    EXPECT_EQ(copy.x, 310);
    EXPECT_EQ(copy.y, 110);
    EXPECT_EQ(copy.charge, 500);
    EXPECT_EQ(copy.radius, 7);
    EXPECT_EQ(CountObjects(scene), (ObjectCounts{3, 2}));
    const Selection& selected = designer()->document().CurrentSelection();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_TRUE(selected.Contains({ObjectKind::Charge, 2}));
    for (const ObjectRef ref : selected) {
        if (ref.kind == ObjectKind::Region) {
            EXPECT_EQ(scene.regions[ref.index].x, 510);
        }
    }

    stack().undo();
    EXPECT_EQ(CountObjects(designer()->document().GetScene()), (ObjectCounts{2, 1}));
}

TEST_F(DesignerWindowTest, CutLeavesTheDocumentOnTheClipboardAndTheObjectsDeleted) {
    StartDesigner(WriteScene("level", ChargeAndRegion()));
    designer()->document().SetSelection(Selection({CHARGE_1}));
    ASSERT_TRUE(designer()->clipboard().Cut());
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("-500")));
    EXPECT_EQ(CountObjects(designer()->document().GetScene()), (ObjectCounts{1, 1}));
}

struct RefusedCase {
    const char* name;
    int charges_in_level;  // charges the level holds before the paste
    std::string text;
    const char* message;  // part of the status bar's message
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

std::string ChargesDocument(int count) {
    std::string text = R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [)";
    for (int i = 0; i < count; ++i) {
        text += (i ? ", " : "") + std::string(R"({"x": )") + std::to_string(i) +
                R"(, "y": 100, "charge": 500})";
    }
    return text + "]}";
}

const RefusedCase REFUSED[] = {
    {"not_json", 1, "charge 500 at 10,10", "line 1"},
    {"out_of_range", 1,
     R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [{"x": 1, "y": 1e12, "charge": 5}]})",
     "charges[0].y 1e+12 does not fit"},
    {"frees_the_slot", 1,
     R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [{"x": 1, "y": 1, "charge": 0.4}]})",
     "would be stored as 0"},
    {"more_than_a_level_holds", 1, ChargesDocument(61), "at most 60 entries"},
    {"the_61st_charge", 59, ChargesDocument(2), "60"},
};

class DesignerPasteRefused : public DesignerWindowTest,
                             public testing::WithParamInterface<RefusedCase> {};

TEST_P(DesignerPasteRefused, NothingChangesAndTheStatusBarSaysWhy) {
    const RefusedCase& c = GetParam();
    Scene level;
    for (int i = 0; i < c.charges_in_level; ++i) {
        level.charges[i] = PointCharge{10.0 + i * 10, 300, 100, ChargeRadius(100)};
    }
    StartDesigner(WriteScene("level", level));
    designer()->document().SetSelection(Selection({CHARGE_0}));
    const Scene before = designer()->document().GetScene();
    const int steps = stack().count();

    EXPECT_NE(designer()->clipboard().PasteText(QString::fromStdString(c.text)), EditStatus::Done);
    EXPECT_TRUE(SameScene(designer()->document().GetScene(), before));
    EXPECT_EQ(stack().count(), steps);
    EXPECT_EQ(designer()->document().CurrentSelection(), Selection({CHARGE_0}));
    EXPECT_TRUE(designer()->statusBar()->currentMessage().contains(QString::fromLatin1(c.message)))
        << designer()->statusBar()->currentMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignerPasteRefused, testing::ValuesIn(REFUSED),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerWindowTest, APastedFractionIsPlacedAsTheFileStoresItWithTheWarning) {
    StartDesigner(WriteScene("level", Scene{}));
    const QString text = QStringLiteral(
        R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [{"x": 100.5, "y": 50, "charge": 300}]})");
    EXPECT_EQ(designer()->clipboard().PasteText(text), EditStatus::Done);
    const PointCharge& placed = designer()->document().GetScene().charges[0];
    EXPECT_EQ(placed.x, 110);
    EXPECT_EQ(placed.radius, std::trunc(ChargeRadius(300)));
    EXPECT_TRUE(designer()->statusBar()->currentMessage().contains(
        QStringLiteral("charges[0].x 100.5 is stored as 100")));
}

}  // namespace
}  // namespace zeph::test
