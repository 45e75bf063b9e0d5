#pragma once

#include "resources/menu_128.h"

namespace zeph {

// The player's window's course menu, put into the menu bar before 表示(&V).
inline constexpr MenuEntry PLAYER_COURSE_MENU[] = {
    {MenuEntryKind::Popup, "コース(&C)", 0, 0},
    {MenuEntryKind::Command, "レベル一覧(&L)...", ID_COURSE_LIST, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, "次のレベル(&N)", ID_COURSE_NEXT, 0},
    {MenuEntryKind::Command, "前のレベル(&P)", ID_COURSE_PREVIOUS, 0},
    {MenuEntryKind::Separator, "", 0, 0},
    {MenuEntryKind::Command, "パーの走りを見る(&W)", ID_COURSE_WATCH_PAR, 0},
    {MenuEntryKind::Command, "ベストを見る(&B)", ID_COURSE_WATCH_BEST, 0},
    {MenuEntryKind::Command, "ゴーストを表示(&G)", ID_COURSE_GHOSTS, MENU_CHECKED},
    {MenuEntryKind::PopupEnd, "", 0, 0},
};

// Put at the top of ﾍﾙﾌﾟ(&H) in the player's window.
inline constexpr MenuEntry PLAYER_HELP_ITEM = {MenuEntryKind::Command, "遊び方(&P)",
                                               ID_HELP_HOW_TO_PLAY, 0};

}  // namespace zeph
