// A course of one's own in the player's window: --course FOLDER plays a folder's levels (its
// list, else by name), --course LEVEL plays a level in the course whose list names it or alone,
// --course goes on with the course played last; コース > コースを開く… opens another. Beside each
// level its par, plan and about file are used whatever the course, unless they are another
// level's; the about file's title is shown in the window's language and its note in a panel
// that stays closed once closed.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "app/classic/ini_profile.h"
#include "app/player/widgets/course_strip.h"
#include "app/player/widgets/how_to_panel.h"
#include "app/player/widgets/level_list_dialog.h"
#include "app/player/widgets/note_panel.h"
#include "model/scene_file.h"
#include "play/level_about.h"
#include "play/level_info.h"
#include "player_fixture.h"

namespace zeph::test {
namespace {

// The particle moves right at 200 px/s from (100 + offset, 375) and reaches the goal at
// (300, 375) within a second; each offset is a level of its own.
Scene ShortShot(int offset) {
    Scene scene;
    LaunchSettings& launch = scene.particle.launch;
    launch.start_x = 100 + offset;
    launch.start_y = 375;
    launch.start_vx = 200;
    scene.goal = GoalZone{300, 375, 0, 10};
    return scene;
}

class CustomCourseTest : public PlayerFixture {
  protected:
    // The how-to page was seen at an earlier start: it does not come up.
    void SetUp() override {
        PlayerFixture::SetUp();
        std::ofstream(LocalPath(Path("zeph.ini"))) << "[Player]\nHowToShown=1\n";
    }

    // Levels "a-one", "b-two", "c-three" in `folder` (made when missing), with an about file each
    // whose titles are "一 N" and "One N" and whose note is "ノート N" / "Note N".
    void WriteFolder(const QString& folder) {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(folder));
        for (int i = 0; i < 3; ++i) {
            const std::string path = LevelIn(folder, i);
            ASSERT_TRUE(WriteLevelFile(path, ShortShot(i), {}).ok);
            const std::string n = std::to_string(i + 1);
            std::ofstream(AboutPath(path))
                << "[ja]\ntitle = 一 " << n << "\nnote = ノート " << n << "\n[en]\ntitle = One "
                << n << "\nnote = Note " << n << "\n";
        }
    }
    std::string LevelIn(const QString& folder, int index) const {
        static const char* const NAMES[] = {"a-one", "b-two", "c-three"};
        return LocalPath(QFileInfo(Path(folder + "/" + NAMES[index])).absoluteFilePath());
    }
    // A start in the player's window whose window is not exposed yet: the events posted so far
    // are delivered, and no window system event.
    void StartUnpainted(const std::vector<std::string>& args) {
        WriteSettings(1);
        app_ = std::make_unique<CZephApp>(Paths());
        ASSERT_EQ(app_->InitInstance(args), CZephApp::StartResult::Running);
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    }
    QString Strip() { return player().strip()->Text(); }
    bool NoteShown() { return player().note_panel() && player().note_panel()->isVisible(); }
};

// A folder without a list is its level files in name order (its about files are no levels);
// the strip, the window title and the note panel show the level's title and note, in English
// once the language is switched.
TEST_F(CustomCourseTest, AFolderIsACourseWithTitlesAndNotes) {
    WriteFolder("mine");
    Start(1, {"--course", LocalPath(Path("mine"))});
    EXPECT_EQ(doc().PathName().toStdString(), LevelIn("mine", 0));
    EXPECT_TRUE(Strip().startsWith(QString::fromUtf8("1/3  一 1"))) << Strip().toStdString();
    EXPECT_EQ(frame()->windowTitle(), QString::fromUtf8("一 1 - Zeph"));
    ASSERT_TRUE(NoteShown());
    EXPECT_EQ(player().note_panel()->Note(), QString::fromUtf8("ノート 1"));

    app_->SwitchLanguage(Language::English);
    Settle();
    EXPECT_TRUE(Strip().startsWith(QStringLiteral("1/3  One 1"))) << Strip().toStdString();
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("One 1 - Zeph"));
    EXPECT_EQ(player().note_panel()->Note(), QStringLiteral("Note 1"));
    EXPECT_EQ(player().note_panel()->windowTitle(), QStringLiteral("About the Level"));
    EXPECT_EQ(player().note_panel()->findChild<QPushButton*>("close")->text(),
              QStringLiteral("Close"));

