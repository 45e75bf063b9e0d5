// The designer's live check: a change starts it once the changes have paused, a newer change
// stops it, and its answers reach the status bar and the layer.
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <sstream>

#include "../modal_script.h"
#include "app/designer/live_check_pars.h"
#include "app/designer/live_check_status.h"
#include "course/course_command.h"
#include "designer_fixture.h"
#include "model/runs_store.h"
#include "play/level_info.h"
#include "solve/search.h"

namespace zeph::test {
namespace {

// A particle launched at `vx` px/s to the right at a goal 200 px away; at rest it needs a key.
Scene Shot(double vx) {
    Scene s;
    s.particle.launch.start_x = 100;
    s.particle.launch.start_y = 375;
    s.particle.launch.start_vx = vx;
    s.goal = {300, 375, 0, 20};
    return s;
}

// The goal inside a red charge: no plan clears, and a check searches until its budget ends.
Scene Hopeless() {
    Scene s = Shot(200);
    s.charges[0] = {300, 375, -100000, 60};
    s.charges[1] = PointCharge{600, 600, 500, ChargeRadius(500)};
    return s;
}

class DesignerCheck : public DesignerWindowTest {
  protected:
    LiveCheckStatus& check() { return designer()->live_check(); }
    QString Shown() { return check().label()->text(); }
    bool WaitShown(const QString& start) {
        return QTest::qWaitFor([&] { return Shown().startsWith(start); }, 20000);
    }
};

TEST_F(DesignerCheck, AChangeStartsOneCheckAfterAPauseAndANewerOneStopsIt) {
    StartDesigner(WriteScene("hopeless", Hopeless()));
    LiveCheckSettings long_search;
    long_search.search_seconds = 600;
    check().SetSettings(long_search);
    designer()->document().SelectAll();
    const int started = check().check().started();
    const int stopped = check().check().stopped();
    // Three nudges in quick succession: one check, started after the last.
    for (int i = 0; i < 3; ++i) designer()->document().Nudge(1, 0);
    Settle();
    EXPECT_EQ(Shown(), QStringLiteral("確認中…"));
    EXPECT_EQ(check().check().started(), started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return check().check().started() == started + 1; }, 5000));
    QTest::qWait(LiveCheckStatus::DELAY_MS * 2);
    EXPECT_EQ(check().check().started(), started + 1);
    // One more change stops it at once, and the next starts after the pause.
    designer()->document().Nudge(1, 0);
    EXPECT_EQ(check().check().stopped(), stopped + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return check().check().started() == started + 2; }, 5000));
    EXPECT_EQ(check().check().stopped(), stopped + 1);
    EXPECT_EQ(Shown(), QStringLiteral("確認中…"));
}

TEST_F(DesignerCheck, ALevelWithoutKeysToPressSaysSo) {
    StartDesigner(WriteScene("shot", Shot(200)));
    ASSERT_TRUE(WaitShown(QStringLiteral("キー")));
    EXPECT_EQ(Shown(), QStringLiteral("キーを押さなくてもクリアします"));
}

TEST_F(DesignerCheck, NoClearFoundSaysHowLongItSearched) {
    StartDesigner(WriteScene("hopeless", Hopeless()));
    LiveCheckSettings settings;
    settings.search_seconds = 1;
    check().SetSettings(settings);
    check().Changed();
    ASSERT_TRUE(WaitShown(QStringLiteral("クリアは")));
    EXPECT_EQ(Shown(), QStringLiteral("クリアは見つかっていません（1 秒探しました）"));
}

