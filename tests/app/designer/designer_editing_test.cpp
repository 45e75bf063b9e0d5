// The designer's window's pointer, palette and keys, its layer over the field picture and the
// layout kept in the profile.
#include <QDockWidget>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "app/classic/ini_profile.h"
#include "app/designer/palette_panel.h"
#include "designer_fixture.h"
#include "edit/design/hit_test.h"

namespace zeph::test {
namespace {

constexpr ObjectRef CHARGE_0{ObjectKind::Charge, 0};
constexpr ObjectRef CHARGE_1{ObjectKind::Charge, 1};

// The charges share y 100 but differ in x, and their signs are opposite. The tests of shared
// values and of the rubber band depend on these positions.
Scene TwoCharges() {
    Scene scene;
    scene.charges[0] = PointCharge{300, 100, 500, ChargeRadius(500)};
    scene.charges[1] = PointCharge{400, 100, -500, ChargeRadius(-500)};
    return scene;
}

// Whether a pixel within 3 of `at` is dark: a line or the outline of a handle of the layer on
// white paper (a handle is white inside).
bool DarkNear(const QImage& image, QPoint at) {
    // Searches a square of 7 by 7 pixels, so a line that rounding moves by a pixel or two is still
    // found.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // The bounds are tested first because QImage::pixel must not be asked for a point
            // outside the image.
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 128) return true;
        }
    }
    return false;
}

// The reference follows the document, so a ref that is to be compared after a later change has to
// be copied out first, as the Tab test does.
const Selection& Selected(CDesignerWindow* window) { return window->document().CurrentSelection(); }

