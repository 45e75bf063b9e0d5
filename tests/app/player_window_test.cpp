// The player's window (zeph --course): the field picture exactly the classic window's, the run's
// ends in dialogs of its own that say more, edits locked in memory only, ghosts and the last
// attempt in the player's layer, watched runs that play once, and its settings in the profile.
#include "app/player/player_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <fstream>
#include <memory>

#include "app/classic/ini_profile.h"
#include "app/player/widgets/clear_dialog.h"
#include "app/player/widgets/game_over_dialog.h"
#include "app/player/widgets/how_to_panel.h"
#include "modal_script.h"
#include "model/runs_store.h"
#include "play/level_info.h"
#include "player_fixture.h"

namespace zeph::test {
namespace {

class PlayerWindowTest : public PlayerFixture {
  protected:
    // A course of two levels, 01-level and 02-level. The particle starts at (100, 375) moving
    // right at 200 px/s past a positive charge that bends its path, and reaches the goal at
    // (700, 375) after about three seconds. Each level has a par solution beside it.
    void WriteCourse(double par = 2.5) {
        ASSERT_TRUE(QDir(dir_.path()).mkpath("levels"));
        std::ofstream list(LocalPath(Path("levels/course.txt")));
        for (int i = 1; i <= 2; ++i) {
            auto world = MakeWorld();
            LaunchSettings& launch = world->scene.particle.launch;
            launch.start_x = 100;
            launch.start_y = 375;
            launch.start_vx = 200;
            world->scene.charges[0] = PointCharge{400, 300, 2000, 6};
            world->scene.goal = GoalZone{700, 375, 0, 40};
            const std::string name = "0" + std::to_string(i) + "-level";
            const std::string path = LocalPath(Path("levels/" + QString::fromStdString(name)));
            ASSERT_TRUE(WriteLevelFile(path, world->scene, {}).ok);
            std::ofstream keys(ParSolutionPath(path));
            keys << "# level " << LevelId(world->scene) << "\n# result " << ClearMessageText(par)
                 << "\n";
            list << name << '\n';
        }
    }
    QString Level(int number) const {
        return QFileInfo(Path(QStringLiteral("levels/0%1-level").arg(number))).absoluteFilePath();
    }
};

QByteArray Digest(const QImage& image) {
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1);
}

// The field picture after every tick of a whole run, and after its end, in the classic window and
// in the player's window: the same bytes. What the player's window adds is painted over it.
TEST_F(PlayerWindowTest, TheFieldPictureIsTheClassicWindowsAfterEveryTick) {
    WriteCourse();
    struct TickDigests : PlayObserver {
        CZephView* view = nullptr;
        std::vector<QByteArray>* digests = nullptr;
        void TickDrawn(const TickResult&) override {
            digests->push_back(Digest(view->surface().Image()));
        }
    };
    std::vector<std::unique_ptr<TickDigests>> observers;
    const auto record = [&](std::vector<QByteArray>& digests, const auto& answer) {
        auto observer = std::make_unique<TickDigests>();
        observer->view = view();
        observer->digests = &digests;
        view()->session().AddObserver(observer.get());
        observers.push_back(std::move(observer));
        ModalScript script;
        answer(script);
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 30000));
        Settle();
        digests.push_back(Digest(view()->surface().Image()));
    };
    std::vector<QByteArray> classic;
    Start(1, {LocalPath(Level(1))});
    ASSERT_EQ(app_->player(), nullptr);
    record(classic, [](ModalScript& script) {
        script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); });
    });
    app_.reset();

    std::vector<QByteArray> players;
    Start(1, {"--course", LocalPath(Level(1))});
    ASSERT_NE(app_->player(), nullptr);
    record(players, [](ModalScript& script) {
        script.Expect<ClearDialog>([](ClearDialog* dialog) { dialog->reject(); });
    });
    ASSERT_GT(classic.size(), 50u);
    EXPECT_EQ(players, classic);
}

// 01 cleared: the dialog gives the time, the par and the medal, and 次へ opens 02; the strip
// and the level's progress know the best.
TEST_F(PlayerWindowTest, AClearSaysParAndMedalAndIsTheBestAfterwards) {
    WriteCourse(10.0);
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName(), Level(1));
    EXPECT_FALSE(player().progress().cleared());
    EXPECT_EQ(player().progress().par, 10.0);
    const QString labels = ClearAndClose();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("パー 10秒"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("今回: パー"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("初めてのクリア"))) << labels.toStdString();
    ASSERT_TRUE(player().progress().cleared());
    EXPECT_EQ(player().progress().medal, Medal::Par);
    EXPECT_EQ(doc().PathName(), Level(1));  // 閉じる stays

    // The ghost of that best: a point per tick, from the start point.
    const Track& ghost = player().best_track();
    ASSERT_GT(ghost.points.size(), 50u);
    EXPECT_EQ(ghost.points.front().x, 100);
    const double best = *player().progress().best_time();
    EXPECT_EQ(static_cast<double>(ghost.points.size() - 1), std::ceil(best / 0.05));

    // The second clear is no record: the same time.
    const QString again = ClearAndClose();
    EXPECT_FALSE(again.contains(QString::fromUtf8("新記録"))) << again.toStdString();
    EXPECT_TRUE(again.contains(QString::fromUtf8("これまでのベスト"))) << again.toStdString();
}