// The time shown is the first plan's of one job from seed 1; then the keys and the forgiving
// ticks follow, and the path toggle draws the plan's path over the field.
TEST_F(DesignerCheck, AClearShowsItsTimeThenItsKeysAndItsPath) {
    const Scene scene = Shot(0);
    StartDesigner(WriteScene("rest", scene));
    LiveCheckSettings settings;
    settings.forgiving_seconds = 0.5;
    check().SetSettings(settings);
    check().Changed();
    SolveOptions alone;
    alone.jobs = 1;
    alone.seed = 1;
    alone.budget_seconds = 10;
    const SolveResult solved = Solve(scene, alone);
    ASSERT_TRUE(solved.plan);
    const QString time = QString::fromStdString(SecondsText(solved.plan->elapsed));
    ASSERT_TRUE(WaitShown(QStringLiteral("クリアできます")));
    EXPECT_EQ(Shown().left(Shown().indexOf(QStringLiteral("）")) + 1),
              QStringLiteral("クリアできます  %1（最初に見つかった走り）").arg(time));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown().contains(QStringLiteral("余裕")); }, 20000));
    EXPECT_TRUE(Shown().contains(QStringLiteral("  キー ")));
    ASSERT_TRUE(check().HasPath());

    // Half way to the goal along the start's row, where the field is white paper.
    const QPoint on_path = ViewPoint(200, 375);
    const auto shown_pixel = [&] {
        Settle();
        return field().grab().toImage().pixel(on_path);
    };
    EXPECT_EQ(shown_pixel(), qRgb(255, 255, 255));
    auto* toggle = designer()->findChild<QAction*>(QStringLiteral("liveCheckPathToggle"));
    ASSERT_NE(toggle, nullptr);
    toggle->setChecked(true);
    const QRgb drawn = shown_pixel();
    EXPECT_NE(drawn, qRgb(255, 255, 255));
    EXPECT_GT(qBlue(drawn), qGreen(drawn));
    toggle->setChecked(false);
    EXPECT_EQ(shown_pixel(), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace zeph::test

namespace zeph::test {
namespace {

class DesignerPars : public DesignerCheck {
  protected:
    // The level alone in a folder of its own, so that the folder is a course of one level.
    QString LevelInFolder(const Scene& scene) {
        EXPECT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("course")));
        return WriteScene(QStringLiteral("course/rest"), scene);
    }
    void QuickBuild() {
        CourseBuildOptions& options = designer()->pars().options;
        options.par_budget_seconds = 2;
        options.forgiving_budget_seconds = 2;
        options.jobs = 1;
    }
    QAction* SavePars() {
        return designer()->findChild<QAction*>(QStringLiteral("saveParsAction"));
    }
};

TEST_F(DesignerPars, ThePlansWrittenBesideTheLevelPassTheCoursesCheck) {
    const QString level = LevelInFolder(Shot(0));
    StartDesigner(level);
    QuickBuild();
    ASSERT_NE(SavePars(), nullptr);
    std::optional<int> status;
    designer()->pars().on_done = [&](int done) { status = done; };
    QString said;
    {
        ModalScript script(60000);
        script.Expect<QMessageBox>(
            [&](QMessageBox* box) {
                said = box->text();
                box->accept();
            },
            "the build's end");
        SavePars()->trigger();
        EXPECT_TRUE(designer()->pars().Busy());
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }, 60000));
    }
    ASSERT_EQ(status, 0);
    const std::string path = LocalPath(level);
    const std::optional<double> par = ReadPar(path, LevelId(ReadLevelFile(path).level->scene));
    ASSERT_TRUE(par);
    EXPECT_EQ(said, QStringLiteral("パーの保存が終わりました（%1）。")
                        .arg(QStringLiteral("パー ") + QString::fromStdString(SecondsText(*par))));
    EXPECT_TRUE(QFile::exists(level + QStringLiteral(".easy.keys")));
    std::ostringstream out, err;
    EXPECT_EQ(CheckCourse(LocalPath(Path(QStringLiteral("course"))), out, err), 0) << out.str();
}

// The cancel of the progress window ends the searches at once, with nothing written and no
// message.
TEST_F(DesignerPars, ACancelledBuildWritesNothing) {
    const QString level = LevelInFolder(Hopeless());
    StartDesigner(level);
    CourseBuildOptions& options = designer()->pars().options;
    options.par_budget_seconds = 30;
    options.forgiving_budget_seconds = 30;
    options.jobs = 1;
    std::optional<int> status;
    designer()->pars().on_done = [&](int done) { status = done; };
    SavePars()->trigger();
    ASSERT_TRUE(designer()->pars().Busy());
    QTest::qWait(200);
    auto* progress = designer()->findChild<QProgressDialog*>(QStringLiteral("parProgress"));
    ASSERT_NE(progress, nullptr);
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(WaitUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, BUILD_STOPPED);
    EXPECT_TRUE(designer()->pars().last_message().isEmpty());
    EXPECT_FALSE(designer()->pars().Busy());
    EXPECT_FALSE(QFile::exists(level + QStringLiteral(".keys")));
    EXPECT_FALSE(QFile::exists(level + QStringLiteral(".easy.keys")));
}

struct Refusal {
    const char* name;
    bool edit_first;  // the level changed and not saved
    bool read_only;   // its folder cannot be written
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class DesignerParsRefused : public DesignerPars, public testing::WithParamInterface<Refusal> {};

TEST_P(DesignerParsRefused, NothingIsSearchedNorWritten) {
    const Refusal& r = GetParam();
    const QString level = LevelInFolder(Shot(0));
    const QString folder = Path(QStringLiteral("course"));
    if (r.read_only) ::chmod(QFile::encodeName(folder).constData(), 0555);
    StartDesigner(level);
    QuickBuild();
    if (r.edit_first) {
        designer()->document().SelectAll();
        designer()->document().Nudge(1, 0);
    }
    QString said;
    {
        ModalScript script;
        script.Expect<QMessageBox>(
            [&](QMessageBox* box) {
                said = box->text();
                box->accept();
            },
            r.name);
        SavePars()->trigger();
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(said, QString::fromUtf8(r.message));
    EXPECT_FALSE(designer()->pars().Busy());
    EXPECT_FALSE(QFile::exists(level + QStringLiteral(".keys")));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DesignerParsRefused,
    testing::Values(
        Refusal{"not_saved", true, false,
                "パーは保存されたレベルのファイルに付きます。先にレベルを保存してください。"},
        Refusal{"read_only", false, true,
                "このレベルは読み取り専用のフォルダーにあるため、パーを保存できません。"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph::test
