#pragma once

#include <string_view>

#include "resources/command_ids.h"

namespace zeph {

// Application title (string 57344): the caption of the frame and of every message box.
inline constexpr const char* APPLICATION_TITLE = "Zeph";
// The title of a document that has no file yet.
inline constexpr const char* UNTITLED_TITLE = "無題";

// The open and save dialogs list every file and add no extension to a saved name.
inline constexpr const char* ALL_FILES_FILTER_NAME = "すべてのﾌｧｲﾙ (*.*)";

// Status bar panes in order: the message pane, then Kana, Caps, Num and Scroll Lock.
inline constexpr const char* IDLE_MESSAGE = "ﾚﾃﾞｨ";
inline constexpr const char* INDICATOR_KANA = "ｶﾅ";
inline constexpr const char* INDICATOR_CAPS = "CAP";
inline constexpr const char* INDICATOR_NUM = "NUM";
inline constexpr const char* INDICATOR_SCRL = "SCRL";

struct PromptString {
    int command;
    const char* text;  // the status bar prompt, a line break, then a short name
};

// Prompts of the menu items; commands without an entry (the game's own) show an empty pane.
inline constexpr PromptString PROMPT_STRINGS[] = {
    {ID_FILE_NEW, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {ID_FILE_OPEN, "既存のﾌｧｲﾙを開く\n開く"},
    {ID_FILE_SAVE, "作業中のﾌｧｲﾙを保存\n保存"},
    {ID_FILE_SAVE_AS, "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存"},
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {ID_EDIT_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
    {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
    {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
};
// Every recent-file command (57616 to 57631) shares one prompt.
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr const char* MRU_PROMPT = "指定のﾌｧｲﾙを開く";

// The status bar text of a highlighted menu command: its prompt up to the line break, or empty.
constexpr std::string_view PromptOf(int command) {
    std::string_view text;
    if (command >= ID_FILE_MRU_FIRST && command <= ID_FILE_MRU_LAST) text = MRU_PROMPT;
    for (const PromptString& p : PROMPT_STRINGS) {
        if (p.command == command) text = p.text;
    }
    return text.substr(0, text.find('\n'));
}

// Messages.
inline constexpr const char* MULTIPLE_FILES_MESSAGE = "複数ファイルはサポートしていません";
inline constexpr const char* SAVE_CHANGES_QUESTION = "%1 への変更を保存しますか?";

}  // namespace zeph
