#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace zeph {

// The texts of the modules without Qt, translated where the window shows them. Each is marked
// with QT_TRANSLATE_NOOP(context, text) where it is defined; without a translation the text
// comes back as it is.

// `text` (UTF-8) looked up as a whole under `context`.
QString TranslatedText(const char* context, std::string_view text);

// A text built from `pattern` by putting pieces in place of its placeholders %1 to %9: the
// translation of the pattern with the same pieces. A text that `pattern` does not give is looked
// up as a whole (TranslatedText).
QString TranslatedFilled(const char* context, const char* pattern, std::string_view text);

// The pieces that `pattern` needs to give `text`, by placeholder number (%1 first), or nullopt
// when it cannot give it. A placeholder that follows another with no text between is refused.
std::optional<QStringList> FillingsOf(const QString& pattern, const QString& text);

// `pattern` with each placeholder %N replaced by fillings[N - 1], in one pass (a piece that holds
// "%2" stays as it is); a placeholder without a filling stays.
QString FillPattern(const QString& pattern, const QStringList& fillings);

}  // namespace zeph
