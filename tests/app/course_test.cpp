// The course of levels in the player's window: zeph --course opens the first level not cleared,
// 次へ after a clear opens the one at the next place of the list, after the last the first,
// passing over levels that cannot be opened; the Open dialog starts in the course's folder for a
// player who has opened nothing yet.
#include <sys/stat.h>

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/player/widgets/clear_dialog.h"
#include "app/player/widgets/course_complete_dialog.h"
#include "app/player/widgets/game_over_dialog.h"
#include "app/player/widgets/level_list_dialog.h"
#include "app_fixture.h"
#include "modal_script.h"

namespace zeph::test {
namespace {

class CourseTest : public AppFixture {
  protected:
    // Three levels 01-level, 02-level, 03-level whose launch velocity reaches their goal within
    // a second, listed in that order unless `order` lists them.
    void WriteCourse(const std::vector<int>& order = {}) {
        ASSERT_TRUE(QDir(dir_.path()).mkpath("levels"));
        std::ofstream list(LocalPath(Path("levels/course.txt")));
        list << "# the course\n";
        for (const int number : order) list << "0" << number << "-level\n";
        for (int i = 0; i < 3; ++i) {
            auto world = MakeWorld();
            LaunchSettings& launch = world->scene.particle.launch;
            launch.start_x = 100 + 10 * i;
            launch.start_y = 375;
            launch.start_vx = 200;
            world->scene.goal = GoalZone{300, 375, 0, 10};
            const std::string name = "0" + std::to_string(i + 1) + "-level";
            ASSERT_TRUE(WriteLevelFile(LocalPath(Path("levels/" + QString::fromStdString(name))),
                                       world->scene, {})
                            .ok);
            if (order.empty()) list << name << '\n';
        }
    }

    QString Level(int number) const {
        return QFileInfo(Path(QStringLiteral("levels/0%1-level").arg(number))).absoluteFilePath();
    }
    std::string LocalLevel(int number) const { return LocalPath(Level(number)); }

    // F5, the Clear dialog answered with Enter (次へ), then the next level open; after the last
    // level the course-complete page comes first.
    void ClearAndExpectNext(int next, bool course_complete = false) {
        ModalScript script;
        script.Expect<ClearDialog>(
            [](ClearDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        if (course_complete) {
            script.Expect<CourseCompleteDialog>(
                [](CourseCompleteDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        }
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return doc().PathName() == Level(next); }, 5000))
            << doc().PathName().toStdString();
        EXPECT_EQ(frame()->windowTitle(), QStringLiteral("0%1-level - Zeph").arg(next));
        Settle();  // the open, when the next place holds the level already open
    }
};

TEST_F(CourseTest, ClearsLeadThroughTheCourseAndARestartGoesOnWhereItStopped) {
    WriteCourse();
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName(), Level(1));
    ClearAndExpectNext(2);