// How a run that is not a clear ended, from the run itself: a red charge touched, or the field
// left (also by a particle lost on a charge's centre).
TEST_F(PlayerWindowTest, GameOverSaysWhy) {
    WriteCourse();
    Start(1, {"--course"});
    struct Case {
        const char* name;
        double charge;  // of a charge on the path at (300, 375)
        double vx;
        const char* reason;
    } cases[] = {{"RedCharge", -500, 200, "赤い電荷に触れました"},
                 {"LeftTheField", 0, -400, "フィールドの外に出ました"}};
    for (const Case& c : cases) {
        world().scene.charges[1] = PointCharge{300, 375, c.charge, 6};
        world().scene.particle.launch.start_vx = c.vx;
        QString labels;
        ModalScript script;
        script.Expect<GameOverDialog>([&](GameOverDialog* dialog) {
            labels = LabelsOf(dialog);
            dialog->reject();
        });
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 20000)) << c.name;
        Settle();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c.reason))) << c.name;
        // The attempt's path stays in the player's layer until the next F5.
        EXPECT_FALSE(player().last_attempt().empty()) << c.name;
    }
    EXPECT_FALSE(HasClear(*Paths().runs_store, LevelId(world().scene)));
}

// The goal and a red charge in the same tick: the Clear dialog alone, with a line for the charge.
TEST_F(PlayerWindowTest, AClearAndARedChargeInOneTickIsAClear) {
    WriteCourse();
    Start(1, {"--course"});
    world().scene.charges[1] = PointCharge{700, 375, -500, 40};
    const QString labels = ClearAndClose();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("赤い電荷"))) << labels.toStdString();
    // The level as edited here was cleared.
    EXPECT_TRUE(HasClear(*Paths().runs_store, LevelId(world().scene)));
}

// The player's window plays and does not edit: the edit commands, New, Save and Save As are grey
// and do nothing, a click on the field edits nothing, and the settings file is neither read nor
// written.
TEST_F(PlayerWindowTest, EditingIsLockedInMemoryOnly) {
    WriteCourse();
    Start(0, {"--course"});
    EXPECT_EQ(world().edit_lock, 1);
    for (const int id :
         {ID_EDIT_UNDO, ID_EDIT_CHARGE, ID_EDIT_FIELD, ID_EDIT_START, ID_EDIT_GOAL, ID_EDIT_LOCK,
          ID_TOGGLE_OVERLAY, ID_FILE_NEW, ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        const std::optional<CommandState> state = app_->QueryCommand(id);
        ASSERT_TRUE(state) << id;
        EXPECT_FALSE(state->enabled) << id;
    }
    app_->OnCommand(ID_EDIT_LOCK);
    EXPECT_EQ(world().edit_lock, 1);
    // Ctrl+N would leave the course for an untitled level.
    const QString open = doc().PathName();
    QTest::keyClick(frame()->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(doc().PathName(), open);
    const Scene before = world().scene;
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(500, 600));
    QTest::mouseClick(view(), Qt::RightButton, {}, QPoint(400, 300));
    Settle();
    EXPECT_EQ(LevelId(world().scene), LevelId(before));
    EXPECT_FALSE(doc().IsModified());
    app_.reset();
    QFile settings(Path("zenvironment.dat"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), QByteArray(4, '\0'));
}

// パーの走りを見る replays the par solution once, records nothing, and the next F5 is the
// player's own run again.
TEST_F(PlayerWindowTest, AWatchedRunPlaysOnceAndIsNotKept) {
    WriteCourse();
    Start(1, {"--course"});
    // The par solution of this test level holds no keys: the launch alone clears.
    {
        ModalScript script;
        script.Expect<ClearDialog>([](ClearDialog* dialog) { dialog->reject(); });
        app_->OnCommand(ID_COURSE_WATCH_PAR);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 20000));
    }
    Settle();
    EXPECT_FALSE(view()->session().replaying());
    EXPECT_FALSE(HasClear(*Paths().runs_store, LevelId(world().scene)));
    ClearAndClose();
    EXPECT_TRUE(HasClear(*Paths().runs_store, LevelId(world().scene)));
}

// ゴーストを表示 is remembered in the profile's section of the player's window, and the how-to
// page comes up by itself on the first start only, without blocking the window.
TEST_F(PlayerWindowTest, SettingsLiveInTheProfile) {
    WriteCourse();
    Start(1, {"--course"});
    ASSERT_NE(player().how_to(), nullptr);
    EXPECT_TRUE(player().how_to()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(player().ghosts());
    app_->OnCommand(ID_COURSE_GHOSTS);
    EXPECT_FALSE(player().ghosts());
    EXPECT_EQ(app_->QueryCommand(ID_COURSE_GHOSTS)->check, 0);
    app_.reset();
    const IniProfile profile = IniProfile::Read(Path("zeph.ini"));
    EXPECT_EQ(profile.Value("Player", "Ghosts"), QStringLiteral("0"));

    Start(1, {"--course"});
    EXPECT_FALSE(player().ghosts());
    EXPECT_TRUE(player().how_to() == nullptr || !player().how_to()->isVisible());
}

}  // namespace
}  // namespace zeph::test
