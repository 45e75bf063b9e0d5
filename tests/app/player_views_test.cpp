// The views of the player's window: the pictures of the forces, made on a worker thread once per
// level and shown from then on, and the coast, which follows the run tick by tick. Their menu
// items and keys belong to the player's window alone, and their switches live in its profile.
#include <QMenu>
#include <QScreen>
#include <QSemaphore>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/classic/ini_profile.h"
#include "app/player/player_window.h"
#include "app/player/widgets/game_over_dialog.h"
#include "modal_script.h"
#include "play/coast_preview.h"
#include "player_fixture.h"
#include "render/field_views.h"

namespace zeph::test {
namespace {

struct ViewItem {
    int command;
    Qt::Key key;
    const char* profile_key;
    bool on_at_first_start;
};

const std::array<ViewItem, 5> VIEW_ITEMS = {{
    {ID_VIEW_FIELD_ARROWS, Qt::Key_F2, "FieldArrows", false},
    {ID_VIEW_POTENTIAL_MAP, Qt::Key_F3, "PotentialMap", false},
    {ID_VIEW_REGION_TURNS, Qt::Key_F4, "RegionTurns", true},
    {ID_VIEW_PARTICLE_FORCE, Qt::Key_F6, "ParticleForce", false},
    {ID_VIEW_COAST, Qt::Key_F7, "Coast", true},
}};

bool SameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
           b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest difference of a colour channel between two pictures of one size (256: sizes
// differ).
int LargestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

class PlayerViewsTest : public PlayerFixture {
  protected:
    // A level with a charge of each sign and a region; the particle starts at rest on the left
    // and is pushed to the right into the negative charge, which it reaches after 3 seconds when
    // the region is at x = 600. Levels of other regions differ in the positive charge's place.
    QString WriteForcesLevel(const QString& name, double region_x) const {
        auto world = MakeWorld();
        LaunchSettings& launch = world->scene.particle.launch;
        launch.start_x = 200;
        launch.start_y = 375;
        world->scene.charges[0] = PointCharge{region_x / 6, 375, 3000, 8};
        world->scene.charges[1] = PointCharge{320, 375, -20000, 8};
        world->scene.regions[0] = MagneticRegion{region_x, 600, -40, 80, 0};
        world->scene.goal = GoalZone{900, 100, 0, 30};
        const QString path = Path(name);
        EXPECT_TRUE(WriteLevelFile(LocalPath(path), world->scene, EmbeddedObjects{}).ok);
        return path;
    }

    std::vector<QImage> Expected(std::initializer_list<FieldView> views) {
        std::vector<QImage> pictures;
        for (const FieldView view : views) pictures.push_back(FieldViewImage(world().scene, view));
        return pictures;
    }
    void ExpectShown(std::initializer_list<FieldView> views) {
        player().FinishFieldPictures();
        EXPECT_EQ(player().field_views_shown(), std::vector<FieldView>(views));
        const std::vector<QImage> expected = Expected(views);
        const std::vector<QImage>& shown = player().layer().field_views();
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(SameImage(shown[i], expected[i])) << "picture " << i;
        }
    }
};

// The five items follow the status bar's in 表示(&V); on a first start 磁界の向き and ゆくえを表示
// are on. Their keys switch them, and the next start finds them as they were left.
TEST_F(PlayerViewsTest, TheViewsAreSwitchedByTheirKeysAndRemembered) {
    const QString level = WriteForcesLevel("forces", 600);
    Start(1, {"--course", LocalPath(level)});
    const QMenu* view_menu =
        frame()->ActionOf(ID_VIEW_STATUS_BAR)->associatedObjects().isEmpty()
            ? nullptr
            : qobject_cast<QMenu*>(frame()->ActionOf(ID_VIEW_STATUS_BAR)->associatedObjects()[0]);
    ASSERT_NE(view_menu, nullptr);
    for (const ViewItem& item : VIEW_ITEMS) {
        QAction* action = frame()->ActionOf(item.command);
        ASSERT_NE(action, nullptr) << item.profile_key;
        EXPECT_TRUE(view_menu->actions().contains(action)) << item.profile_key;
        EXPECT_EQ(app_->QueryCommand(item.command)->check, item.on_at_first_start ? 1 : 0)
            << item.profile_key;
        Key(item.key);
        EXPECT_EQ(player().view_on(item.command), !item.on_at_first_start) << item.profile_key;
    }
    app_.reset();
    const IniProfile profile = IniProfile::Read(Path("zeph.ini"));
    for (const ViewItem& item : VIEW_ITEMS) {
        EXPECT_EQ(profile.Value("Player", item.profile_key),
                  item.on_at_first_start ? QStringLiteral("0") : QStringLiteral("1"))
            << item.profile_key;
    }
    Start(1, {"--course", LocalPath(level)});
    for (const ViewItem& item : VIEW_ITEMS) {
        EXPECT_EQ(app_->QueryCommand(item.command)->check, item.on_at_first_start ? 0 : 1)
            << item.profile_key;
    }
}

// The classic window has none of it: no items, and its keys do nothing.
TEST_F(PlayerViewsTest, TheClassicWindowHasNoViews) {
    const QString level = WriteForcesLevel("forces", 600);
    Start(1, {LocalPath(level)});
    for (const ViewItem& item : VIEW_ITEMS) {
        EXPECT_EQ(frame()->ActionOf(item.command), nullptr) << item.profile_key;
        Key(item.key);
    }
    app_.reset();
    EXPECT_FALSE(IniProfile::Read(Path("zeph.ini")).Value("Player", "Coast").has_value());
}

// The pictures are the level's, in their order from the bottom, and those of a level left
// before they were made never show.
TEST_F(PlayerViewsTest, TheLayerShowsTheOpenLevelsPictures) {
    const QString first = WriteForcesLevel("first", 600);
    const QString second = WriteForcesLevel("second", 300);
    Start(1, {"--course", LocalPath(first)});
    ExpectShown({FieldView::Turns});

    // With every worker held, the picture of `first` for 電界の矢印 is asked for and the view
    // switched off again, and the level changes before the picture is made; switched on again,
    // it is `second`'s that shows.
    QSemaphore gate;
    const int workers = player().workers().maxThreadCount();
    for (int i = 0; i < workers; ++i) player().workers().start([&gate] { gate.acquire(); });
    Key(Qt::Key_F2);
    Key(Qt::Key_F2);
    ASSERT_EQ(app_->OpenDocumentFile(second), CZephApp::OpenOutcome::Opened);
    gate.release(workers);
    ExpectShown({FieldView::Turns});
    Key(Qt::Key_F2);
    ExpectShown({FieldView::Arrows, FieldView::Turns});
    Key(Qt::Key_F3);
    ExpectShown({FieldView::Potential, FieldView::Arrows, FieldView::Turns});
    Key(Qt::Key_F4);
    ExpectShown({FieldView::Potential, FieldView::Arrows});
}

// Before a run the coast starts where a run would; during one it is where the run goes from its
// state after the last tick; after Esc it starts from the start again. With ゆくえを表示 off
// the layer shows none.
TEST_F(PlayerViewsTest, TheCoastFollowsTheRun) {
    const QString level = WriteForcesLevel("forces", 600);
    Start(1, {"--course", LocalPath(level)});
    EXPECT_TRUE(player().view_on(ID_VIEW_COAST)) << "on at a first start";
    const auto expect_coast = [&](CoastEnd end) -> std::vector<TrackPoint> {
        CoastPreview fresh;
        fresh.Follow(world().scene, world().run);
        EXPECT_EQ(fresh.end(), end);
        EXPECT_EQ(player().layer().coast().size(), fresh.points().size());
        if (player().layer().coast().size() != fresh.points().size()) return {};
        for (std::size_t i = 0; i < fresh.points().size(); ++i) {
            EXPECT_EQ(player().layer().coast()[i].x, fresh.points()[i].x) << i;
            EXPECT_EQ(player().layer().coast()[i].y, fresh.points()[i].y) << i;
        }
        return fresh.points();
    };
    const std::vector<TrackPoint> from_start = expect_coast(CoastEnd::Going);
    ASSERT_EQ(from_start.size(), std::size_t{COAST_TICKS});

    // An arrow held for a while, and then none: the crash ahead comes into the coast.
    Key(Qt::Key_F5);
    QTest::keyPress(frame()->windowHandle(), Qt::Key_Up);
    ASSERT_TRUE(WaitUntil([&] { return world().run.clock.elapsed > 0.5; }, 20000));
    QTest::keyRelease(frame()->windowHandle(), Qt::Key_Up);
    ASSERT_TRUE(WaitUntil([&] { return world().run.clock.elapsed > 1.5; }, 20000));
    ASSERT_TRUE(world().run.flags.running);
    const std::vector<TrackPoint> running = expect_coast(CoastEnd::Crash);
    ASSERT_FALSE(running.empty());
    EXPECT_NE(running.front().y, 375);

    Key(Qt::Key_Escape);
    ASSERT_FALSE(world().run.flags.running);
    expect_coast(CoastEnd::Going);

    // After a run's end dialog, from the start again.
    ModalScript script;
    script.Expect<GameOverDialog>([](GameOverDialog* dialog) { dialog->reject(); });
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 20000));
    Settle();
    EXPECT_EQ(expect_coast(CoastEnd::Going).size(), std::size_t{COAST_TICKS});

