#include <QLabel>
#include <QPushButton>

#include "app/about_dlg.h"
#include "app/ini_profile.h"
#include "app/recent_file_list.h"
#include "app_fixture.h"
#include "modal_script.h"

namespace zeph::test {
namespace {

class StartTest : public AppFixture, public ::testing::WithParamInterface<const char*> {};

// Nothing to serve, nothing registered, nothing to print.
TEST_P(StartTest, ObjectSystemUnregistrationAndPrintStartsShowNoWindowAndSucceed) {
    WriteSettings(0);
    ModalScript none;
    app_ = std::make_unique<CZephApp>(Paths());
    EXPECT_EQ(app_->InitInstance({GetParam(), LocalPath(Path("never-opened"))}),
              CZephApp::StartResult::ExitSuccess);
    EXPECT_EQ(app_->frame(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Switches, StartTest,
                         ::testing::Values("/Embedding", "-automation", "/Unregister",
                                           "-unregserver", "/p", "-pt"));

class AboutTest : public AppFixture {};

TEST_F(AboutTest, AboutBoxShowsItsTexts) {
    Start();
    CAboutDlg about(frame());
    EXPECT_EQ(about.windowTitle().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報(Zeph)");
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts.push_back(label->text());
        if (label->text().isEmpty()) {
            EXPECT_FALSE(label->pixmap().isNull());
        }
    }
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Zeph\u3000Version 1.60")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Windows95 Application  Free Software")));
    const auto buttons = about.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
    EXPECT_TRUE(buttons[0]->isDefault());
}

TEST(IniProfileTest, ReplacesOneSectionAndKeepsTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nA=1\n\n[recent file list]\nFile1=/old\nFile2=/older\n\n[Z]\nB=2\n");
    }
    IniProfile profile = IniProfile::Read(path);
    EXPECT_EQ(profile.Value("Recent File List", "file1"), QStringLiteral("/old"));
    profile.SetSection("Recent File List", {{"File1", "/new"}});
    ASSERT_TRUE(profile.Write(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "[Settings]\nA=1\n\n[Recent File List]\nFile1=/new\n\n[Z]\nB=2\n");
}

TEST(RecentFileListTest, PathWithALineBreakIsNotKept) {
    QTemporaryDir dir;
    RecentFileList list(dir.filePath("p.ini"));
    list.Add("/tmp/a");
    list.Add("/tmp/evil\nFile2=/etc/passwd");
    list.Save();
    RecentFileList again(dir.filePath("p.ini"));
    again.Load();
    EXPECT_EQ(again.Files(), QStringList{"/tmp/a"});
}

TEST(RecentFileListTest, MenuTextNumbersAndShortens) {
    EXPECT_EQ(AbbreviatePath("/home/user/levels/a", 30), "/home/user/levels/a");
    EXPECT_EQ(AbbreviatePath("/home/someone/very/long/folder/names/level", 30),
              "/home/.../folder/names/level");
    RecentFileList list("/nonexistent/p.ini");
    list.Add("/x/R&D");
    EXPECT_EQ(list.MenuText(0), "&1 /x/R&&D");
}

}  // namespace
}  // namespace zeph::test
