/*
 * Shows a NotePanel beside a main window and closes it twice: first in the way the case supplies,
 * then from the program after the main window has closed. The panel must hide both times, but its
 * dismissed signal may come from the first closing alone.
 */
#include "app/player/widgets/note_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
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

struct DismissCase {
    const char* name;
    // Called with the panel visible; it must leave it hidden and cause exactly one signal.
    std::function<void(NotePanel*)> dismiss;
};

void PrintTo(const DismissCase& c, std::ostream* os) { *os << c.name; }

const DismissCase DISMISS_CASES[] = {
    {"escape", [](NotePanel* p) { PressKey(p, Qt::Key_Escape); }},
    {"enter", [](NotePanel* p) { PressKey(p, Qt::Key_Return); }},
    {"close_button",
     [](NotePanel* p) {
         QPushButton* button = ButtonNamed(p, QStringLiteral("閉じる"));
         // A fatal failure here returns from this lambda only; the test body goes on, and its
         // checks on the panel then run too.
         ASSERT_NE(button, nullptr);
         QTest::mouseClick(button, Qt::LeftButton);
     }},
};

class NotePanelDismiss : public ::testing::TestWithParam<DismissCase> {};

// A tool window that blocks nothing and shows the title and the note with its line breaks; the
// player's ways of closing it dismiss the note, the main window's end does not.
TEST_P(NotePanelDismiss, IsDismissedByThePlayerOnly) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    // Owned by `main` as its parent, which deletes it when the test ends.
    auto* panel = new NotePanel(&main);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("レベルの説明"));
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    panel->SetNote(QStringLiteral("青は押す"), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(panel->Title(), QStringLiteral("青は押す"));
    EXPECT_EQ(panel->Note(), QStringLiteral("一行目\n二行目"));
    // The spy counts over the whole test and is never cleared, so the second closing must leave
    // the count at 1.
    QSignalSpy dismissed(panel, &NotePanel::dismissed);
    panel->show();
    ASSERT_TRUE(test::WaitUntil([panel] { return panel->isVisible(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    GetParam().dismiss(panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(dismissed.count(), 1);

    // Shown again, since the panel is hidden by now and closing it would prove nothing.
    panel->show();
    ASSERT_TRUE(test::WaitUntil([panel] { return panel->isVisible(); }));
    main.close();
    panel->close();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(dismissed.count(), 1) << "closed by the program, not by the player";
}

INSTANTIATE_TEST_SUITE_P(Ways, NotePanelDismiss, ::testing::ValuesIn(DISMISS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
