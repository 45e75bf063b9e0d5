#pragma once

#include "resources/accelerators_128.h"
#include "resources/menu_128.h"

namespace zeph {

// The player's window's course menu, put into the menu bar before 表示(&V).
inline constexpr MenuEntry PLAYER_COURSE_MENU[] = {
    {MenuEntryKind::Popup, QT_TRANSLATE_NOOP("zeph::Menus", "コース(&C)"), POPUP_COURSE, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "レベル一覧(&L)..."), ID_COURSE_LIST,
     0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "コースを開く(&O)..."),
     ID_COURSE_OPEN, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "次のレベル(&N)"), ID_COURSE_NEXT, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "前のレベル(&P)"), ID_COURSE_PREVIOUS,
     0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "パーの走りを見る(&W)"),
     ID_COURSE_WATCH_PAR, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ベストを見る(&B)"),
     ID_COURSE_WATCH_BEST, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ヒント(&H)"), ID_COURSE_HINT, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "レベルの説明(&A)"), ID_COURSE_NOTE,
     0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ゴーストを表示(&G)"),
     ID_COURSE_GHOSTS, MENU_CHECKED},
    {MenuEntryKind::PopupEnd, "", 0, 0},
};

// Put in 表示(&V) below the status bar's item, in the player's window.
inline constexpr MenuEntry PLAYER_VIEW_ITEMS[] = {
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "電界の矢印(&A)\tF2"),
     ID_VIEW_FIELD_ARROWS, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "電位マップ(&P)\tF3"),
     ID_VIEW_POTENTIAL_MAP, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "磁界の向き(&M)\tF4"),
     ID_VIEW_REGION_TURNS, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "粒子にかかる力(&F)\tF6"),
     ID_VIEW_PARTICLE_FORCE, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, QT_TRANSLATE_NOOP("zeph::Menus", "ゆくえを表示(&C)\tF7"),
     ID_VIEW_COAST, 0},
};

// The player's window's keys, looked up after the classic table (which holds none of them).
inline constexpr Accelerator PLAYER_ACCELERATORS[] = {
    {VK_F1 + 1, 0, ID_VIEW_FIELD_ARROWS},
    {VK_F1 + 2, 0, ID_VIEW_POTENTIAL_MAP},
    {VK_F1 + 3, 0, ID_VIEW_REGION_TURNS},
    {VK_F1 + 5, 0, ID_VIEW_PARTICLE_FORCE},
    {VK_F1 + 6, 0, ID_VIEW_COAST},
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
