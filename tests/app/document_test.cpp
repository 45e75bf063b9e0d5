#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/classic/ini_profile.h"
#include "app_fixture.h"
#include "edit/dialogs/object_dialogs.h"
#include "modal_script.h"

namespace zeph::test {
namespace {

class DocumentTest : public AppFixture {
  protected:
    void Drop(const QStringList& files) {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files) urls.push_back(QUrl::fromLocalFile(f));
        mime->setUrls(urls);
        // Qt delivers a drop only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(view(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        delete mime;
    }

    // A confirmed point-charge dialog at (x, y) in charge mode: a scene edit.
    void PlaceCharge(int x, int y) {
        ModalScript script;
        script.Expect<CChargeDlg>([](CChargeDlg* dlg) { dlg->accept(); });
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        EXPECT_TRUE(script.Done());
    }

    static std::function<void(QMessageBox*)> ExpectQuestion(const QString& title,
                                                            QMessageBox::StandardButton answer) {
        return [title, answer](QMessageBox* box) {
            EXPECT_EQ(box->text(), title + QString::fromUtf8(" への変更を保存しますか?"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Zeph"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Qt's own button texts come in Japanese.
            EXPECT_EQ(box->button(QMessageBox::Yes)->text().toStdString(), "はい(&Y)");
            EXPECT_EQ(box->button(QMessageBox::No)->text().toStdString(), "いいえ(&N)");
            EXPECT_EQ(box->button(QMessageBox::Cancel)->text().toStdString(), "キャンセル");
            ClickButton(box, answer);
        };
    }
};

TEST_F(DocumentTest, DropOfThreeFilesWarnsThenOpensTheFirst) {
    Start();
    const QString first = WriteLevel("first", 111);
    const QString second = WriteLevel("second", 222);
    const QString third = WriteLevel("third", 333);
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "複数ファイルはサポートしていません");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Zeph"));
        box->accept();
    });
    Drop({first, second, third});
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    Settle();
    EXPECT_EQ(doc().PathName(), QFileInfo(first).absoluteFilePath());
    EXPECT_EQ(world().scene.charges[0].x, 111.0);
    EXPECT_EQ(frame()->windowTitle().toStdString(), "first - Zeph");
}

TEST_F(DocumentTest, DropOfOneFileOpensItWithoutWarning) {
    Start();
    const QString level = WriteLevel("one", 150);
    ModalScript none;
    Drop({level});
    ASSERT_TRUE(
        WaitUntil([&] { return doc().PathName() == QFileInfo(level).absoluteFilePath(); }, 5000))
        << doc().PathName().toStdString();
    EXPECT_EQ(world().scene.charges[0].x, 150.0);
}

TEST_F(DocumentTest, FailedOpenLeavesLevelTitleAndPathAsTheyWere) {
    Start();
    const QString good = WriteLevel("good", 250);
    ASSERT_EQ(app_->OpenDocumentFile(good), CZephApp::OpenOutcome::Opened);
    world().scene.charges[1] = PointCharge{40, 40, -800, 6};
    const Scene before = world().scene;

    // A plain file counts as a "Contents" stream: this one ends inside the records.
    const QString bad = Path("bad");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, '\x10'));
    }
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "予期しないﾌｧｲﾙ形式です。");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    EXPECT_EQ(app_->OpenDocumentFile(bad), CZephApp::OpenOutcome::Failed);
    EXPECT_EQ(doc().PathName(), QFileInfo(good).absoluteFilePath());
    EXPECT_EQ(frame()->windowTitle().toStdString(), "good - Zeph");
    EXPECT_EQ(world().scene.charges[1].charge, before.charges[1].charge);
    EXPECT_EQ(world().scene.charges[0].x, before.charges[0].x);
}

TEST_F(DocumentTest, OpeningTheOpenFileOnlyRaisesTheWindow) {
    Start();
    const QString level = WriteLevel("level", 250);
    ASSERT_EQ(app_->OpenDocumentFile(level), CZephApp::OpenOutcome::Opened);
    world().scene.charges[0].x = 999;  // an unsaved change stays
    doc().SetModifiedFlag(true);
    ModalScript none;
    EXPECT_EQ(app_->OpenDocumentFile(dir_.path() + QStringLiteral("/./level")),
              CZephApp::OpenOutcome::AlreadyOpen);
    EXPECT_EQ(world().scene.charges[0].x, 999.0);
}

