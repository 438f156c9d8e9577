// Which interface language the process uses. The application chooses once at start: the stored
// preference (the standard user defaults' "AppleLanguages", written by the language setting) when
// a table serves it, else the system's language; the extensions always follow the system.
#pragma once
#include <string>
#include <string_view>

class LanguageChoice {
 public:
  static constexpr const char* kPreferredLanguagesKey = "AppleLanguages";

  // The table language that serves a requested language ("ru", "ru_RU.UTF-8", "zh-Hans", "zh_TW"):
  // the language itself, the Chinese script its region implies, or "" when no table serves it.
  static std::string supportedLanguage(std::string_view requested);
  // The system's language: ZENTREL_LOCALE, else the first of LC_ALL, LC_MESSAGES and LANG that is
  // set, served by a table; English when none is.
  static std::string systemLanguage();
  // Sets the language of Localization once at start: the stored preference when a table serves it
  // and `honourPreference` (extensions pass false), else the system's. Dates and numbers then
  // follow that language through the current Locale, with the system's region.
  static void applyAtStart(bool honourPreference = true);
  // Whether a language ("ar", "he", "en", "zh-Hant") is written right to left, by its script.
  static bool isRightToLeft(std::string_view language);
};
