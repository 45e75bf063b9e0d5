#include "app/player/widgets/how_to_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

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
        if (!label->pixmap().isNull() && label->objectName() != "magnets") shown = label;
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
    QRect field;
    QRect goal;
    QSize panel;
    QRect available;
    QPoint place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// A window of 1000 x 800 whose field starts 25 below its top; a goal on the field's left, or its
// right.
constexpr QRect WINDOW(0, 0, 1000, 800);
constexpr QRect FIELD(0, 25, 1000, 750);
constexpr QRect GOAL_LEFT(60, 300, 60, 60);
constexpr QRect GOAL_RIGHT(880, 300, 60, 60);

const PlaceCase PLACE_CASES[] = {
    {"right_of_the_window", WINDOW, FIELD, GOAL_RIGHT, {430, 600}, {0, 0, 1920, 1080}, {1000, 25}},
    {"just_fits_on_the_right",
     WINDOW,
     FIELD,
     GOAL_RIGHT,
     {280, 600},
     {0, 0, 1280, 1024},
     {1000, 25}},
    {"left_of_a_window_on_the_right",
     {600, 0, 1000, 800},
     {600, 25, 1000, 750},
     {1480, 300, 60, 60},
     {430, 600},
     {0, 0, 1680, 1050},
     {170, 25}},
    {"over_the_right_away_from_the_goal",
     WINDOW,
     FIELD,
     GOAL_LEFT,
     {430, 600},
     {0, 0, 1280, 1024},
     {850, 25}},
    {"over_the_left_away_from_the_goal",
     WINDOW,
     FIELD,
     GOAL_RIGHT,
     {430, 600},
     {0, 0, 1280, 1024},
     {0, 25}},
    {"a_moved_window",
     {100, 50, 1000, 800},
     {100, 75, 1000, 750},
     GOAL_RIGHT,
     {430, 600},
     {0, 0, 1920, 1080},
     {1100, 75}},
    {"raised_to_fit_a_low_screen",
     {0, 0, 906, 720},
     {0, 30, 906, 680},
     GOAL_LEFT,
     {430, 700},
     {0, 0, 1280, 720},
     {850, 20}},
    {"area_with_a_panel_bar",
     {0, 30, 1000, 800},
     {0, 55, 1000, 750},
     GOAL_LEFT,
     {430, 600},
     {0, 30, 1280, 994},
     {850, 55}},
    // A goal in the middle: the side that covers less of it.
    {"goal_in_the_middle",
     {0, 0, 1024, 600},
     {0, 25, 700, 525},
     {380, 200, 60, 60},
     {430, 575},
     {0, 0, 1024, 600},
     {594, 25}},
    {"larger_than_the_area", WINDOW, FIELD, GOAL_LEFT, {1400, 900}, {0, 0, 1280, 720}, {0, 0}},
};

class HowToPanelPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HowToPanelPlace, BesideTheWindowElseOffTheGoal) {
    const PlaceCase& c = GetParam();
    const QPoint place = HowToPlace(c.window, c.field, c.goal, c.panel, c.available);
    EXPECT_EQ(place, c.place);
}

INSTANTIATE_TEST_SUITE_P(Screens, HowToPanelPlace, ::testing::ValuesIn(PLACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// On a screen of 1024 x 600 the page with the field's picture scrolls inside the panel and
// 閉じる stays on it; at its own size it needs no scrolling.
TEST(HowToPanel, ALowScreenScrollsThePageAndKeepsTheCloseButton) {
    HowToPanel panel(nullptr);
    QImage picture(1000, 750, QImage::Format_RGB32);
    picture.fill(Qt::white);
    panel.SetPicture(picture);
    const QSize whole = panel.sizeHint();
    ASSERT_GT(whole.height(), 600) << "the page is taller than the screen";
    const auto scroll_range = [&panel] {
        return panel.findChild<QScrollArea*>()->verticalScrollBar()->maximum();
    };
    panel.resize(whole.boundedTo(QSize(1024, 600)));
    panel.show();
    ASSERT_TRUE(test::WaitUntil([&panel] { return panel.isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_LE(panel.height(), 600);
    EXPECT_TRUE(panel.CloseButtonShown());
    EXPECT_GT(scroll_range(), 0);

    panel.resize(whole);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.CloseButtonShown());
    EXPECT_EQ(scroll_range(), 0) << "the whole page fits at its own size";
}

// The magnets' picture: a green region on the left, a blue one on the right, the orange path
// turning down (clockwise) in the green one and up in the blue one.
TEST(HowToPanel, TheMagnetsPictureTurnsThePathByTheRegionsColour) {
    const QImage image = MagnetPicture(1);
    ASSERT_EQ(image.size(), QSize(MAGNET_PICTURE_WIDTH, MAGNET_PICTURE_HEIGHT));
    const auto green = [](QRgb p) { return qGreen(p) > qBlue(p) + 40 && qGreen(p) > qRed(p) + 40; };
    const auto blue = [](QRgb p) { return qBlue(p) > qRed(p) + 40; };
    const auto orange = [](QRgb p) { return qRed(p) > 200 && qBlue(p) < 100 && qGreen(p) < 200; };
    const int middle = MAGNET_PICTURE_HEIGHT / 2;
    const int left = MAGNET_PICTURE_WIDTH / 4;
    const int right = MAGNET_PICTURE_WIDTH * 3 / 4;
    EXPECT_TRUE(green(image.pixel(left - 20, middle - 20)));
    EXPECT_TRUE(blue(image.pixel(right - 20, middle - 20)));
    // Where each path ends: below the middle in the green region, above it in the blue one.
    const auto orange_rows = [&](int x) {
        int below = 0;
        int above = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (!orange(image.pixel(x, y))) continue;
            if (y > middle + 10) ++below;
            if (y < middle - 10) ++above;
        }
        return std::pair(below, above);
    };
    const auto [green_below, green_above] = orange_rows(left + 5);
    EXPECT_GT(green_below, 0);
    EXPECT_EQ(green_above, 0);
    const auto [blue_below, blue_above] = orange_rows(right + 5);
    EXPECT_EQ(blue_below, 0);
    EXPECT_GT(blue_above, 0);
}

}  // namespace
}  // namespace zeph
