// The views of the forces over the designer's field, made on workers after each change, and the
// display zoom and pan.
#include "app/designer/designer_views.h"

#include <QAction>
#include <QToolButton>
#include <QWheelEvent>

#include "app/classic/ini_profile.h"
#include "app/designer/field_zoom.h"
#include "app/designer/test_play.h"
#include "app/player/player_layer.h"
#include "designer_fixture.h"
#include "play/coast_preview.h"
#include "render/field_views.h"

namespace zeph::test {
namespace {

// Drives a designer window with key presses, mouse events and document edits, then compares what
// the player layer holds with pictures and coast points computed here from the scene in memory.
// Each test writes a level, starts the designer on it and calls Finish before it reads the layer,
// because the views are made on workers and lag behind the edit. Generation numbers tell whether a
// view belongs to the newest state of the scene or to an earlier one. The zoom tests use no
// pictures: they check the display origin and scale, and where clicks and drags land in field
// coordinates.
Scene ChargesAndRegion() {
    Scene scene;
    scene.charges[0] = PointCharge{300, 300, 800, ChargeRadius(800)};
    scene.charges[1] = PointCharge{600, 400, -600, ChargeRadius(-600)};
    scene.regions[0] = MagneticRegion{500, 200, 3, 80, 0};
    scene.particle.launch.start_x = 100;
    scene.particle.launch.start_y = 380;
    scene.particle.launch.start_vx = 40;
    scene.goal = GoalZone{850, 380, 0, 45};
    return scene;
}

// Both images are brought to one pixel format first, because QImage does not treat images of
// different formats as equal even when they show the same colours.
bool SameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The expected coast: a fresh CoastPreview follows the scene with a default RunState, so nothing
// from the designer's own preview can leak into the expectation.
std::vector<TrackPoint> StartCoast(const Scene& scene) {
    CoastPreview coast;
    coast.Follow(scene, RunState{});
    return coast.points();
}

// Coordinates are compared exactly, without a tolerance, so both tracks must come from the same
// calculation on the same scene. The size check comes first because the loop indexes b with a's
// length. Two empty tracks count as the same.
bool SameTrack(const std::vector<TrackPoint>& a, const std::vector<TrackPoint>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    }
    return true;
}

class DesignerViewsTest : public DesignerWindowTest {
  protected:
    DesignerViews& views() { return designer()->views(); }
    const PlayerLayer& layer() { return designer()->test_play().layer(); }
    QAction* Action(const char* name) {
        return designer()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Settle comes after Finish so that events the finished views leave in the queue are handled
    // before a test reads the layer.
    void Finish() {
        views().Finish();
        Settle();
    }
};

struct ViewCase {
    const char* name;
    Qt::Key key;
    DesignerView view;
    const char* action;
    // The test branches on this: with a value it compares field_views(), without one it compares
    // coast().
    std::optional<FieldView> picture;  // nullopt: the coast
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class DesignerViewKeys : public DesignerViewsTest, public testing::WithParamInterface<ViewCase> {};

// The coast is shown from the first start, the others not.
TEST_P(DesignerViewKeys, TheKeyTogglesTheViewOfTheSceneAsItStands) {
    const ViewCase& c = GetParam();
    StartDesigner(WriteScene("level", ChargesAndRegion()));
    Finish();
    // Gives the states the loop expects: shown, hidden, shown for the coast, and hidden, shown,
    // hidden for a picture. The key press at the end of each pass brings about the state that the
    // next pass checks.
    const bool at_first = !c.picture;
    for (const bool on : {at_first, !at_first, at_first}) {
        SCOPED_TRACE(on ? "shown" : "hidden");
        EXPECT_EQ(views().Shown(c.view), on);
        EXPECT_EQ(Action(c.action)->isChecked(), on);
        // Exactly one picture is expected, since each case starts its own designer and presses
        // only its own key. In the coast case the else branch holds that a coast never adds a
        // picture.
        if (c.picture && on) {
            ASSERT_EQ(layer().field_views().size(), 1u);
            EXPECT_TRUE(
                SameImage(layer().field_views()[0], FieldViewImage(world().scene, *c.picture)));
        } else {
            EXPECT_TRUE(layer().field_views().empty());
        }
        if (!c.picture) {
            // While the coast is hidden the layer's track is empty and the expected one is not, so
            // the comparison must come out false, which is what on is in that pass.
            EXPECT_EQ(SameTrack(layer().coast(), StartCoast(world().scene)), on);
            EXPECT_EQ(layer().coast().empty(), !on);
        }
        FieldKey(c.key);
        Finish();
        // The change that follows is made with the view as the key left it.
        designer()->document().SelectAll();
        // Moving the objects by 7 changes the scene, so the next pass computes its expectation
        // from new positions and a view left over from before the move would not match.
        designer()->document().Nudge(0, 7);
        Finish();
    }
}

INSTANTIATE_TEST_SUITE_P(Views, DesignerViewKeys,
                         testing::Values(ViewCase{"arrows", Qt::Key_F2, DesignerView::Arrows,
                                                  "viewArrows", FieldView::Arrows},
                                         ViewCase{"potential", Qt::Key_F3, DesignerView::Potential,
                                                  "viewPotential", FieldView::Potential},
                                         ViewCase{"turns", Qt::Key_F4, DesignerView::Turns,
                                                  "viewTurns", FieldView::Turns},
                                         ViewCase{"coast", Qt::Key_F7, DesignerView::Coast,
                                                  "viewCoast", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerViewsTest, ChangesInQuickSuccessionMakeTheFirstAndTheNewestOnly) {
    StartDesigner(WriteScene("level", ChargesAndRegion()));
    // With the coast switched off and the arrows on, only one view is left to make, so the
    // counters below count arrow pictures alone.
    FieldKey(Qt::Key_F7);
    FieldKey(Qt::Key_F2);
    Finish();
    // The counts are taken before the click, so the differences below also hold that selecting a
    // charge starts no view.
    const int started = views().started();
    const int replaced = views().replaced();
    ClickField(300, 300);
    // Five moves while the first is being made: the three between are never made.
    for (int i = 0; i < 5; ++i) designer()->document().Nudge(10, 0);
    Finish();
    EXPECT_EQ(world().scene.charges[0].x, 350);
    // The five nudges are all accounted for: the first and the fifth are started (2), the second
    // to fourth are replaced while waiting (3).
    EXPECT_EQ(views().started() - started, 2);
    EXPECT_EQ(views().replaced() - replaced, 3);
    EXPECT_EQ(views().shown_generation(DesignerView::Arrows), views().generation());
    ASSERT_EQ(layer().field_views().size(), 1u);
    EXPECT_TRUE(
        SameImage(layer().field_views()[0], FieldViewImage(world().scene, FieldView::Arrows)));
}

TEST_F(DesignerViewsTest, ADragMovesTheCoastAndTurnsLiveAndTheArrowsOnRelease) {
    StartDesigner(WriteScene("level", ChargesAndRegion()));
    FieldKey(Qt::Key_F2);
    FieldKey(Qt::Key_F4);
    Finish();
    // Kept as a copy, to show later that the arrows on the layer did not change during the drag.
    const QImage arrows_before = layer().field_views()[0];

    QTest::mousePress(&field(), Qt::LeftButton, {}, ViewPoint(300, 300));
    QTest::mouseMove(&field(), ViewPoint(340, 330));
    Settle();
    // Finishing in the middle of the drag, with the button still down, separates the views that
    // follow live from the one that waits for the release.
    Finish();
    ASSERT_TRUE(designer()->document().Dragging());
    ASSERT_EQ(world().scene.charges[0].x, 340);
    EXPECT_EQ(views().shown_generation(DesignerView::Turns), views().generation());
    EXPECT_EQ(views().shown_generation(DesignerView::Coast), views().generation());
    // The arrows still carry an older generation although nothing is left to make, so they were
    // held back and are not merely slow.
    EXPECT_LT(views().shown_generation(DesignerView::Arrows), views().generation());
    EXPECT_TRUE(SameTrack(layer().coast(), StartCoast(world().scene)));
    // Pictures lie in a fixed order, arrows at 0 and turns at 1. The coast is shown as well but is
    // kept apart in coast().
    ASSERT_EQ(layer().field_views().size(), 2u);
    EXPECT_TRUE(SameImage(layer().field_views()[0], arrows_before));
    EXPECT_TRUE(
        SameImage(layer().field_views()[1], FieldViewImage(world().scene, FieldView::Turns)));

    QTest::mouseRelease(&field(), Qt::LeftButton, {}, ViewPoint(340, 330));
    Settle();
    Finish();
    EXPECT_EQ(views().shown_generation(DesignerView::Arrows), views().generation());
    EXPECT_TRUE(
        SameImage(layer().field_views()[0], FieldViewImage(world().scene, FieldView::Arrows)));
}

TEST_F(DesignerViewsTest, TheViewsShownAreKeptInTheProfile) {
    const QString level = WriteScene("level", ChargesAndRegion());
    StartDesigner(level);
    FieldKey(Qt::Key_F3);
    FieldKey(Qt::Key_F7);
    FieldKey(Qt::Key_F4);
    // The profile is read after the close and before the application is destroyed, so the choices
    // must be on disk by the time close() returns.
    ASSERT_TRUE(designer()->close());
    const IniProfile profile = IniProfile::Read(Paths().profile);
    EXPECT_EQ(profile.Value(QStringLiteral("Designer"), QStringLiteral("PotentialMap")), "1");
    EXPECT_EQ(profile.Value(QStringLiteral("Designer"), QStringLiteral("FieldArrows")), "0");
    // StartDesigner builds the new application before it assigns it to app_. Without this reset,
    // the old and the new one would exist side by side for a moment.
    app_.reset();

    StartDesigner(level);
    EXPECT_FALSE(views().Shown(DesignerView::Arrows));
    EXPECT_TRUE(views().Shown(DesignerView::Potential));
    EXPECT_TRUE(views().Shown(DesignerView::Turns));
    EXPECT_FALSE(views().Shown(DesignerView::Coast));
    EXPECT_FALSE(Action("viewCoast")->isChecked());
}

struct ZoomCase {
    const char* name;
    // A press does not add a fixed amount: two presses reach 2, and two more reach 4.
    int steps_in;  // Ctrl+plus presses
    QPointF pan;   // then panned by this many view pixels
    double zoom;   // the zoom reached
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class DesignerZoom : public DesignerViewsTest, public testing::WithParamInterface<ZoomCase> {};

// A palette click at the view point that shows field point (437, 291) places the charge there.
TEST_P(DesignerZoom, AClickPlacesAtTheFieldPixelShownUnderThePointer) {
    const ZoomCase& c = GetParam();
    StartDesigner(WriteScene("level", ChargesAndRegion()));
    for (int i = 0; i < c.steps_in; ++i) FieldKey(Qt::Key_Plus, Qt::ControlModifier);
    designer()->zoom().PanBy(c.pan);
    Settle();
    EXPECT_EQ(field().DisplayZoom(), c.zoom);
    const QPointF origin = field().DisplayOrigin();
    // The quarter offsets keep the aim inside the pixel after rounding. At scale 2, 437.25 lies
    // 874.5 view pixels from the origin; rounded to 874 or 875, it still divides back into field
    // pixel 437.
    const QPoint at((origin + QPointF(437.25, 291.25) * field().Scale()).toPoint());
    // Zoom and pan can move the point out of the widget, where a click would prove nothing about
    // the mapping.
    ASSERT_TRUE(field().rect().contains(at));
    designer()->findChild<QToolButton*>(QStringLiteral("palettePositive"))->click();
    QTest::mouseClick(&field(), Qt::LeftButton, {}, at);
    Settle();
    // The level fills slots 0 and 1, so the new charge lands in slot 2.
    EXPECT_EQ(world().scene.charges[2].x, 437);
    EXPECT_EQ(world().scene.charges[2].y, 291);
    EXPECT_EQ(world().scene.charges[2].charge > 0, true);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DesignerZoom,
                         testing::Values(ZoomCase{"none", 0, {}, 1}, ZoomCase{"twice", 2, {}, 2},
                                         ZoomCase{"fourTimesPanned", 4, {400, 300}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerViewsTest, CtrlWheelZoomsAboutThePointerAndThePanStopsAtTheFieldsEdges) {
    StartDesigner(WriteScene("level", ChargesAndRegion()));
    const QPointF pointer(400, 300);
    // Taken before the wheel event: the field point under the pointer is what the zoom has to keep
    // in place.
    const QPointF under = field().ToField(pointer);
    // An angle delta of 120 is one notch of an ordinary wheel.
    QWheelEvent wheel(pointer, field().mapToGlobal(pointer), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&field(), &wheel);
    Settle();
    ASSERT_EQ(field().DisplayZoom(), 1.5);
    EXPECT_NEAR(field().ToField(pointer).x(), under.x(), 1e-9);
    EXPECT_NEAR(field().ToField(pointer).y(), under.y(), 1e-9);

    // Far more than the field can move, so the origin stops at (0, 0), with the field's left and
    // top edges on the view's.
    designer()->zoom().PanBy(QPointF(5000, 5000));
    EXPECT_EQ(field().DisplayOrigin(), QPointF(0, 0));
    designer()->zoom().PanBy(QPointF(-5000, -5000));
    const double scale = field().Scale();
    // At the other end the field's right and bottom edges meet the view's, which makes the origin
    // the view size less the scaled field size.
    EXPECT_EQ(field().DisplayOrigin(), QPointF(field().width() - FIELD_WIDTH * scale,
                                               field().height() - FIELD_HEIGHT * scale));

    FieldKey(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(field().DisplayZoom(), 1.0);
    EXPECT_EQ(field().DisplayOrigin(), QPointF(0, 0));
}

TEST_F(DesignerViewsTest, SpaceDragPansAndMovesNothing) {
    StartDesigner(WriteScene("level", ChargesAndRegion()));
    // Zooming in first gives the pan room, since the origin is held between the field's edges.
    FieldKey(Qt::Key_Plus, Qt::ControlModifier);
    FieldKey(Qt::Key_Plus, Qt::ControlModifier);
    const QPointF before = field().DisplayOrigin();
    // The drag starts on the centre of charge 0, where the same drag without Space would move the
    // charge.
    const QPoint on_charge((before + QPointF(300, 300) * field().Scale()).toPoint());
    // Space stays down from before the press until after the release, so the whole drag belongs to
    // the pan.
    QTest::keyPress(&field(), Qt::Key_Space);
    QTest::mousePress(&field(), Qt::LeftButton, {}, on_charge);
    QTest::mouseMove(&field(), on_charge + QPoint(-60, -40));
    QTest::mouseRelease(&field(), Qt::LeftButton, {}, on_charge + QPoint(-60, -40));
    QTest::keyRelease(&field(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(field().DisplayOrigin(), before + QPointF(-60, -40));
    EXPECT_EQ(world().scene.charges[0].x, 300);
    EXPECT_EQ(stack().count(), 0);
}

}  // namespace
}  // namespace zeph::test
