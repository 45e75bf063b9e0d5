#pragma once

#include <QString>

#include "run/game_run.h"

class QWidget;

namespace zeph {

// A modal message box captioned with the application title, with the icon and an OK button.
void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon);

enum class SaveAnswer { Yes, No, Cancel };

// "<title> への変更を保存しますか?" with はい, いいえ and キャンセル and the warning icon.
// Esc and the close box answer キャンセル.
SaveAnswer AskSaveChanges(QWidget* parent, const QString& document_title);

}  // namespace zeph
