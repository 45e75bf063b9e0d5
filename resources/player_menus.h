#pragma once

#include "resources/menu_128.h"

namespace zeph {

// The player's window's course menu, put into the menu bar before 表示(&V).
inline constexpr MenuEntry PLAYER_COURSE_MENU[] = {
    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "コース(&C)"), 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "レベル一覧(&L)..."), ID_COURSE_LIST,
     0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "次のレベル(&N)"), ID_COURSE_NEXT, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "前のレベル(&P)"), ID_COURSE_PREVIOUS,
     0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "パーの走りを見る(&W)"),
     ID_COURSE_WATCH_PAR, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ベストを見る(&B)"),
     ID_COURSE_WATCH_BEST, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ゴーストを表示(&G)"),
     ID_COURSE_GHOSTS, MENU_CHECKED},
    {MenuEntryKind::PopupEnd, "", 0, 0},
};

// Put at the top of ﾍﾙﾌﾟ(&H) in the player's window.
inline constexpr MenuEntry PLAYER_HELP_ITEM = {
    MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "遊び方(&P)"), ID_HELP_HOW_TO_PLAY, 0};

// After 遊び方 in the player's window: switches between English and Japanese at once. The same
// text in both, so that it is found whichever is shown.
inline constexpr MenuEntry PLAYER_LANGUAGE_ITEM = {
    MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "English / 日本語"), ID_HELP_LANGUAGE,
    0};

}  // namespace zeph
