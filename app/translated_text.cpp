#include "app/translated_text.h"

#include <QCoreApplication>
#include <string>
#include <vector>

namespace zeph {

namespace {

// A pattern cut at its placeholders: literals[0], numbers[0], literals[1], ... literals[n].
struct PatternPieces {
    QStringList literals;
    std::vector<int> numbers;  // 1 to 9
};

bool IsPlaceholderAt(const QString& pattern, qsizetype i) {
    return pattern[i] == QLatin1Char('%') && i + 1 < pattern.size() &&
           pattern[i + 1] >= QLatin1Char('1') && pattern[i + 1] <= QLatin1Char('9');
}

PatternPieces PiecesOf(const QString& pattern) {
    PatternPieces pieces;
    QString literal;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (IsPlaceholderAt(pattern, i)) {
            pieces.literals << literal;
            literal.clear();
            pieces.numbers.push_back(pattern[i + 1].unicode() - '0');
            ++i;
        } else {
            literal += pattern[i];
        }
    }
    pieces.literals << literal;
    return pieces;
}

}  // namespace

QString TranslatedText(const char* context, std::string_view text) {
    const std::string source(text);
    return QCoreApplication::translate(context, source.c_str());
}

std::optional<QStringList> FillingsOf(const QString& pattern, const QString& text) {
    const PatternPieces pieces = PiecesOf(pattern);
    const QStringList& literals = pieces.literals;
    const qsizetype count = static_cast<qsizetype>(pieces.numbers.size());
    if (count == 0) return std::nullopt;
    const QString& first = literals.first();
    const QString& last = literals.last();
    if (text.size() < first.size() + last.size() || !text.startsWith(first) ||
        !text.endsWith(last)) {
        return std::nullopt;
    }
    const qsizetype end = text.size() - last.size();
    QStringList found;
    qsizetype at = first.size();
    for (qsizetype i = 1; i < count; ++i) {
        // Two placeholders side by side could split their text anywhere.
        if (literals[i].isEmpty()) return std::nullopt;
        const qsizetype next = text.indexOf(literals[i], at);
        if (next < 0 || next + literals[i].size() > end) return std::nullopt;
        found << text.mid(at, next - at);
        at = next + literals[i].size();
    }
    found << text.mid(at, end - at);
    QStringList fillings;
    for (int number = 1; number <= 9; ++number) {
        for (qsizetype i = 0; i < count; ++i) {
            if (pieces.numbers[static_cast<std::size_t>(i)] == number) {
                fillings << found[i];
                break;
            }
        }
        if (fillings.size() < number) break;
    }
    if (fillings.size() != count) return std::nullopt;
    return fillings;
}

QString FillPattern(const QString& pattern, const QStringList& fillings) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (IsPlaceholderAt(pattern, i)) {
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

QString TranslatedFilled(const char* context, const char* pattern, std::string_view text) {
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const std::optional<QStringList> fillings = FillingsOf(QString::fromUtf8(pattern), whole);
    if (!fillings) return TranslatedText(context, text);
    return FillPattern(QCoreApplication::translate(context, pattern), *fillings);
}

}  // namespace zeph
