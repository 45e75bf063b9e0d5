#include <QLabel>
#include <QPushButton>

#include "app/classic/about_dlg.h"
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

}  // namespace
}  // namespace zeph::test