TEST_F(DocumentTest, SaveQuestionAfterAnEditAndNotAfterARunOrAModeChange) {
    Start(/*edit_lock=*/0);
    // A run and a mode change are no edits.
    Key(Qt::Key_F5);
    Key(Qt::Key_Escape);
    Key(Qt::Key_M, Qt::ControlModifier);
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(doc().IsModified());
    {
        ModalScript none;
        app_->OnCommand(ID_FILE_NEW);
    }

    PlaceCharge(300, 300);
    ASSERT_TRUE(doc().IsModified());
    ASSERT_NE(world().scene.charges[0].charge, 0.0);
    {
        // キャンセル: nothing happens.
        ModalScript script;
        script.Expect<QMessageBox>(ExpectQuestion(QString::fromUtf8("無題"), QMessageBox::Cancel));
        app_->OnCommand(ID_FILE_NEW);
        EXPECT_TRUE(script.Done());
        EXPECT_NE(world().scene.charges[0].charge, 0.0);
        EXPECT_TRUE(doc().IsModified());
    }
    {
        // いいえ: the edit is thrown away.
        ModalScript script;
        script.Expect<QMessageBox>(ExpectQuestion(QString::fromUtf8("無題"), QMessageBox::No));
        app_->OnCommand(ID_FILE_NEW);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(world().scene.charges[0].charge, 0.0);
        EXPECT_FALSE(doc().IsModified());
    }
}

