/*
 * Maps the interface's languages to their codes and back, keeps the user's choice in the profile,
 * and exchanges Qt's translators when the language changes. The same codes serve the command line,
 * the profile and the names of the translation files, so changing one affects all three.
 * Translations records which translators it has installed, and Apply takes the old ones out before
 * loading new ones.
 */
#include "app/shell/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "app/classic/ini_profile.h"

namespace zeph {

namespace {

const QString SECTION = QStringLiteral("Settings");
const QString LANGUAGE_KEY = QStringLiteral("Language");

}  // namespace

std::optional<Language> LanguageOfCode(std::string_view code) {
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

const char* CodeOf(Language language) { return language == Language::English ? "en" : "ja"; }

std::optional<Language> ProfileLanguage(const QString& profile_path) {
    const std::optional<QString> value =
        IniProfile::Read(profile_path).Value(SECTION, LANGUAGE_KEY);
    if (!value) return std::nullopt;
    // An unknown code gives nullopt like a missing key, so ChosenLanguage falls back to Japanese
    // for both.
    return LanguageOfCode(value->trimmed().toStdString());
}

bool SaveProfileLanguage(const QString& profile_path, Language language) {
    // Starts from what the file holds, because the recent files and the last course use the same
    // profile.
    IniProfile profile = IniProfile::Read(profile_path);
    profile.SetSection(SECTION, {{LANGUAGE_KEY, QString::fromLatin1(CodeOf(language))}});
    return profile.Write(profile_path);
}

Language ChosenLanguage(std::optional<Language> option, const QString& profile_path) {
    if (option) return *option;
    return ProfileLanguage(profile_path).value_or(Language::Japanese);
}

Translations::~Translations() { Remove(); }

// The flags make a second call harmless: Apply and the destructor both come here.
void Translations::Remove() {
    if (program_installed_) QCoreApplication::removeTranslator(&program_);
    if (qt_installed_) QCoreApplication::removeTranslator(&qt_);
    program_installed_ = false;
    qt_installed_ = false;
}

void Translations::Apply(Language language) {
    // Comes first because load discards a translator's former contents.
    Remove();
    language_ = language;
    const QString code = QString::fromLatin1(CodeOf(language));
    // When Qt's file is not found, the flag stays false and Qt's own texts remain in English.
    if (qt_.load(QStringLiteral("qtbase_") + code,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qt_installed_ = QCoreApplication::installTranslator(&qt_);
    }
    if (language == Language::English &&
        program_.load(QStringLiteral("zeph_") + code, QStringLiteral(":/i18n"))) {
        program_installed_ = QCoreApplication::installTranslator(&program_);
    }
    QLocale::setDefault(language == Language::English
                            ? QLocale(QLocale::English, QLocale::UnitedStates)
                            : QLocale(QLocale::Japanese, QLocale::Japan));
}

}  // namespace zeph