    ModalScript script;
    script.Expect<LevelListDialog>([](LevelListDialog* dialog) {
        auto* table = dialog->findChild<QTreeWidget*>();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->topLevelItemCount(), 3);
        EXPECT_EQ(table->topLevelItem(2)->text(1), QStringLiteral("One 3"));
        dialog->reject();
    });
    app_->OnCommand(ID_COURSE_LIST);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
}

// A note closed stays closed for that level, at the next start too, until asked for; the next
// level shows its own.
TEST_F(CustomCourseTest, AClosedNoteStaysClosed) {
    WriteFolder("mine");
    Start(1, {"--course", LocalPath(Path("mine"))});
    ASSERT_TRUE(NoteShown());
    QTest::mouseClick(player().note_panel()->findChild<QPushButton*>("close"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(NoteShown());
    app_->OnCommand(ID_COURSE_NEXT);
    ASSERT_TRUE(
        WaitUntil([&] { return doc().PathName().toStdString() == LevelIn("mine", 1); }, 5000));
    ASSERT_TRUE(NoteShown());
    EXPECT_EQ(player().note_panel()->Note(), QString::fromUtf8("ノート 2"));

    app_.reset();
    Start(1, {"--course", LocalPath(QString::fromStdString(LevelIn("mine", 0)))});
    EXPECT_FALSE(NoteShown());
    // コース > レベルの説明 shows it again on request; a level without a note has none to show.
    ASSERT_TRUE(app_->QueryCommand(ID_COURSE_NOTE)->enabled);
    app_->OnCommand(ID_COURSE_NOTE);
    Settle();
    ASSERT_TRUE(NoteShown());
    EXPECT_EQ(player().note_panel()->Note(), QString::fromUtf8("ノート 1"));
    ASSERT_EQ(app_->OpenDocumentFile(WriteLevel("plain", 500)), CZephApp::OpenOutcome::Opened);
    EXPECT_FALSE(NoteShown());
    EXPECT_FALSE(app_->QueryCommand(ID_COURSE_NOTE)->enabled);
}

// On the first start the how-to page comes up where the note would stand: the note follows
// once the page is closed.
TEST_F(CustomCourseTest, TheNoteWaitsForTheHowToPage) {
    std::filesystem::remove(LocalPath(Path("zeph.ini")));
    WriteFolder("mine");
    Start(1, {"--course", LocalPath(Path("mine"))});
    ASSERT_NE(player().how_to(), nullptr);
    EXPECT_TRUE(player().how_to()->isVisible());
    EXPECT_FALSE(NoteShown());
    player().how_to()->close();
    Settle();
    ASSERT_TRUE(NoteShown());
    EXPECT_EQ(player().note_panel()->Note(), QString::fromUtf8("ノート 1"));
}

// What a start shows beside the field waits for the field to be on the screen: before the
// view's first paint the level's note is not made and its coast not computed; after it both show.
TEST_F(CustomCourseTest, TheNoteAndTheCoastFollowTheFirstPaint) {
    WriteFolder("mine");
    StartUnpainted({"--course", LocalPath(Path("mine"))});
    EXPECT_EQ(player().note_panel(), nullptr);
    EXPECT_TRUE(player().layer().coast().empty());

    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    Settle();
    ASSERT_TRUE(NoteShown());
    EXPECT_EQ(player().note_panel()->Note(), QString::fromUtf8("ノート 1"));
    EXPECT_FALSE(player().layer().coast().empty());
}

// The recent file list of a start in the player's window is written once the field is on the
// screen, or when the window goes before that.
TEST_F(CustomCourseTest, TheRecentFileListIsWrittenOnceTheFieldIsShown) {
    WriteFolder("mine");
    const auto first_recent = [this] {
        return IniProfile::Read(Path("zeph.ini"))
            .Value(QStringLiteral("Recent File List"), QStringLiteral("File1"));
    };
    StartUnpainted({"--course", LocalPath(Path("mine"))});
    EXPECT_FALSE(first_recent().has_value());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    Settle();
    EXPECT_EQ(first_recent(), QString::fromStdString(LevelIn("mine", 0)));

    app_.reset();
    StartUnpainted({"--course", LevelIn("mine", 1)});
    EXPECT_EQ(first_recent(), QString::fromStdString(LevelIn("mine", 0)));
    app_.reset();
    EXPECT_EQ(first_recent(), QString::fromStdString(LevelIn("mine", 1)));
}

// --course alone goes on with the course played last; when that folder is gone, with the
// installed course, and says so.
TEST_F(CustomCourseTest, TheCoursePlayedLastIsPlayedAgain) {
    WriteFolder("mine");
    WriteFolder("levels");
    std::ofstream(LocalPath(Path("levels/course.txt"))) << "c-three\n";
    Start(1, {"--course", LocalPath(Path("mine"))});
    app_.reset();
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName().toStdString(), LevelIn("mine", 0));
    EXPECT_TRUE(Strip().startsWith(QStringLiteral("1/3"))) << Strip().toStdString();

    app_.reset();
    std::filesystem::remove_all(LocalPath(Path("mine")));
    CapturedErrors errors;
    Start(1, {"--course"});
    EXPECT_EQ(doc().PathName().toStdString(), LevelIn("levels", 2));
    EXPECT_TRUE(Strip().startsWith(QStringLiteral("1/1"))) << Strip().toStdString();
    EXPECT_EQ(errors.text(), "zeph: the course played last: " +
                                 LocalPath(QFileInfo(Path("mine")).absoluteFilePath()) +
                                 ": no such folder\n");
}

// A level named plays in the course whose list names it; in a folder whose list does not, or
// without a list, alone, and its par and plan beside it still count.
TEST_F(CustomCourseTest, ALevelPlaysInItsFoldersCourseOrAlone) {
    struct Case {
        const char* list;  // nullptr: none
        const char* strip_start;
        bool in_course;
    };
    const Case cases[] = {
        {"c-three\nb-two\n", "2/2  二 2", true},
        {"c-three\n", "二 2", false},
        {nullptr, "二 2", false},
    };
    for (const Case& c : cases) {
        WriteFolder("mine");
        const std::string level = LevelIn("mine", 1);
        std::ofstream(AboutPath(level)) << "[ja]\ntitle = 二 2\n";
        std::ofstream(ParSolutionPath(level)) << "# result " << ClearMessageText(9) << "\n";
        std::ofstream(ForgivingPlanPath(level)) << "1 up down\n3 up up\n";
        std::filesystem::remove(LocalPath(Path("mine/course.txt")));
        if (c.list) std::ofstream(LocalPath(Path("mine/course.txt"))) << c.list;
        Start(1, {"--course", level});
        EXPECT_TRUE(Strip().startsWith(QString::fromUtf8(c.strip_start))) << Strip().toStdString();
        EXPECT_TRUE(Strip().contains(QString::fromUtf8("パー 9秒"))) << Strip().toStdString();
        EXPECT_EQ(player().session().InCourse(), c.in_course) << Strip().toStdString();
        EXPECT_EQ(app_->QueryCommand(ID_COURSE_NEXT)->enabled, c.in_course);
        // The plan beside it is the hint, at once: no search.
        app_->OnCommand(ID_COURSE_HINT);
        EXPECT_FALSE(player().searching_hint());
        ASSERT_NE(player().hint(), nullptr);
        EXPECT_EQ(player().layer().hint_marks().size(), 2u);
        app_.reset();
    }
}

// Key files beside a level that were recorded on another level are not used: no par, the hint
// searched for instead of the plan; the strip and stderr say so once for the level.
TEST_F(CustomCourseTest, AnotherLevelsKeyFilesAreNotUsedAndToldOnce) {
    WriteFolder("mine");
    const std::string level = LevelIn("mine", 0);
    const std::string other = LevelId(ShortShot(7));
    std::ofstream(ParSolutionPath(level))
        << "# level " << other << "\n# result " << ClearMessageText(9) << "\n";
    std::ofstream(ForgivingPlanPath(level)) << "# level " << other << "\n1 up down\n";
    const QString told =
        QCoreApplication::translate("zeph::CPlayerWindow", "別のレベルのキーファイルは使いません");
    CapturedErrors errors;
    Start(1, {"--course", LocalPath(Path("mine"))});
    EXPECT_TRUE(Strip().contains(told)) << Strip().toStdString();
    EXPECT_FALSE(Strip().contains(QString::fromUtf8("パー"))) << Strip().toStdString();
    EXPECT_EQ(errors.text(),
              "zeph: " + ParSolutionPath(level) + ": recorded on another level; not used\nzeph: " +
                  ForgivingPlanPath(level) + ": recorded on another level; not used\n");
    player().SetHintBudget(1);
    app_->OnCommand(ID_COURSE_HINT);
    EXPECT_TRUE(player().searching_hint());
    player().FinishHintSearch();

    app_->OnCommand(ID_COURSE_NEXT);
    ASSERT_TRUE(
        WaitUntil([&] { return doc().PathName().toStdString() == LevelIn("mine", 1); }, 5000));
    app_->OnCommand(ID_COURSE_PREVIOUS);
    ASSERT_TRUE(WaitUntil([&] { return doc().PathName().toStdString() == level; }, 5000));
    EXPECT_FALSE(Strip().contains(told)) << "told once: " << Strip().toStdString();
    const std::string lines = errors.text();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
}

// コース > コースを開く… plays the chosen folder's course from its first level and remembers it;
// a folder without a level is told in a box and changes nothing.
TEST_F(CustomCourseTest, OpenCourseChoosesAFolder) {
    WriteFolder("levels");
    std::ofstream(LocalPath(Path("levels/course.txt"))) << "a-one\n";
    WriteFolder("mine");
    ASSERT_TRUE(QDir(dir_.path()).mkpath("empty"));
    Start(1, {"--course"});
    EXPECT_TRUE(Strip().startsWith(QStringLiteral("1/1"))) << Strip().toStdString();

    {
        ModalScript script;
        script.Expect<QFileDialog>([this](QFileDialog* dialog) {
            dialog->setDirectory(Path("empty"));
            static_cast<QDialog*>(dialog)->accept();
        });
        script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); });
        app_->OnCommand(ID_COURSE_OPEN);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    }
    Settle();
    EXPECT_TRUE(Strip().startsWith(QStringLiteral("1/1"))) << Strip().toStdString();
    {
        ModalScript script;
        script.Expect<QFileDialog>([this](QFileDialog* dialog) {
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            dialog->setDirectory(Path("mine"));
            static_cast<QDialog*>(dialog)->accept();
        });
        app_->OnCommand(ID_COURSE_OPEN);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    }
    ASSERT_TRUE(
        WaitUntil([&] { return doc().PathName().toStdString() == LevelIn("mine", 0); }, 5000));
    EXPECT_TRUE(Strip().startsWith(QString::fromUtf8("1/3  一 1"))) << Strip().toStdString();
    EXPECT_EQ(LastCourseFolder(Path("zeph.ini")), QFileInfo(Path("mine")).absoluteFilePath());
}

}  // namespace
}  // namespace zeph::test