// One palette button and the object it should place; a charge of 0 tells the test to look for a
// region instead.
struct PaletteCase {
    const char* name;
    const char* button;
    double charge;    // of the new charge; 0 for a region
    double strength;  // of the new region
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class DesignerPalette : public DesignerWindowTest,
                        public testing::WithParamInterface<PaletteCase> {};

TEST_P(DesignerPalette, AClickPlacesTheObjectWithTheLastValuesAsOneStep) {
    const PaletteCase& c = GetParam();
    StartDesigner(WriteScene("two", TwoCharges()));
    auto* button = designer()->findChild<QToolButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    // The button only picks what to place; the click in the field that follows puts it there.
    button->click();
    ClickField(600, 500);
    EXPECT_EQ(stack().count(), 1);
    // The new object is selected, and drawn so: a handle on its outline's corner.
    ASSERT_EQ(Selected(designer()).size(), 1u);
    const DrawnCircle drawn = DrawnCircleOf(world().scene, Selected(designer()).Refs().front());
    // Handles sit 3 outside the drawn circle, which counts as at least 6 in radius. A radius of 4
    // gives max(4, 6) + 3 = 9, so the corner is at 591,491; a radius of 20 gives 23.
    const double corner = std::max(drawn.radius, 6.0) + 3;
    EXPECT_TRUE(DarkNear(field().grab().toImage(), ViewPoint(600 - corner, 500 - corner)));
    auto* counts = designer()->findChild<QLabel*>(QStringLiteral("countsLabel"));
    ASSERT_NE(counts, nullptr);
    // Two charges are there already, so a new one takes slot 2, while a region takes slot 0. The
    // label must raise the count of that kind alone.
    if (c.charge != 0) {
        EXPECT_EQ(world().scene.charges[2].charge, c.charge);
        EXPECT_EQ(world().scene.charges[2].x, 600);
        EXPECT_EQ(world().scene.charges[2].y, 500);
        EXPECT_EQ(counts->text(), QStringLiteral("電荷 3/60  磁界 0/15"));
    } else {
        EXPECT_EQ(world().scene.regions[0].strength, c.strength);
        EXPECT_EQ(world().scene.regions[0].x, 600);
        EXPECT_EQ(counts->text(), QStringLiteral("電荷 2/60  磁界 1/15"));
    }
}

INSTANTIATE_TEST_SUITE_P(Items, DesignerPalette,
                         testing::Values(PaletteCase{"Positive", "palettePositive", 1000, 0},
                                         PaletteCase{"Negative", "paletteNegative", -1000, 0},
                                         PaletteCase{"Region", "paletteRegion", 0, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerWindowTest, The61stChargeIsRefusedWithAMessageAndNothingChanges) {
    Scene full;
    // Fills every slot: the 60 charges run from x 10 to 10 + 15 * 59 = 895, all at y 300 and well
    // away from the click at y 600.
    for (int i = 0; i < MAX_CHARGES; ++i) full.charges[i] = Charge(10 + 15 * i, 300, 100);
    StartDesigner(WriteScene("full", full));
    designer()->findChild<QToolButton*>(QStringLiteral("palettePositive"))->click();
    ClickField(500, 600);
    // A refused placement must not leave an empty step on the undo stack.
    EXPECT_EQ(stack().count(), 0);
    EXPECT_TRUE(SameScene(world().scene, full));
    EXPECT_EQ(designer()->statusBar()->currentMessage(),
              QStringLiteral("電荷は 60 個までです。これ以上は置けません。"));
    EXPECT_EQ(designer()->findChild<QLabel*>(QStringLiteral("countsLabel"))->text(),
              QStringLiteral("電荷 60/60  磁界 0/15"));
}

TEST_F(DesignerWindowTest, AnObjectDraggedFromThePaletteIsDroppedWhereItLands) {
    StartDesigner(WriteScene("two", TwoCharges()));
    QMimeData mime;
    // The dragged data is the palette item's enum value written as decimal text.
    mime.setData(QString::fromLatin1(PALETTE_MIME_TYPE),
                 QByteArray::number(static_cast<int>(PaletteItem::NegativeCharge)));
    const QPointF at = ViewPoint(700, 420);
    // The events are sent by hand, in the order Qt delivers them: a widget has to accept the enter
    // event before it is offered the drop.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field(), &drop);
    Settle();
    EXPECT_EQ(world().scene.charges[2].charge, -1000);
    // Within the view pixel that shows the field point.
    EXPECT_NEAR(world().scene.charges[2].x, 700, 1 / field().Scale());
    // At a scale of 0.5, for instance, one view pixel covers two field units and the tolerance is
    // 2.
    EXPECT_NEAR(world().scene.charges[2].y, 420, 1 / field().Scale());
    // A dropped object becomes the selection, just like one placed by a click.
    EXPECT_EQ(Selected(designer()), Selection({ObjectRef{ObjectKind::Charge, 2}}));
}

TEST_F(DesignerWindowTest, ShiftClickAddsAndARubberBandSelectsWhatItHolds) {
    StartDesigner(WriteScene("two", TwoCharges()));
    ClickField(300, 100);
    ClickField(400, 100, Qt::ShiftModifier);
    EXPECT_EQ(Selected(designer()), Selection({CHARGE_0, CHARGE_1}));
    // A click on empty ground without Shift clears the selection, so the band starts from nothing.
    ClickField(700, 700);
    EXPECT_TRUE(Selected(designer()).empty());
    // The press must land on empty ground, since a press on an object would drag it. The band from
    // 350,50 to 420,150 holds the charge at 400,100 and leaves out the one at 300,100.
    QTest::mousePress(&field(), Qt::LeftButton, {}, ViewPoint(350, 50));
    QTest::mouseMove(&field(), ViewPoint(420, 150));
    Settle();
    // The band exists while the button is held and must be gone after the release.
    EXPECT_TRUE(designer()->layer().rubber_band().has_value());
    QTest::mouseRelease(&field(), Qt::LeftButton, {}, ViewPoint(420, 150));
    Settle();
    EXPECT_EQ(Selected(designer()), Selection({CHARGE_1}));
    EXPECT_FALSE(designer()->layer().rubber_band().has_value());
    // Changing the selection is not an edit, so none of this may reach the undo stack.
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(DesignerWindowTest, APressAndDragMovesTheObjectAsOneStep) {
    StartDesigner(WriteScene("two", TwoCharges()));
    QTest::mousePress(&field(), Qt::LeftButton, {}, ViewPoint(300, 100));
    // Five moves of 20,10 carry the charge from 300,100 to 400,150, each handled before the next,
    // so that the drag really passes through places in between.
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(&field(), ViewPoint(300 + 20 * step, 100 + 10 * step));
        Settle();
    }
    QTest::mouseRelease(&field(), Qt::LeftButton, {}, ViewPoint(400, 150));
    Settle();
    // The pointer moves in whole view pixels, so the end position is checked with some slack.
    EXPECT_NEAR(world().scene.charges[0].x, 400, 2);
    EXPECT_NEAR(world().scene.charges[0].y, 150, 2);
    // The five moves together must count as one step, and one undo brings the charge back to
    // exactly 300,100.
    EXPECT_EQ(stack().count(), 1);
    stack().undo();
    EXPECT_EQ(world().scene.charges[0].x, 300);
    EXPECT_EQ(world().scene.charges[0].y, 100);
}

TEST_F(DesignerWindowTest, TabCyclesThroughTheObjectsUnderThePointer) {
    Scene scene;
    // The centres are 2 apart and the click falls midway, so both charges lie under the pointer.
    // Which one is picked first is left open.
    scene.charges[0] = Charge(500, 300, 3000);
    scene.charges[1] = Charge(502, 300, -3000);
    StartDesigner(WriteScene("stacked", scene));
    ClickField(501, 300);
    ASSERT_EQ(Selected(designer()).size(), 1u);
    const ObjectRef first = Selected(designer()).Refs().front();
    FieldKey(Qt::Key_Tab);
    ASSERT_EQ(Selected(designer()).size(), 1u);
    const ObjectRef second = Selected(designer()).Refs().front();
    EXPECT_NE(second, first);
    // With two objects under the pointer, the second Tab comes round to the first again.
    FieldKey(Qt::Key_Tab);
    EXPECT_EQ(Selected(designer()), Selection({first}));
}

// Each key of the designer's own table, on the first charge selected.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Receives the state after the key press; each case checks the parts that its key should
    // change or leave alone.
    std::function<void(const World&, const Selection&, const QUndoStack&)> check;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DesignerKeys : public DesignerWindowTest, public testing::WithParamInterface<KeyCase> {};

// Each case begins with charge 0 selected and an empty undo stack, so a count of 1 means that the
// key made exactly one step.
TEST_P(DesignerKeys, DoWhatAnEditorsKeysDo) {
    StartDesigner(WriteScene("two", TwoCharges()));
    ClickField(300, 100);
    FieldKey(GetParam().key, GetParam().modifiers);
    GetParam().check(world(), Selected(designer()), stack());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DesignerKeys,
    testing::Values(
        KeyCase{"DeleteDeletes", Qt::Key_Delete, Qt::NoModifier,
                [](const World& w, const Selection&, const QUndoStack& s) {
                    // Deleting frees the slot without closing the gap: the other charge keeps
                    // index 1.
                    EXPECT_TRUE(IsFree(w.scene.charges[0]));
                    EXPECT_FALSE(IsFree(w.scene.charges[1]));
                    EXPECT_EQ(s.count(), 1);
                }},
        KeyCase{"CtrlDDuplicates", Qt::Key_D, Qt::ControlModifier,
                [](const World& w, const Selection& selected, const QUndoStack& s) {
                    // The copy takes the free slot 2, offset by 10 each way from 300,100, and the
                    // selection moves from the original to the copy.
                    EXPECT_EQ(w.scene.charges[2].x, 310);
                    EXPECT_EQ(w.scene.charges[2].y, 110);
                    EXPECT_EQ(w.scene.charges[2].charge, 500);
                    EXPECT_EQ(selected, Selection({ObjectRef{ObjectKind::Charge, 2}}));
                    EXPECT_EQ(s.count(), 1);
                }},
        KeyCase{"CtrlASelectsAll", Qt::Key_A, Qt::ControlModifier,
                [](const World&, const Selection& selected, const QUndoStack& s) {
                    // Select all takes in the start and the goal as well as the charges, and makes
                    // no undo step.
                    EXPECT_EQ(selected, Selection({CHARGE_0, CHARGE_1, START_REF, GOAL_REF}));
                    EXPECT_EQ(s.count(), 0);
                }},
        KeyCase{"EscClears", Qt::Key_Escape, Qt::NoModifier,
                [](const World&, const Selection& selected, const QUndoStack&) {
                    EXPECT_TRUE(selected.empty());
                }},
        KeyCase{"ShiftArrowNudgesTen", Qt::Key_Up, Qt::ShiftModifier,
                [](const World& w, const Selection&, const QUndoStack& s) {
                    // y grows downwards, so Up with Shift takes 100 to 90.
                    EXPECT_EQ(w.scene.charges[0].y, 90);
                    EXPECT_EQ(w.scene.charges[0].x, 300);
                    EXPECT_EQ(s.count(), 1);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The selection, the marker of a charge too small to draw and the outlines are painted over the
// field picture, never into it.
TEST_F(DesignerWindowTest, TheLayerPaintsOverTheFieldPictureAndNeverIntoIt) {
    Scene scene = TwoCharges();
    scene.charges[2] = Charge(600, 400, 10);  // drawn with no size
    // The test needs a charge whose radius comes out as 0; with any other radius the field picture
    // would show the charge itself.
    ASSERT_EQ(scene.charges[2].radius, 0);
    StartDesigner(WriteScene("tiny", scene));
    Settle();
    // A deep copy keeps the picture as it is now, so that it can be compared with the surface
    // after the click.
    const QImage picture = field().surface().Image().copy();
    const QImage shown = field().grab().toImage();
    // The marker shows where the field picture has nothing but white.
    const QPoint rim = ViewPoint(605, 400);
    // The field picture is addressed in field units, but the grabbed widget in view pixels, hence
    // the plain 605,400 here and `rim` on the next line.
    EXPECT_EQ(picture.pixelColor(605, 400), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(rim), QColor(Qt::white));

    ClickField(600, 400);
    ASSERT_EQ(Selected(designer()), Selection({ObjectRef{ObjectKind::Charge, 2}}));
    // Selecting changes what the widget shows but not one pixel of the field picture underneath.
    EXPECT_EQ(field().surface().Image(), picture);
    EXPECT_NE(field().grab().toImage(), shown);
    // A charge drawn with no size can still be picked by a click at its centre and deleted like
    // the others.
    FieldKey(Qt::Key_Delete);
    EXPECT_TRUE(IsFree(world().scene.charges[2]));
}

TEST_F(DesignerWindowTest, SeveralSelectedShowWhatTheyShareAndAValueWritesThatFieldOnly) {
    StartDesigner(WriteScene("two", TwoCharges()));
    ClickField(300, 100);
    ClickField(400, 100, Qt::ShiftModifier);
    // The x values are 300 and 400, so the field is blank; both y values are 100, so that number
    // is shown.
    EXPECT_EQ(PanelField(Property::X)->text(), QString());
    EXPECT_EQ(PanelField(Property::Y)->text(), QStringLiteral("100"));
    QLineEdit* y = PanelField(Property::Y);
    y->setFocus(Qt::OtherFocusReason);
    // Selecting the old text makes the typed 150 replace it instead of being added to the 100.
    y->selectAll();
    QTest::keyClicks(y, QStringLiteral("150"));
    QTest::keyClick(y, Qt::Key_Return);
    Settle();
    EXPECT_EQ(world().scene.charges[0].y, 150);
    EXPECT_EQ(world().scene.charges[1].y, 150);
    // The blank x field must not be written back: each charge keeps its own x, and the two changes
    // of y form one step.
    EXPECT_EQ(world().scene.charges[0].x, 300);
    EXPECT_EQ(world().scene.charges[1].x, 400);
    EXPECT_EQ(stack().count(), 1);
}

TEST_F(DesignerWindowTest, TheLayoutIsKeptInTheProfilesDesignerSection) {
    const QString level = WriteScene("two", TwoCharges());
    StartDesigner(level);
    auto* history = designer()->findChild<QDockWidget*>(QStringLiteral("historyDock"));
    ASSERT_NE(history, nullptr);
    // The history must start on the right, or finding it on the left after the restart would prove
    // nothing.
    ASSERT_EQ(designer()->dockWidgetArea(history), Qt::RightDockWidgetArea);
    designer()->addDockWidget(Qt::LeftDockWidgetArea, history);
    designer()->findChild<QAction*>(QStringLiteral("snapToggle"))->trigger();
    // The window is closed before the profile is read, and the layout has to be in the file by
    // then.
    ASSERT_TRUE(designer()->close());
    const IniProfile profile = IniProfile::Read(Paths().profile);
    EXPECT_TRUE(profile.Value(QStringLiteral("Designer"), QStringLiteral("State")));
    // Ends the first run, so the next start has to take its layout from the profile. Pointers into
    // the old window, `history` among them, are invalid from here on and are looked up again.
    app_.reset();

    StartDesigner(level);
    history = designer()->findChild<QDockWidget*>(QStringLiteral("historyDock"));
    EXPECT_EQ(designer()->dockWidgetArea(history), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(designer()->findChild<QAction*>(QStringLiteral("snapToggle"))->isChecked());
    // The restored toggle must also reach the document, whose grid is 10 with snapping on.
    EXPECT_EQ(designer()->document().SnapGrid(), 10);
}

TEST_F(DesignerWindowTest, ClosingAModifiedLevelAsksFirstAndCancelKeepsTheWindow) {
    StartDesigner(WriteScene("two", TwoCharges()));
    ClickField(300, 100);
    // Without Shift an arrow key moves the charge by 1, from 300 to 301, and that is enough to
    // make the level modified.
    FieldKey(Qt::Key_Right);
    {
        ModalScript script;
        script.Expect<QMessageBox>(
            [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, "save question");
        EXPECT_FALSE(designer()->close());
        // The question is answered inside close(), so the script has finished by the time the call
        // returns.
        EXPECT_TRUE(script.Done());
    }
    EXPECT_TRUE(designer()->isVisible());
    // Cancel keeps the edit as well as the window.
    EXPECT_EQ(world().scene.charges[0].x, 301);
}

}  // namespace
}  // namespace zeph::test
