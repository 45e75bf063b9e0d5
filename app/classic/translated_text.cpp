/*
 * Looks up interface texts through Qt's translator and fills their numbered placeholders, falling
 * back to the core's own wording for a run's end.
 */
#include "app/classic/translated_text.h"

#include <QCoreApplication>
#include <string>

#include "render/hud.h"

namespace zeph {

namespace {

bool IsPlaceholderAt(const QString& pattern, qsizetype i) {
    return pattern[i] == QLatin1Char('%') && i + 1 < pattern.size() &&
           pattern[i + 1] >= QLatin1Char('1') && pattern[i + 1] <= QLatin1Char('9');
}

}  // namespace

QString TranslatedText(const char* context, std::string_view text) {
    // translate() needs a null-terminated string, which a string_view need not be, hence the copy.
    const std::string source(text);
    return QCoreApplication::translate(context, source.c_str());
}

QString FillPattern(const QString& pattern, const QStringList& fillings) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (IsPlaceholderAt(pattern, i)) {
            // "%1" gives index 0. With a single filling, "%2" gives index 1, which is out of
            // range, so its two characters are copied unchanged.
            const qsizetype index = pattern[i + 1].unicode() - '1';
            if (index < fillings.size()) {
                out += fillings[index];
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

QString RunEndText(const RunEnd& end) {
    if (end.kind != RunEnd::Clear) return TranslatedText(RUN_END_TEXT_CONTEXT, end.text);
    const QString pattern = QCoreApplication::translate(RUN_END_TEXT_CONTEXT, CLEAR_TEXT_PATTERN);
    // A result equal to the source pattern is taken to mean that no translation exists.
    if (pattern == QString::fromUtf8(CLEAR_TEXT_PATTERN)) {
        return QString::fromStdString(ClearMessageText(end.elapsed));
    }
    return FillPattern(pattern, {QString::fromStdString(FormatNumber(end.elapsed))});
}

}  // namespace zeph
