#pragma once

#include <string_view>

#include "model/translatable.h"
#include "resources/command_ids.h"

namespace zeph {

// The contexts the texts below are translated under: the prompts', and every other one's.
inline constexpr const char* STRING_TEXT_CONTEXT = "zeph::Strings";
inline constexpr const char* PROMPT_TEXT_CONTEXT = "zeph::Prompts";

// Application title (string 57344): the caption of the frame and of every message box.
inline constexpr const char* APPLICATION_TITLE = "Zeph";
// The title of a document that has no file yet.
inline constexpr const char* UNTITLED_TITLE = QT_TRANSLATE_NOOP("zeph::Strings", "無題");

// The open and save dialogs list every file and add no extension to a saved name.
inline constexpr const char* ALL_FILES_FILTER_NAME =
    QT_TRANSLATE_NOOP("zeph::Strings", "すべてのﾌｧｲﾙ (*.*)");

// Status bar panes in order: the message pane, then Kana, Caps, Num and Scroll Lock.
inline constexpr const char* IDLE_MESSAGE = QT_TRANSLATE_NOOP("zeph::Strings", "ﾚﾃﾞｨ");
inline constexpr const char* INDICATOR_KANA = QT_TRANSLATE_NOOP("zeph::Strings", "ｶﾅ");
inline constexpr const char* INDICATOR_CAPS = QT_TRANSLATE_NOOP("zeph::Strings", "CAP");
inline constexpr const char* INDICATOR_NUM = QT_TRANSLATE_NOOP("zeph::Strings", "NUM");
inline constexpr const char* INDICATOR_SCRL = QT_TRANSLATE_NOOP("zeph::Strings", "SCRL");

struct PromptString {
    int command;
    const char* text;  // the status bar prompt, a line break, then a short name
};

// Prompts of the menu items; commands without an entry (the game's own) show an empty pane.
inline constexpr PromptString PROMPT_STRINGS[] = {
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("zeph::Prompts", "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("zeph::Prompts", "既存のﾌｧｲﾙを開く\n開く")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("zeph::Prompts", "作業中のﾌｧｲﾙを保存\n保存")},
    {ID_FILE_SAVE_AS,
     QT_TRANSLATE_NOOP("zeph::Prompts", "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存")},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("zeph::Prompts", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了")},
    {ID_EDIT_UNDO, QT_TRANSLATE_NOOP("zeph::Prompts", "直前に行った動作を元に戻す\n元に戻す")},
    {ID_VIEW_STATUS_BAR,
     QT_TRANSLATE_NOOP("zeph::Prompts", "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示")},
    {ID_APP_ABOUT,
     QT_TRANSLATE_NOOP("zeph::Prompts", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報")},
};
// Every recent-file command (57616 to 57631) shares one prompt.
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr const char* MRU_PROMPT = QT_TRANSLATE_NOOP("zeph::Prompts", "指定のﾌｧｲﾙを開く");

// The whole prompt string of a menu command, or nullptr when it has none.
constexpr const char* PromptStringOf(int command) {
    const char* text = nullptr;
    if (command >= ID_FILE_MRU_FIRST && command <= ID_FILE_MRU_LAST) text = MRU_PROMPT;
    for (const PromptString& p : PROMPT_STRINGS) {
        if (p.command == command) text = p.text;
    }
    return text;
}

// The status bar text of a prompt string: up to its line break.
constexpr std::string_view PromptLine(std::string_view prompt_string) {
    return prompt_string.substr(0, prompt_string.find('\n'));
}

// The status bar text of a highlighted menu command: its prompt up to the line break, or empty.
constexpr std::string_view PromptOf(int command) {
    const char* text = PromptStringOf(command);
    return text == nullptr ? std::string_view() : PromptLine(text);
}

// Messages.
inline constexpr const char* MULTIPLE_FILES_MESSAGE =
    QT_TRANSLATE_NOOP("zeph::Strings", "複数ファイルはサポートしていません");
inline constexpr const char* SAVE_CHANGES_QUESTION =
    QT_TRANSLATE_NOOP("zeph::Strings", "%1 への変更を保存しますか?");

}  // namespace zeph