TEST_F(DocumentTest, DeletionAndUndoMarkTheDocument) {
    Start(/*edit_lock=*/0);
    PlaceCharge(300, 300);
    doc().SetModifiedFlag(false);
    // The charge of 1000 has a radius of 7: a right click on its centre deletes it.
    QTest::mouseClick(view(), Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(world().scene.charges[0].charge, 0.0);
    EXPECT_TRUE(doc().IsModified());
    doc().SetModifiedFlag(false);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(world().scene.charges[0].charge, 0.0);
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(DocumentTest, YesOnAnUntitledLevelAsksForANameAndCancellingItCancelsTheAction) {
    Start(/*edit_lock=*/0);
    PlaceCharge(300, 300);
    ModalScript script;
    script.Expect<QMessageBox>(ExpectQuestion(QString::fromUtf8("無題"), QMessageBox::Yes))
        .Expect<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    app_->OnCommand(ID_FILE_NEW);
    EXPECT_TRUE(script.Done());
    EXPECT_NE(world().scene.charges[0].charge, 0.0);
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(DocumentTest, YesSavesUnderTheChosenNameThenGoesOn) {
    Start(/*edit_lock=*/0);
    PlaceCharge(300, 300);
    const QString target = Path("saved level");
    ModalScript script;
    script.Expect<QMessageBox>(ExpectQuestion(QString::fromUtf8("無題"), QMessageBox::Yes))
        .Expect<QFileDialog>([target](QFileDialog* dialog) {
            EXPECT_EQ(dialog->nameFilters().size(), 1);
            // Typed into the name input, as a user would.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(target);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    app_->OnCommand(ID_FILE_NEW);
    EXPECT_TRUE(script.Done());
    // Saved without an added extension, then the New went ahead.
    const OpenResult saved = ReadLevelFile(LocalPath(target));
    ASSERT_TRUE(saved.level.has_value()) << saved.error;
    EXPECT_EQ(saved.level->scene.charges[0].x, 300.0);
    EXPECT_EQ(world().scene.charges[0].charge, 0.0);
    EXPECT_TRUE(doc().PathName().isEmpty());
    EXPECT_EQ(app_->recent_files().Files().value(0), QFileInfo(target).absoluteFilePath());
}

TEST_F(DocumentTest, CloseAsksAndCancelKeepsTheWindow) {
    Start(/*edit_lock=*/0);
    PlaceCharge(300, 300);
    ModalScript script;
    script.Expect<QMessageBox>(ExpectQuestion(QString::fromUtf8("無題"), QMessageBox::Cancel));
    app_->OnCommand(ID_APP_EXIT);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(frame()->isVisible());
}

TEST_F(DocumentTest, SaveWritesToTheLoadedPathAndClearsTheMark) {
    Start(/*edit_lock=*/0);
    const QString level = WriteLevel("level", 250);
    ASSERT_EQ(app_->OpenDocumentFile(level), CZephApp::OpenOutcome::Opened);
    PlaceCharge(600, 400);
    ASSERT_TRUE(doc().IsModified());
    {
        ModalScript none;
        app_->OnCommand(ID_FILE_SAVE);
    }
    EXPECT_FALSE(doc().IsModified());
    const OpenResult saved = ReadLevelFile(LocalPath(level));
    ASSERT_TRUE(saved.level.has_value());
    EXPECT_EQ(saved.level->scene.charges[1].x, 600.0);
}

TEST_F(DocumentTest, FailedSaveKeepsPathAndMark) {
    Start(/*edit_lock=*/0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    const QString level = WriteLevel("sub/level", 250);
    ASSERT_EQ(app_->OpenDocumentFile(level), CZephApp::OpenOutcome::Opened);
    PlaceCharge(600, 400);
    ASSERT_TRUE(QDir(Path("sub")).removeRecursively());
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    app_->OnCommand(ID_FILE_SAVE);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(doc().PathName(), QFileInfo(level).absoluteFilePath());
}

TEST_F(DocumentTest, RecentFileThatCannotBeOpenedLeavesTheList) {
    Start();
    const QString kept = WriteLevel("kept", 1);
    const QString gone = WriteLevel("gone", 2);
    app_->OpenDocumentFile(kept);
    app_->OpenDocumentFile(gone);
    app_->OnCommand(ID_FILE_NEW);
    ASSERT_TRUE(QFile::remove(gone));
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); });
    app_->OnCommand(ID_FILE_MRU_FILE1);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(app_->recent_files().Files(), QStringList{QFileInfo(kept).absoluteFilePath()});
}

TEST_F(DocumentTest, RecentFilesAreKeptInTheProfileAndShownInTheFileMenu) {
    Start();
    QStringList levels;
    for (int i = 0; i < 12; ++i) levels.push_back(WriteLevel(QStringLiteral("L%1").arg(i), i));
    for (const QString& level : levels) app_->OpenDocumentFile(level);
    app_->OpenDocumentFile(levels[5]);  // to the top again

    const IniProfile profile = IniProfile::Read(Path("zeph.ini"));
    EXPECT_TRUE(profile.Lines().contains(QStringLiteral("[Recent File List]")));
    EXPECT_EQ(profile.Value(QStringLiteral("Recent File List"), QStringLiteral("File1")),
              QFileInfo(levels[5]).absoluteFilePath());
    EXPECT_EQ(profile.Value(QStringLiteral("Recent File List"), QStringLiteral("File2")),
              QFileInfo(levels[11]).absoluteFilePath());
    EXPECT_EQ(profile.Value(QStringLiteral("Recent File List"), QStringLiteral("File10")),
              QFileInfo(levels[2]).absoluteFilePath());
    EXPECT_FALSE(profile.Value(QStringLiteral("Recent File List"), QStringLiteral("File11")));

    // The placeholder gives way to the entries; the third entry opens its file.
    QAction* third = frame()->ActionOf(ID_FILE_MRU_FILE1 + 2);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->text().startsWith(QStringLiteral("&3 ")));
    third->trigger();
    EXPECT_EQ(doc().PathName(), QFileInfo(levels[10]).absoluteFilePath());

    // A fresh start reads the list back.
    app_.reset();
    Start();
    EXPECT_EQ(app_->recent_files().Files().size(), 10);
    EXPECT_EQ(app_->recent_files().Files().value(0), QFileInfo(levels[10]).absoluteFilePath());
}

TEST_F(DocumentTest, CommandLineFileOpensAndAnUnreadableOneEndsTheStart) {
    const QString level = WriteLevel("named", 321);
    Start(/*edit_lock=*/0, {LocalPath(level)});
    EXPECT_EQ(world().scene.charges[0].x, 321.0);
    EXPECT_EQ(frame()->windowTitle().toStdString(), "named - Zeph");
    app_.reset();

    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。");
        box->accept();
    });
    app_ = std::make_unique<CZephApp>(Paths());
    EXPECT_EQ(app_->InitInstance({LocalPath(Path("missing"))}), CZephApp::StartResult::ExitFailure);
    EXPECT_TRUE(script.Done());
}

TEST_F(DocumentTest, SettingsFileIsReadAtStartAndWrittenWhenTheLockChanged) {
    Start(/*edit_lock=*/0);
    EXPECT_EQ(world().edit_lock, 0);
    app_->OnCommand(ID_EDIT_LOCK);
    EXPECT_EQ(world().edit_lock, 1);
    app_.reset();
    QFile file(Path("zenvironment.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\x01\x00\x00\x00", 4));
}

}  // namespace
}  // namespace zeph::test
