#pragma once

#include <QString>
#include <QTranslator>
#include <optional>
#include <string_view>

namespace zeph {

// The languages of the interface. Japanese is the source texts themselves: it needs no
// translation of ours, only Qt's for its own buttons and dialogs.
enum class Language { Japanese, English };

// "ja" and "en", as `--lang` and the profile write them; nullopt for any other text.
std::optional<Language> LanguageOfCode(std::string_view code);
const char* CodeOf(Language language);

// The user's choice kept in the profile: the key "Language" of the section "Settings". nullopt
// when it is missing or names no language of ours.
std::optional<Language> ProfileLanguage(const QString& profile_path);
bool SaveProfileLanguage(const QString& profile_path, Language language);

// The language a start shows: `--lang` when given, else the profile's, else Japanese.
Language ChosenLanguage(std::optional<Language> option, const QString& profile_path);

// The translators of one language, installed in the application while this object lives:
// Qt's own (qtbase_ja, qtbase_en from Qt's translations folder) and, for English, the program's
// (zeph_en, compiled into the program's resources). Installing them makes Qt send every widget
// a LanguageChange event.
class Translations {
  public:
    Translations() = default;
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Replaces the installed translators by those of `language` and makes its locale the
    // default one.
    void Apply(Language language);
    Language language() const { return language_; }
    // Whether the program's own translation of the current language is installed.
    bool HasProgramTranslation() const { return program_installed_; }

  private:
    void Remove();

    Language language_ = Language::Japanese;
    QTranslator qt_;
    QTranslator program_;
    bool qt_installed_ = false;
    bool program_installed_ = false;
};

}  // namespace zeph
