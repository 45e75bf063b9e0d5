#pragma once

#include <cstdint>

#include "model/translatable.h"
#include "resources/command_ids.h"

namespace zeph {

// One line of a menu resource, read top to bottom: a popup opens a nested list that the matching
// PopupEnd closes; Command is an item with a command number (at the top level of the bar it is a
// command of the bar itself).
enum class MenuEntryKind { Popup, PopupEnd, Command, Separator };

// Entry flags.
inline constexpr std::uint32_t MENU_CHECKED = 1u;  // drawn with a check mark until a rule decides
inline constexpr std::uint32_t MENU_GRAYED = 2u;   // disabled; a grayed popup cannot be opened

// The context the menus' texts are translated under.
inline constexpr const char* MENU_TEXT_CONTEXT = "zeph::Menus";

struct MenuEntry {
    MenuEntryKind kind;
    const char* text;  // UTF-8; a key name after a tab is shown right-aligned
    int command;       // a popup's PopupId; 0 for separators and ends
    std::uint32_t flags;
};

// Menu 128, the main window's menu bar.
inline constexpr MenuEntry MENU_128[] = {
    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "ﾌｧｲﾙ(&F)"), POPUP_FILE, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "新規作成(&N)\tCtrl+N"), ID_FILE_NEW,
     0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "開く(&O)...\tCtrl+O"), ID_FILE_OPEN,
     0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "上書き保存(&S)\tCtrl+S"),
     ID_FILE_SAVE, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "名前を付けて保存(&A)..."),
     ID_FILE_SAVE_AS, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "最新のﾌｧｲﾙ"), ID_FILE_MRU_FILE1,
     MENU_GRAYED},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"), ID_APP_EXIT,
     0},
    {MenuEntryKind::PopupEnd, "", 0, 0},

    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "編集"), POPUP_EDIT, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "元に戻す(Ctrl+Z)"), ID_EDIT_UNDO, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "点電荷(Ctrl+E)"), ID_EDIT_CHARGE,
     MENU_CHECKED},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "磁界領域(Ctrl+M)"), ID_EDIT_FIELD,
     MENU_CHECKED},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "スタート地点(Ctrl+S)"),
     ID_EDIT_START, MENU_CHECKED},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ゴール地点(Ctrl+G)"), ID_EDIT_GOAL,
     MENU_CHECKED},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "編集禁止"), ID_EDIT_LOCK,
     MENU_CHECKED},
    {MenuEntryKind::PopupEnd, "", 0, 0},

    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ゲームの開始(F5)"), ID_GAME_START,
     0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ゲームの中断(ESC)"), ID_GAME_STOP,
     0},

    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "表示(&V)"), POPUP_VIEW, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"), ID_VIEW_STATUS_BAR,
     0},
    {MenuEntryKind::PopupEnd, "", 0, 0},

    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "編集(&E)(default)"),
     POPUP_EDIT_DEFAULT, MENU_GRAYED},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "元に戻す(&U)\tCtrl+Z"), ID_EDIT_UNDO,
     0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "切り取り(&T)\tCtrl+X"), ID_EDIT_CUT,
     0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ｺﾋﾟｰ(&C)\tCtrl+C"), ID_EDIT_COPY, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "貼り付け(&P)\tCtrl+V"),
     ID_EDIT_PASTE, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "形式を選択して貼り付け(&S)..."),
     ID_EDIT_PASTE_SPECIAL, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ｵﾌﾞｼﾞｪｸﾄの作成と貼り付け(&N)..."),
     ID_OLE_INSERT_NEW, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ﾘﾝｸの設定(&K)..."),
     ID_OLE_EDIT_LINKS, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "<<OLE VERBS はここに表示されます>>"),
     ID_OLE_VERB_FIRST, 0},
    {MenuEntryKind::PopupEnd, "", 0, 0},

    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "ﾍﾙﾌﾟ(&H)"), POPUP_HELP, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ﾊﾞｰｼﾞｮﾝ情報(Zeph) (&A)..."),
     ID_APP_ABOUT, 0},
    {MenuEntryKind::PopupEnd, "", 0, 0},
};

}  // namespace zeph
