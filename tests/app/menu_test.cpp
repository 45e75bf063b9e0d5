#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "tests/support/case_names.h"

namespace zeph::test {
namespace {

// One line of the menu bar as the user sees it: popups as "[title]", separators as "-", items
// with their command number; "grey" and "check" as set before any rule has run.
struct Line {
    std::string text;
    int command;
    bool enabled;
    bool checked;
};

std::vector<Line> Flatten(QMenuBar* bar) {
    std::vector<Line> lines;
    for (QAction* top : bar->actions()) {
        if (QMenu* menu = top->menu()) {
            lines.push_back({"[" + top->text().toStdString() + "]", 0, top->isEnabled(), false});
            for (QAction* item : menu->actions()) {
                if (item->isSeparator()) {
                    lines.push_back({"-", 0, true, false});
                } else {
                    lines.push_back({item->text().toStdString(), CommandOf(item), item->isEnabled(),
                                     item->isChecked()});
                }
            }
            lines.push_back({"[end]", 0, true, false});
        } else {
            lines.push_back({top->text().toStdString(), CommandOf(top), top->isEnabled(), false});
        }
    }
    return lines;
}

class MenuTest : public AppFixture {};

TEST_F(MenuTest, MenuBarHoldsEveryTextNumberSeparatorMarkAndTheGreyDefaultPopup) {
    Start();
    const std::vector<Line> expected = {
        {"[ﾌｧｲﾙ(&F)]", 0, true, false},
        {"新規作成(&N)\tCtrl+N", 57600, true, false},
        {"開く(&O)...\tCtrl+O", 57601, true, false},
        {"上書き保存(&S)\tCtrl+S", 57603, true, false},
        {"名前を付けて保存(&A)...", 57604, true, false},
        {"-", 0, true, false},
        {"最新のﾌｧｲﾙ", 57616, false, false},
        {"-", 0, true, false},
        {"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", 57665, true, false},
        {"[end]", 0, true, false},
        {"[編集]", 0, true, false},
        {"元に戻す(Ctrl+Z)", 57643, true, false},
        {"-", 0, true, false},
        {"点電荷(Ctrl+E)", 32772, true, true},
        {"磁界領域(Ctrl+M)", 32771, true, true},
        {"スタート地点(Ctrl+S)", 32773, true, true},
        {"ゴール地点(Ctrl+G)", 32774, true, true},
        {"-", 0, true, false},
        {"編集禁止", 32777, true, true},
        {"[end]", 0, true, false},
        {"ゲームの開始(F5)", 32775, true, false},
        {"ゲームの中断(ESC)", 32776, true, false},
        {"[表示(&V)]", 0, true, false},
        {"ｽﾃｰﾀｽ ﾊﾞｰ(&S)", 59393, true, false},
        {"[end]", 0, true, false},
        {"[編集(&E)(default)]", 0, false, false},
        {"元に戻す(&U)\tCtrl+Z", 57643, true, false},
        {"-", 0, true, false},
        {"切り取り(&T)\tCtrl+X", 57635, true, false},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", 57634, true, false},
        {"貼り付け(&P)\tCtrl+V", 57637, true, false},
        {"形式を選択して貼り付け(&S)...", 57639, true, false},
        {"-", 0, true, false},
        {"ｵﾌﾞｼﾞｪｸﾄの作成と貼り付け(&N)...", 57856, true, false},
        {"ﾘﾝｸの設定(&K)...", 57857, true, false},
        {"<<OLE VERBS はここに表示されます>>", 57872, true, false},
        {"[end]", 0, true, false},
        {"[ﾍﾙﾌﾟ(&H)]", 0, true, false},
        {"ﾊﾞｰｼﾞｮﾝ情報(Zeph) (&A)...", 57664, true, false},
        {"[end]", 0, true, false},
    };
    const std::vector<Line> actual = Flatten(frame()->menuBar());
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i) + ": " + expected[i].text);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].command, expected[i].command);
        EXPECT_EQ(actual[i].enabled, expected[i].enabled);
        EXPECT_EQ(actual[i].checked, expected[i].checked);
    }
    // Keys are the accelerator table's alone: no action has a shortcut of its own.
    for (QAction* action : frame()->findChildren<QAction*>()) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
}

// Each popup of the bar is found by the id its menu data gives it, whatever its text says.
TEST_F(MenuTest, EveryPopupIsFoundByItsId) {
    Start();
    std::vector<int> ids;
    for (const MenuEntry& entry : MENU_128) {
        if (entry.kind != MenuEntryKind::Popup) continue;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), entry.command), 0) << entry.text;
        ids.push_back(entry.command);
        QMenu* menu = frame()->Popup(entry.command);
        ASSERT_NE(menu, nullptr) << entry.text;
        EXPECT_EQ(menu->title(), QCoreApplication::translate(MENU_TEXT_CONTEXT, entry.text));
    }
    EXPECT_EQ(ids.size(), frame()->Popups().size());
    EXPECT_EQ(frame()->Popup(POPUP_COURSE), nullptr) << "the player's window's alone";
    EXPECT_EQ(frame()->Popup(0), nullptr);
}

