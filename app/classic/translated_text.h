#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

#include "run/game_run.h"

namespace zeph {

// The texts of the modules without Qt, translated where the window shows them. Each is marked
// with QT_TRANSLATE_NOOP(context, text) where it is defined; without a translation the text
// comes back as it is.

// `text` (UTF-8) looked up as a whole under `context`.
QString TranslatedText(const char* context, std::string_view text);

// `pattern` with each placeholder %N replaced by fillings[N - 1], in one pass (a piece that holds
// "%2" stays as it is); a placeholder without a filling stays.
QString FillPattern(const QString& pattern, const QStringList& fillings);

// The text of a run's end box in the interface's language, built from the end's time: without a
// translation the core's own text (ClearMessageText(end.elapsed), GAME_OVER_TEXT), else the
// translated CLEAR_TEXT_PATTERN filled with the time as FormatNumber writes it.
QString RunEndText(const RunEnd& end);

}  // namespace zeph
