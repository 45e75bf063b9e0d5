// The designer's window as `zeph --design` opens it: selecting and the properties panel, a value
// typed in as one undo step, test play leaving the level as it was, read-only levels, its own
// keys, the modified mark.
#include "app/designer/designer_window.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QUndoStack>
#include <cstring>

#include "../file_bytes.h"
#include "app/designer/level_access.h"
#include "app/designer/properties_panel.h"
#include "app/designer/test_play.h"
#include "app/player/widgets/clear_dialog.h"
#include "app/shell/extra_options.h"
#include "designer_fixture.h"
#include "edit/design/design_commands.h"

namespace zeph::test {
namespace {

// Drives the designer through clicks on the field, typed panel values and shortcut keys, and
// checks each result in the scene in memory, the undo stack, the widgets and the files on disk.
// Most tests write a level, start the designer on it and click an object, because the panel and
// the arrow keys act on the selection. Modal dialogs are answered by a ModalScript that has to be
// set up before the key that opens them. Two tests need no window: one checks how permission bits
// decide read-only, the other how the command line is taken apart.
TEST_F(DesignerWindowTest, AClickSelectsTheObjectAndThePanelShowsItsX) {
    StartDesigner(WriteLevel("one", 400));
    EXPECT_EQ(world().edit_lock, 0);
    EXPECT_TRUE(PanelField(Property::X)->isHidden());
    ClickField(402, 101);
    ASSERT_EQ(designer()->document().CurrentSelection().size(), 1u);
    EXPECT_EQ(designer()->document().CurrentSelection().Refs().front(),
              (ObjectRef{ObjectKind::Charge, 0}));
    EXPECT_FALSE(PanelField(Property::X)->isHidden());
    EXPECT_EQ(PanelField(Property::X)->text(), QStringLiteral("400"));
    EXPECT_EQ(PanelField(Property::ChargeValue)->text(), QStringLiteral("500"));
    EXPECT_EQ(stack().count(), 0) << "selecting is no undo step";
}

TEST_F(DesignerWindowTest, AnXTypedInAndEnterMovesTheChargeAsOneUndoStep) {
    StartDesigner(WriteLevel("one", 400));
    ClickField(400, 100);
    // The same widget is used before the edit and after the undo, so the last check also needs the
    // panel to refresh its fields in place.
    QLineEdit* x = PanelField(Property::X);
    x->setFocus(Qt::OtherFocusReason);
    // With everything selected, the typed digits replace the old 400 instead of joining it.
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("250"));
    QTest::keyClick(x, Qt::Key_Return);
    Settle();
    EXPECT_EQ(world().scene.charges[0].x, 250);
    EXPECT_EQ(world().scene.charges[0].y, 100);
    // Three digits and Return make a single step: the level changes when the value is committed,
    // not with each key.
    EXPECT_EQ(stack().count(), 1);
    stack().undo();
    Settle();
    EXPECT_EQ(world().scene.charges[0].x, 400);
    EXPECT_EQ(x->text(), QStringLiteral("400"));
}

TEST_F(DesignerWindowTest, AValueOutOfRangeIsRefusedWithTheDialogsMessage) {
    StartDesigner(WriteLevel("one", 400));
    ClickField(400, 100);
    QStringList refused;
    designer()->properties().on_refused = [&refused](const QString& text) { refused << text; };
    QLineEdit* charge = PanelField(Property::ChargeValue);
    charge->setFocus(Qt::OtherFocusReason);
    charge->selectAll();
    QTest::keyClicks(charge, QStringLiteral("200000"));
    QTest::keyClick(charge, Qt::Key_Return);
    Settle();
    // Comparing the whole list holds the wording and also that the refusal was reported exactly
    // once.
    EXPECT_EQ(refused,
              QStringList{QStringLiteral("-100000 から 100000 までの数字を入力してください。")});
    EXPECT_EQ(world().scene.charges[0].charge, 500);
    // The refused 200000 does not stay in the field, which goes back to the charge's real value.
    EXPECT_EQ(charge->text(), QStringLiteral("500"));
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(DesignerWindowTest, TestRunsLeaveTheLevelTheHistoryAndTheRunsStoreAsTheyWere) {
    const QString level = WriteLevel("one", 400);
    const QByteArray bytes = ReadBytes(level);
    StartDesigner(level);
    ClickField(400, 100);
    // This move gives the history one step and leaves the level modified before the first run, so
    // a run that saved, undid or cleared something would show.
    FieldKey(Qt::Key_Right);
    ASSERT_EQ(stack().count(), 1);
    const Scene before = world().scene;
    // The second run starts from what the first put back, so anything left behind by the first
    // would show here.
    for (int run = 0; run < 2; ++run) {
        FieldKey(Qt::Key_F5);
        ASSERT_TRUE(world().run.flags.running);
        ASSERT_TRUE(designer()->test_play().active());
        FieldKey(Qt::Key_Down);                    // thrusts, and moves nothing of the level
        FieldKey(Qt::Key_Z, Qt::ControlModifier);  // undoes nothing during a run
        // Waits until the particle has really moved. Stopping earlier could leave the scene equal
        // to before without anything having been restored.
        ASSERT_TRUE(WaitUntil([&] { return world().scene.particle.x != before.particle.x; }));
        FieldKey(Qt::Key_Escape);
        ASSERT_FALSE(world().run.flags.running);
        EXPECT_FALSE(designer()->test_play().active());
        EXPECT_TRUE(SameScene(world().scene, before)) << "after run " << run;
        EXPECT_EQ(stack().count(), 1);
        // The index is checked besides the count because an undo keeps the step in the stack and
        // only lowers the index, here from 1 to 0.
        EXPECT_EQ(stack().index(), 1);
        EXPECT_TRUE(designer()->IsModified());
    }
    // The file still holds the charge at 400, since neither the move nor the runs saved anything.
    EXPECT_EQ(ReadBytes(level), bytes);
    EXPECT_FALSE(QFileInfo::exists(Path("runs")));
}

TEST_F(DesignerWindowTest, ARunThatClearsShowsTheTestRunsDialogAndPutsTheLevelBack) {
    Scene scene;
    scene.particle.launch.start_x = 500;
    scene.particle.launch.start_y = 300;
    scene.particle.launch.start_vx = 100;
    MoveToStart(scene.particle);
    // The goal's near edge is at 560 - 30 = 530, straight ahead of a particle that starts at 500
    // with a speed of 100 to the right, so the run clears without any thrust.
    scene.goal = GoalZone{560, 300, 0, 30};
    const QString level = WriteScene("near", scene);
    StartDesigner(level);
    const Scene before = world().scene;
    QStringList texts;
    {
        // Set up before F5, because the dialog comes up by itself during the run and has to be
        // answered from inside its own event loop.
        ModalScript script;
        script.Expect<ClearDialog>(
            [&](ClearDialog* dialog) {
                for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                    // The label texts are copied while the dialog is open, as the checks run only
                    // after it has been rejected.
                    texts << label->text();
                }
                dialog->reject();
            },
            "the Clear dialog");
        FieldKey(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 20000));
    }
    Settle();
    EXPECT_TRUE(texts.contains(QStringLiteral("テストプレイです（記録されません）")))
        << texts.join(u'|').toStdString();
    // The label for a first clear must be missing, although no earlier clear of this level exists:
    // a test run does not count as one.
    EXPECT_FALSE(texts.contains(QStringLiteral("初めてのクリア")));
    EXPECT_FALSE(world().run.flags.running);
    EXPECT_FALSE(designer()->test_play().active());
    EXPECT_TRUE(SameScene(world().scene, before));
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(designer()->IsModified());
    EXPECT_FALSE(QFileInfo::exists(Path("runs")));
}

