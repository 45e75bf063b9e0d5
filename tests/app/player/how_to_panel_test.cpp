#include "app/player/widgets/how_to_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>

#include "tests/app/player/player_test_support.h"
#include "tests/support/wait_until.h"

namespace zeph {
namespace {

using test::ButtonNamed;
using test::PressKey;

struct CloseCase {
    const char* name;
    std::function<void(HowToPanel*)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase CLOSE_CASES[] = {
    {"escape", [](HowToPanel* p) { PressKey(p, Qt::Key_Escape); }},
    {"enter", [](HowToPanel* p) { PressKey(p, Qt::Key_Return); }},
    {"close_button",
     [](HowToPanel* p) {
         QPushButton* button = ButtonNamed(p, QStringLiteral("閉じる"));
         ASSERT_NE(button, nullptr);
         QTest::mouseClick(button, Qt::LeftButton);
     }},
};

class HowToPanelClose : public ::testing::TestWithParam<CloseCase> {};

// Shown beside the main window, the panel blocks nothing: no modal window exists while it is up,
// and it goes away by its own keys and button.
TEST_P(HowToPanelClose, IsAToolWindowThatBlocksNothing) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    auto* panel = new HowToPanel(&main);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("遊び方"));
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    QSignalSpy closed(panel, &HowToPanel::closed);
    panel->show();
    ASSERT_TRUE(test::WaitUntil([panel] { return panel->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(panel->isModal());

    GetParam().close(panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(main.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, HowToPanelClose, ::testing::ValuesIn(CLOSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct PictureCase {
    const char* name;
    QSize picture;
    QSize shown;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

const PictureCase PICTURE_CASES[] = {
    {"field_scaled_down", {1000, 750}, {400, 300}},
    {"small_picture_as_it_is", {200, 150}, {200, 150}},
};

class HowToPanelPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(HowToPanelPicture, KeepsItsAspectAtMostFourHundredWide) {
    HowToPanel panel(nullptr);
    QImage picture(GetParam().picture, QImage::Format_RGB32);
    picture.fill(Qt::white);
    panel.SetPicture(picture);
    const QLabel* shown = nullptr;
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) shown = label;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisibleTo(&panel));
    const QPixmap pixmap = shown->pixmap();
    EXPECT_EQ((pixmap.size() / pixmap.devicePixelRatio()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HowToPanelPicture, ::testing::ValuesIn(PICTURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    QRect window;
    int field_top;
    QSize panel;
    QRect available;
    QPoint place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase PLACE_CASES[] = {
    {"right_of_the_window", {0, 0, 1000, 800}, 25, {430, 600}, {0, 0, 1920, 1080}, {1000, 25}},
    {"just_fits_on_the_right", {0, 0, 1000, 800}, 25, {280, 600}, {0, 0, 1280, 1024}, {1000, 25}},
    {"against_the_right_edge", {0, 0, 1000, 800}, 25, {430, 600}, {0, 0, 1280, 1024}, {850, 25}},
    {"a_moved_window", {100, 50, 1000, 800}, 75, {430, 600}, {0, 0, 1920, 1080}, {1100, 75}},
    {"raised_to_fit_a_low_screen", {0, 0, 906, 720}, 30, {430, 700}, {0, 0, 1280, 720}, {850, 20}},
    {"area_with_a_panel_bar", {0, 30, 1000, 800}, 55, {430, 600}, {0, 30, 1280, 994}, {850, 55}},
    {"larger_than_the_area", {0, 0, 1000, 800}, 25, {1400, 900}, {0, 0, 1280, 720}, {0, 0}},
};

class HowToPanelPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HowToPanelPlace, BesideTheWindowLevelWithTheField) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(HowToPlace(c.window, c.field_top, c.panel, c.available), c.place);
}

INSTANTIATE_TEST_SUITE_P(Screens, HowToPanelPlace, ::testing::ValuesIn(PLACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