    Key(Qt::Key_F7);
    EXPECT_TRUE(player().layer().coast().empty());
}

// During a run the view repaints only what changed, the layer's part box by box: the screen then
// holds what a paint of the whole view shows, with every picture of the forces and the coast on,
// after an arrow has changed the coast's every dot and after ticks that moved it on by one.
TEST_F(PlayerViewsTest, TheScreenHoldsWhatAWholePaintShowsDuringARun) {
    const QString level = WriteForcesLevel("forces", 600);
    Start(1, {"--course", LocalPath(level)});
    Key(Qt::Key_F2);
    Key(Qt::Key_F3);
    player().FinishFieldPictures();
    Settle();
    ASSERT_EQ(player().field_views_shown().size(), 3u);
    const auto largest_difference_to_a_whole_paint = [&] {
        Settle();
        const QRect box(view()->mapTo(frame(), QPoint(0, 0)), view()->size());
        const QImage screen =
            frame()
                ->screen()
                ->grabWindow(frame()->winId(), box.x(), box.y(), box.width(), box.height())
                .toImage();
        return LargestDifference(screen, view()->grab().toImage());
    };
    // The view scales the field to the offscreen screen: its smoothing may differ by a level
    // where a repaint's box begins.
    EXPECT_LE(largest_difference_to_a_whole_paint(), 1) << "before the run";

    Key(Qt::Key_F5);
    QTest::keyPress(frame()->windowHandle(), Qt::Key_Up);
    ASSERT_TRUE(WaitUntil([&] { return world().run.clock.elapsed > 0.5; }, 20000));
    QTest::keyRelease(frame()->windowHandle(), Qt::Key_Up);
    ASSERT_TRUE(WaitUntil([&] { return world().run.clock.elapsed > 1; }, 20000));
    Key(Qt::Key_P);
    ASSERT_TRUE(world().run.flags.running);
    EXPECT_LE(largest_difference_to_a_whole_paint(), 1) << "paused during the run";
}

}  // namespace
}  // namespace zeph::test