// The permission bits decide, for root too; the folder's as well as the file's.
struct AccessCase {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;
    bool read_only;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class LevelAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(LevelAccess, FollowsThePermissionBits) {
    const AccessCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("course"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString level = folder + QStringLiteral("/level");
    {
        // The file is created while the folder still has its write bits; only then are the modes
        // of the case set.
        QFile file(level);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(level).constData(), c.file_mode), 0);
    // The folder gets 0755 back at the end so that QTemporaryDir can remove what is in it. The
    // checks in between are EXPECTs, which let the test go on to that line after a failure.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder_mode), 0);
    EXPECT_EQ(LevelIsReadOnly(level), c.read_only);
    // For a file that does not exist only the folder can decide. FileWithoutWriteBits therefore
    // expects false here, its folder being 0755, and only the 0555 folder gives true.
    EXPECT_EQ(LevelIsReadOnly(folder + QStringLiteral("/not-there")),
              c.read_only && c.folder_mode == 0555);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelAccess,
                         testing::Values(AccessCase{"Writable", 0755, 0644, false},
                                         AccessCase{"FolderWithoutWriteBits", 0555, 0644, true},
                                         AccessCase{"FileWithoutWriteBits", 0755, 0444, true},
                                         AccessCase{"OwnerMayWriteTheFolder", 0700, 0600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerWindowTest, ALevelInAReadOnlyFolderSaysSoAndSaveOffersSaveAs) {
    const QString folder = Path("installed");
    ASSERT_TRUE(QDir().mkdir(folder));
    auto level_world = MakeWorld();
    level_world->scene.charges[0] = PointCharge{400, 100, 500, 4};
    const QString level = folder + QStringLiteral("/level");
    ASSERT_TRUE(WriteLevelFile(LocalPath(level), level_world->scene, EmbeddedObjects{}).ok);
    const QByteArray bytes = ReadBytes(level);
    // Only the folder loses its write bits, and only after the level is written into it; the
    // file's own mode is left alone.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    StartDesigner(level);
    EXPECT_TRUE(designer()->IsReadOnly());
    auto* note = designer()->findChild<QLabel*>(QStringLiteral("readOnlyNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(designer()->windowTitle().contains(QStringLiteral("読み取り専用")));

    ClickField(400, 100);
    // Moves the charge from 400 to 401, which later tells the saved copy from the original.
    FieldKey(Qt::Key_Right);
    const QString copy = Path("copy");
    {
        // The two dialogs are expected in this order: accepting the read-only box leads on to the
        // file dialog.
        ModalScript script;
        script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); }, "read-only box")
            .Expect<QFileDialog>(
                [copy](QFileDialog* dialog) {
                    // The object name of the name field in Qt's own file dialog; a native dialog
                    // would have no such child.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    name->setText(copy);
                    // QFileDialog declares accept() as protected, so it is called by name through
                    // the meta-object.
                    QMetaObject::invokeMethod(dialog, "accept");
                },
                "save as");
        FieldKey(Qt::Key_S, Qt::ControlModifier);
        // An EXPECT and not an ASSERT, so that the folder's mode is put back below even when a
        // dialog never appeared.
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(ReadBytes(level), bytes);
    const OpenResult saved = ReadLevelFile(LocalPath(copy));
    ASSERT_TRUE(saved.level);
    EXPECT_EQ(saved.level->scene.charges[0].x, 401);
    // After saving under the new name the designer works on the copy, whose folder is writable, so
    // the flag and the note both go.
    EXPECT_FALSE(designer()->IsReadOnly());
    EXPECT_FALSE(note->isVisible());
}

// The designer's keys are its own: Ctrl+S saves (the classic table's start-point mode is not
// consulted) and Space toggles no region mode.
TEST_F(DesignerWindowTest, ItsKeysAreItsOwnAndNotTheClassicTables) {
    const QString level = WriteLevel("one", 400);
    StartDesigner(level);
    // Both modes are remembered and compared later, so the test does not depend on what their
    // starting values are.
    const std::int32_t mode = world().edit_mode;
    const std::int32_t region_mode = world().region_click_mode;
    ClickField(400, 100);
    FieldKey(Qt::Key_Space);
    EXPECT_EQ(world().region_click_mode, region_mode);
    EXPECT_EQ(stack().count(), 0);
    FieldKey(Qt::Key_Left, Qt::ShiftModifier);
    // With Shift an arrow key moves by 10, from 400 to 390; without it the step is 1.
    EXPECT_EQ(world().scene.charges[0].x, 390);
    FieldKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(world().edit_mode, mode);
    const OpenResult saved = ReadLevelFile(LocalPath(level));
    ASSERT_TRUE(saved.level);
    EXPECT_EQ(saved.level->scene.charges[0].x, 390);
    EXPECT_FALSE(designer()->IsModified());
}

TEST_F(DesignerWindowTest, TheModifiedMarkFollowsTheUndoHistory) {
    StartDesigner(WriteLevel("one", 400));
    EXPECT_FALSE(designer()->isWindowModified());
    ClickField(400, 100);
    FieldKey(Qt::Key_Down);
    EXPECT_TRUE(designer()->isWindowModified());
    EXPECT_TRUE(doc().IsModified());
    FieldKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(world().scene.charges[0].y, 100);
    // Undoing back to the state that was opened clears the mark, so it follows the position in the
    // history and not the mere fact that something was edited.
    EXPECT_FALSE(designer()->isWindowModified());
    EXPECT_FALSE(doc().IsModified());
    FieldKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(world().scene.charges[0].y, 101);
    EXPECT_TRUE(designer()->isWindowModified());
    FieldKey(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second key for redo: y goes back to 100 with the undo before it and to 101
    // again here.
    FieldKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(world().scene.charges[0].y, 101);
}

TEST_F(DesignerWindowTest, ANewLevelHasItsStartPointAndGoalWhereAFirstLevelHasThem) {
    // StartDesigner is not used because it passes a level, and this start must have none.
    WriteSettings(1);
    app_ = std::make_unique<CZephApp>(Paths());
    ASSERT_EQ(app_->InitInstance({"--design"}), CZephApp::StartResult::Running);
    EXPECT_EQ(world().scene.particle.launch.start_x, 120);
    EXPECT_EQ(world().scene.particle.launch.start_y, 380);
    EXPECT_EQ(world().scene.goal.x, 820);
    EXPECT_EQ(world().scene.goal.radius, 45);
    EXPECT_FALSE(designer()->IsModified());
    // Unlocked in memory; the settings file, which locks, is neither read nor written.
    EXPECT_EQ(world().edit_lock, 0);
    // The application is destroyed first, so that anything it might write on its way out is
    // already in the file when the bytes are compared.
    app_.reset();
    // The length is given because the text contains zero bytes; without it QByteArray would stop
    // after the first byte.
    EXPECT_EQ(ReadBytes(Path("zenvironment.dat")), QByteArray("\x01\0\0\0", 4));
}

TEST_F(DesignerWindowTest, TheStartPointShowsItsLaunchAndTheThrustReadOnly) {
    Scene scene;
    scene.particle.launch.start_x = 120;
    scene.particle.launch.start_y = 380;
    scene.particle.launch.start_vx = 90;
    // The scene holds the drag as a fraction and the panel shows it in percent: 0.25 appears as
    // 25.
    scene.particle.launch.drag = 0.25;
    MoveToStart(scene.particle);
    StartDesigner(WriteScene("start", scene));
    ClickField(120, 380);
    ASSERT_EQ(designer()->document().CurrentSelection(), Selection({START_REF}));
    EXPECT_EQ(PanelField(Property::X)->text(), QStringLiteral("120"));
    EXPECT_EQ(PanelField(Property::LaunchVx)->text(), QStringLiteral("90"));
    EXPECT_EQ(PanelField(Property::DragPercent)->text(), QStringLiteral("25"));
    EXPECT_EQ(PanelField(Property::Thrust)->text(), QStringLiteral("12"));
    EXPECT_TRUE(PanelField(Property::Thrust)->isReadOnly());
    // Fields that do not apply to the selected object are hidden, and a start point has no charge
    // value.
    EXPECT_TRUE(PanelField(Property::ChargeValue)->isHidden());
}

TEST_F(DesignerWindowTest, AFolderOpensItsFirstLevel) {
    const QString folder = Path("course");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The files are written in the reverse of their name order, b-second with x = 100 and then
    // a-first with x = 200. Finding 200 in the scene shows that the name decides and not the order
    // of writing.
    for (const double x : {100.0, 200.0}) {
        auto level = MakeWorld();
        level->scene.charges[0] = Charge(x, 100, 500);
        const QString name =
            folder + (x == 100 ? QStringLiteral("/b-second") : QStringLiteral("/a-first"));
        ASSERT_TRUE(WriteLevelFile(LocalPath(name), level->scene, EmbeddedObjects{}).ok);
    }
    StartDesigner(folder);
    EXPECT_EQ(world().scene.charges[0].x, 200);
    EXPECT_EQ(QFileInfo(doc().PathName()).fileName(), QStringLiteral("a-first"));
    EXPECT_TRUE(designer()->windowTitle().startsWith(QStringLiteral("a-first")));
}

TEST(DesignOption, IsListedInTheHelpAndTakesNoCourse) {
    EXPECT_NE(HelpText().find("\n  --design [FOLDER|LEVEL] "), std::string::npos) << HelpText();
    std::string error;
    // The two options exclude each other, and the refusal comes back as an empty result.
    EXPECT_FALSE(TakeExtraOptions({"--design", "--course"}, error));
    const auto options = TakeExtraOptions({"--design", "lv"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->design);
    // Only the option itself is taken out; the level stays among the remaining arguments.
    EXPECT_EQ(options->rest, std::vector<std::string>{"lv"});
}

}  // namespace
}  // namespace zeph::test