    app_.reset();
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName(), Level(2));
    ClearAndExpectNext(3);
    ClearAndExpectNext(1, true);  // after the last, the course-complete page and the first again
}

// A stopped run and a Game Over leave the level open; so does a clear of a file outside the
// course.
TEST_F(CourseTest, OnlyAClearOfACourseLevelMovesOn) {
    WriteCourse();
    Start(1, {"--course"});
    Key(Qt::Key_F5);
    Key(Qt::Key_Escape);
    world().scene.goal.radius = 0;
    world().scene.particle.launch.start_vx = -400;  // out of the field
    {
        ModalScript script;
        script.Expect<GameOverDialog>([](GameOverDialog* dialog) { dialog->reject(); });
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
    }
    Settle();
    EXPECT_EQ(doc().PathName(), Level(1));

    const QString other = WriteLevel("other", 500);
    ASSERT_EQ(app_->OpenDocumentFile(other), CZephApp::OpenOutcome::Opened);
    world().scene.goal = GoalZone{20, 200, 0, 5};
    {
        ModalScript script;
        script.Expect<ClearDialog>(
            [](ClearDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
    }
    Settle();
    EXPECT_EQ(QFileInfo(doc().PathName()).fileName(), QStringLiteral("other"));
}

// A level listed more than once is played at each of its places, twice in a row where it is
// listed so.
TEST_F(CourseTest, ALevelListedTwiceIsPlayedInItsTurnEachTime) {
    WriteCourse({1, 2, 1, 1, 3});
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName(), Level(1));
    ClearAndExpectNext(2);
    ClearAndExpectNext(1);
    ClearAndExpectNext(1);
    ClearAndExpectNext(3);
    ClearAndExpectNext(1, true);
}

// Each way a listed level can fail to open, and the reason given for it.
struct BadLevel {
    const char* name;
    void (*spoil)(const std::string& path);
    const char* reason;
};

void PrintTo(const BadLevel& c, std::ostream* os) { *os << c.name; }

void Remove(const std::string& path) { ASSERT_TRUE(std::filesystem::remove(path)); }

const BadLevel BAD_LEVELS[] = {
    {"Missing", Remove, "no such file"},
    {"DamagedBytes",
     [](const std::string& path) {
         // The compound file's header after its signature.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(8);
         const std::string garbage(504, '\xFF');
         file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
         ASSERT_TRUE(file.good());
     },
     "damaged or not a level file"},
    {"Folder",
     [](const std::string& path) {
         Remove(path);
         ASSERT_TRUE(std::filesystem::create_directory(path));
     },
     "is a folder"},
    {"Fifo",
     [](const std::string& path) {
         Remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
     },
     "not a regular file"},
};

// A level that cannot be opened is passed over with one line on stderr and no box (the test
// program's modal watcher fails any box), and the course goes on with the next.
class BadLevelTest : public CourseTest, public testing::WithParamInterface<BadLevel> {
  protected:
    std::string Skipped(int number) const {
        return "zeph: course level 0" + std::to_string(number) +
               "-level: cannot be opened: " + GetParam().reason + "\n";
    }
};

TEST_P(BadLevelTest, AtTheStartIsPassedOver) {
    WriteCourse();
    GetParam().spoil(LocalLevel(1));
    CapturedErrors errors;
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName(), Level(2));
    EXPECT_EQ(errors.text(), Skipped(1));
}

TEST_P(BadLevelTest, AfterAClearIsPassedOver) {
    WriteCourse();
    Start(1, {"--course"});
    GetParam().spoil(LocalLevel(2));
    CapturedErrors errors;
    ClearAndExpectNext(3);
    EXPECT_EQ(errors.text(), Skipped(2));
}

INSTANTIATE_TEST_SUITE_P(Levels, BadLevelTest, testing::ValuesIn(BAD_LEVELS),
                         [](const testing::TestParamInfo<BadLevel>& info) {
                             return std::string(info.param.name);
                         });

// With no level that opens there is no course: one line, and the start ends as a wrong request.
TEST_F(CourseTest, NoLevelThatOpensEndsTheStartWithOneLine) {
    WriteCourse();
    for (int i = 0; i < 3; ++i) BAD_LEVELS[i].spoil(LocalLevel(i + 1));
    EXPECT_EQ(
        StartRefused({"--course"}),
        "zeph: no course: " + LocalPath(Path("levels/course.txt")) + ": no level can be opened\n");
}

// A clear of the only level that still opens stays on it, and says why the others are passed
// over.
TEST_F(CourseTest, AClearStaysWhenNoOtherLevelOpens) {
    WriteCourse();
    Start(1, {"--course"});
    Remove(LocalLevel(2));
    Remove(LocalLevel(3));
    CapturedErrors errors;
    ClearAndExpectNext(1, false);
    EXPECT_EQ(errors.text(),
              "zeph: course level 02-level: cannot be opened: no such file\n"
              "zeph: course level 03-level: cannot be opened: no such file\n");
}

// コース > 次のレベル / 前のレベル and the level list follow the one rule of 次へ: a level that
// cannot be opened is passed over with its line, never a box; the list greys it and says why.
TEST_F(CourseTest, EveryWayOnPassesOverALevelThatCannotBeOpened) {
    WriteCourse();
    Start(1, {"--course"});
    Remove(LocalLevel(2));
    {
        CapturedErrors errors;
        ModalScript none;  // a box would fail the test
        app_->OnCommand(ID_COURSE_NEXT);
        ASSERT_TRUE(WaitUntil([&] { return doc().PathName() == Level(3); }, 5000));
        app_->OnCommand(ID_COURSE_PREVIOUS);
        ASSERT_TRUE(WaitUntil([&] { return doc().PathName() == Level(1); }, 5000));
        EXPECT_EQ(errors.text(),
                  "zeph: course level 02-level: cannot be opened: no such file\n"
                  "zeph: course level 02-level: cannot be opened: no such file\n");
        EXPECT_TRUE(none.Done());
    }

    ModalScript script;
    script.Expect<LevelListDialog>([](LevelListDialog* dialog) {
        auto* table = dialog->findChild<QTreeWidget*>();
        ASSERT_NE(table, nullptr);
        QTreeWidgetItem* broken = table->topLevelItem(1);
        EXPECT_FALSE(broken->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(broken->toolTip(1), QStringLiteral("no such file"));
        EXPECT_TRUE(table->topLevelItem(2)->flags() & Qt::ItemIsEnabled);
        table->setCurrentItem(table->topLevelItem(2));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    app_->OnCommand(ID_COURSE_LIST);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return doc().PathName() == Level(3); }, 5000));
}

struct BadCourse {
    const char* name;
    std::vector<std::string> args;
    bool write_course;
    std::string error;  // after "zeph: "; COURSE stands for the course list's path
};

void PrintTo(const BadCourse& c, std::ostream* os) { *os << c.name; }

class BadCourseTest : public CourseTest, public testing::WithParamInterface<BadCourse> {};

TEST_P(BadCourseTest, EndsTheStartWithOneLine) {
    if (GetParam().write_course) WriteCourse();
    std::string expected = GetParam().error;
    if (const auto at = expected.find("COURSE"); at != std::string::npos) {
        expected.replace(at, 6, LocalPath(Path("levels/course.txt")));
    }
    EXPECT_EQ(StartRefused(GetParam().args), "zeph: " + expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BadCourseTest,
    testing::Values(
        BadCourse{"NoCourseList", {"--course"}, false, "no course: COURSE: cannot be read"},
        BadCourse{
            "APrintRequest", {"--course", "/p", "level"}, true, "--course takes at most one LEVEL"},
        BadCourse{"Twice", {"--course", "--course"}, true, "--course given twice"},
        BadCourse{"AReplayWithoutALevel",
                  {"--course", "--replay", "k"},
                  true,
                  "--replay takes KEYFILE LEVEL"}),
    [](const testing::TestParamInfo<BadCourse>& info) { return std::string(info.param.name); });

// Until the player has opened a file, File > Open starts in the course's folder; afterwards where
// the dialog itself would.
std::string OpenDialogFolder(CZephApp& app) {
    std::string folder;
    ModalScript script;
    script.Expect<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath().toStdString();
        dialog->reject();
    });
    app.OnCommand(ID_FILE_OPEN);
    EXPECT_TRUE(script.Done());
    return folder;
}

TEST_F(CourseTest, TheOpenDialogStartsInTheCourseFolderUntilAFileIsOpened) {
    WriteCourse();
    Start(1);
    const std::string levels = QDir(Path("levels")).absolutePath().toStdString();
    ASSERT_EQ(app_->OpenDocumentFile(WriteLevel("opened", 300)), CZephApp::OpenOutcome::Opened);
    EXPECT_NE(OpenDialogFolder(*app_), levels);
}

TEST_F(CourseTest, TheOpenDialogStartsInTheCourseFolderForANewPlayer) {
    WriteCourse();
    Start(1);
    EXPECT_EQ(OpenDialogFolder(*app_), QDir(Path("levels")).absolutePath().toStdString());
}

}  // namespace
}  // namespace zeph::test