TEST_F(MenuTest, OpeningTheEditMenuAppliesTheStateRules) {
    Start(/*edit_lock=*/1);
    world().edit_mode = MODE_REGION;
    QMenu* edit = frame()->Popups()[1];
    edit->popup(frame()->mapToGlobal(QPoint(40, 40)));
    Settle();
    EXPECT_FALSE(frame()->ActionOf(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(frame()->ActionOf(ID_EDIT_CHARGE)->isEnabled());
    EXPECT_FALSE(frame()->ActionOf(ID_EDIT_CHARGE)->isChecked());
    EXPECT_TRUE(frame()->ActionOf(ID_EDIT_FIELD)->isChecked());
    EXPECT_TRUE(frame()->ActionOf(ID_EDIT_LOCK)->isEnabled());
    EXPECT_TRUE(frame()->ActionOf(ID_EDIT_LOCK)->isChecked());
    edit->hide();
    Settle();

    // Choosing the lock item lifts the lock; the mode items come back.
    frame()->ActionOf(ID_EDIT_LOCK)->trigger();
    Settle();
    EXPECT_EQ(world().edit_lock, 0);
    edit->popup(frame()->mapToGlobal(QPoint(40, 40)));
    Settle();
    EXPECT_TRUE(frame()->ActionOf(ID_EDIT_CHARGE)->isEnabled());
    EXPECT_FALSE(frame()->ActionOf(ID_EDIT_LOCK)->isChecked());
    edit->hide();
}

TEST_F(MenuTest, DisabledItemChosenAnywayDoesNothing) {
    Start(/*edit_lock=*/1);
    frame()->ActionOf(ID_EDIT_START)->trigger();
    Settle();
    EXPECT_EQ(world().edit_mode, MODE_CHARGE);
}

struct PromptCase {
    int popup;
    int command;
    const char* prompt;
};
std::string CommandName(int command) {
    switch (command) {
        case ID_FILE_NEW:
            return "FileNew";
        case ID_FILE_SAVE_AS:
            return "FileSaveAs";
        case ID_APP_EXIT:
            return "AppExit";
        case ID_EDIT_UNDO:
            return "EditUndo";
        case ID_EDIT_CHARGE:
            return "EditCharge";
        case ID_VIEW_STATUS_BAR:
            return "ViewStatusBar";
        case ID_APP_ABOUT:
            return "AppAbout";
    }
    return "Command" + std::to_string(command);
}
void PrintTo(const PromptCase& c, std::ostream* os) {
    *os << CommandName(c.command) << " in popup " << c.popup << " shows " << Quoted(c.prompt);
}

class StatusPromptTest : public AppFixture, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(StatusPromptTest, MessagePaneShowsThePromptWhileTheItemIsHighlighted) {
    Start();
    QLabel* pane = frame()->MessagePane();
    EXPECT_EQ(pane->text().toStdString(), "ﾚﾃﾞｨ");

    QMenu* menu = frame()->Popups()[GetParam().popup];
    menu->popup(frame()->mapToGlobal(QPoint(40, 40)));
    Settle();
    menu->setActiveAction(frame()->ActionOf(GetParam().command));
    Settle();
    EXPECT_EQ(pane->text().toStdString(), GetParam().prompt);

    menu->hide();
    Settle();
    EXPECT_EQ(pane->text().toStdString(), "ﾚﾃﾞｨ");
}

INSTANTIATE_TEST_SUITE_P(
    Items, StatusPromptTest,
    ::testing::Values(PromptCase{0, ID_FILE_NEW, "新規にﾌｧｲﾙを作成"},
                      PromptCase{0, ID_FILE_SAVE_AS, "作業中のﾌｧｲﾙに名前を付けて保存"},
                      PromptCase{0, ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示"},
                      PromptCase{1, ID_EDIT_UNDO, "直前に行った動作を元に戻す"},
                      PromptCase{1, ID_EDIT_CHARGE, ""},  // the program's own: no prompt
                      PromptCase{2, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
                      PromptCase{4, ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示"}),
    [](const auto& info) { return CommandName(info.param.command); });

// The pane follows the highlight as the pointer and the arrow keys move it, onto grey items as
// onto the others, and the highlighted row is drawn so; on a separator or off the menu nothing is
// highlighted and the pane is empty.
struct HighlightStep {
    enum class Move { Pointer, Down, Up, Leave } move;
    int item;  // for Pointer: the index among the menu's actions (separators count)
    const char* prompt;
};
struct HighlightCase {
    const char* name;
    std::int32_t edit_lock;
    int popup;
    std::vector<HighlightStep> steps;
};
void PrintTo(const HighlightCase& c, std::ostream* os) { *os << c.name; }

class HighlightPromptTest : public AppFixture,
                            public ::testing::WithParamInterface<HighlightCase> {};

// Whether the row of `item` is drawn with the highlight bar: most of its pixels in the
// highlight colour.
bool DrawnHighlighted(QMenu* menu, QAction* item) {
    const QImage image = menu->grab().toImage();
    const QRect row = menu->actionGeometry(item);
    const QColor highlight = menu->palette().color(QPalette::Active, QPalette::Highlight);
    int lit = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            if (image.pixelColor(x, y) == highlight) ++lit;
        }
    }
    return lit * 2 > row.width() * row.height();
}

using Move = HighlightStep::Move;

TEST_P(HighlightPromptTest, PaneShowsThePromptOfTheHighlightedItem) {
    Start(GetParam().edit_lock);
    QMenu* menu = frame()->Popups()[GetParam().popup];
    menu->popup(frame()->mapToGlobal(QPoint(40, 40)));
    Settle();
    ASSERT_TRUE(menu->isVisible());
    QLabel* pane = frame()->MessagePane();
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const HighlightStep& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (step.move) {
            case Move::Pointer: {
                QAction* item = menu->actions().at(step.item);
                QTest::mouseMove(menu, menu->actionGeometry(item).center());
                break;
            }
            case Move::Down:
                QTest::keyClick(menu, Qt::Key_Down);
                break;
            case Move::Up:
                QTest::keyClick(menu, Qt::Key_Up);
                break;
            case Move::Leave:
                QTest::mouseMove(menu, QPoint(menu->width() + 40, menu->height() / 2));
                break;
        }
        Settle();
        EXPECT_EQ(pane->text().toStdString(), step.prompt);
        if (step.move == Move::Pointer && !menu->actions().at(step.item)->isSeparator()) {
            EXPECT_EQ(menu->activeAction(), menu->actions().at(step.item));
        }
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            EXPECT_EQ(DrawnHighlighted(menu, item), item == menu->activeAction())
                << item->text().toStdString();
        }
    }
    menu->hide();
    Settle();
    EXPECT_EQ(pane->text().toStdString(), "ﾚﾃﾞｨ");
}

INSTANTIATE_TEST_SUITE_P(
    Menus, HighlightPromptTest,
    ::testing::Values(
        // ﾌｧｲﾙ: 0 新規作成, 1 開く, 2 上書き保存, 3 名前を付けて保存, 4 separator,
        // 5 最新のﾌｧｲﾙ (grey), 6 separator, 7 ｱﾌﾟﾘｹｰｼｮﾝの終了.
        HighlightCase{"FilePointer",
                      0,
                      0,
                      {{Move::Pointer, 0, "新規にﾌｧｲﾙを作成"},
                       {Move::Pointer, 5, "指定のﾌｧｲﾙを開く"},
                       {Move::Pointer, 4, ""},
                       {Move::Pointer, 7, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示"},
                       {Move::Pointer, 6, ""},
                       {Move::Pointer, 5, "指定のﾌｧｲﾙを開く"},
                       {Move::Leave, 0, ""}}},
        HighlightCase{"FileKeys",
                      0,
                      0,
                      {{Move::Pointer, 3, "作業中のﾌｧｲﾙに名前を付けて保存"},
                       {Move::Down, 0, "指定のﾌｧｲﾙを開く"},
                       {Move::Down, 0, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示"},
                       {Move::Up, 0, "指定のﾌｧｲﾙを開く"},
                       {Move::Up, 0, "作業中のﾌｧｲﾙに名前を付けて保存"}}},
        // 編集 while locked: 0 元に戻す (grey), 1 separator, 2 to 5 the modes (grey), 6
        // separator, 7 編集禁止.
        HighlightCase{"EditLocked",
                      1,
                      1,
                      {{Move::Pointer, 0, "直前に行った動作を元に戻す"},
                       {Move::Pointer, 1, ""},
                       {Move::Pointer, 0, "直前に行った動作を元に戻す"},
                       {Move::Pointer, 2, ""},
                       {Move::Pointer, 0, "直前に行った動作を元に戻す"},
                       {Move::Down, 0, ""},
                       {Move::Up, 0, "直前に行った動作を元に戻す"}}}),
    [](const ::testing::TestParamInfo<HighlightCase>& info) { return info.param.name; });

TEST_F(MenuTest, StatusBarItemHidesAndShowsTheStatusBarWithItsMark) {
    Start();
    EXPECT_TRUE(frame()->statusBar()->isVisible());
    EXPECT_EQ(app_->QueryCommand(ID_VIEW_STATUS_BAR)->check, 1);
    app_->OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame()->statusBar()->isVisible());
    EXPECT_EQ(app_->QueryCommand(ID_VIEW_STATUS_BAR)->check, 0);
    app_->OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(frame()->statusBar()->isVisible());
}

TEST_F(MenuTest, WindowIsAtTheOriginWithTheOuterSizeAndTheUntitledCaption) {
    Start();
    EXPECT_EQ(frame()->frameGeometry(), QRect(0, 0, 1000, 750));
    EXPECT_EQ(frame()->windowTitle().toStdString(), "無題 - Zeph");
    EXPECT_EQ(view()->parentWidget(), frame());
}

}  // namespace
}  // namespace zeph::test
