#include "platform/foundation/LanguageChoice.h"

#include <unicode/locid.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"

namespace fs = std::filesystem;

namespace {
// The system's locale as the environment names it ("ru_RU" from "ru_RU.UTF-8"); "" for none or
// the C locale.
std::string systemLocaleIdentifier() {
  for (const char* name : {"ZENTREL_LOCALE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* env = std::getenv(name);
    std::string id = env ? env : "";
    if (auto cut = id.find_first_of(".@"); cut != std::string::npos) id.erase(cut);
    if (id == "C" || id == "POSIX") id.clear();
    if (!id.empty()) return id;
  }
  return "";
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ICU's spelling of a table language: "zh-hans" is "zh_Hans".
std::string icuLanguage(const std::string& language) {
  if (language == "zh-hans") return "zh_Hans";
  if (language == "zh-hant") return "zh_Hant";
  return language;
}
}  // namespace

std::string LanguageChoice::supportedLanguage(std::string_view requested) {
  std::string code = lowered(requested);
  if (auto cut = code.find_first_of(".@"); cut != std::string::npos) code.erase(cut);
  if (code.empty()) return "";
  std::vector<std::string> candidates{code};
  const std::string base = code.substr(0, code.find('-'));
  if (base == "zh") {
    // Without a script, the region tells which characters its readers expect.
    const bool traditional = code.find("hant") != std::string::npos || code == "zh-tw" ||
                             code == "zh-hk" || code == "zh-mo";
    candidates.push_back(traditional ? "zh-hant" : "zh-hans");
  } else {
    candidates.push_back(base);
  }
  const fs::path dir = Localization::resourceDirectory();
  for (const std::string& candidate : candidates) {
    std::error_code ec;
    if (fs::is_directory(dir / (candidate + ".lproj"), ec)) return candidate;
  }
  return "";
}

std::string LanguageChoice::systemLanguage() {
  std::string language = supportedLanguage(systemLocaleIdentifier());
  return language.empty() ? Localization::kBaseLanguage : language;
}

void LanguageChoice::applyAtStart(bool honourPreference) {
  std::string language;
  if (honourPreference) {
    Value stored = UserDefaults::standardUserDefaults().objectForKey(kPreferredLanguagesKey);
    if (stored.isArray()) {
      for (const Value& code : stored.asArray()) {
        if (code.isString()) language = supportedLanguage(code.asString());
        if (!language.empty()) break;
      }
    }
  }
  const bool chosen = !language.empty();
  if (!chosen) language = systemLanguage();
  Localization::setLanguage(language);

  [&] {
    // Dates and numbers read in the interface language, in the system's region. A system whose
    // language has no tables keeps its own conventions under the English texts.
    const Locale current = Locale::currentLocale();
    if (supportedLanguage(current.localeIdentifier()) == language) return;
    if (!chosen && language == Localization::kBaseLanguage) return;
    const std::string system = systemLocaleIdentifier();
    if (!system.empty() && supportedLanguage(system) == language) {
      Locale::setCurrentLocale(Locale(system));
      return;
    }
    const std::string country = current.countryCode();
    Locale::setCurrentLocale(Locale(icuLanguage(language) + (country.empty() ? "" : "_" + country)));
  }();
  // The application writes its timers and counts with Latin digits; the locale's dates and
  // numbers follow them, so that one screen never shows two kinds of digits.
  // The language is read from the identifier's first subtag: asking ICU would load its locale
  // data at every start of every process, for this one comparison.
  const std::string id = Locale::currentLocale().localeIdentifier();
  if (lowered(id.substr(0, id.find_first_of("_-@"))) == "ar" && id.find('@') == std::string::npos)
    Locale::setCurrentLocale(Locale(id + "@numbers=latn"));
}

bool LanguageChoice::isRightToLeft(std::string_view language) {
  std::string id(language);
  std::replace(id.begin(), id.end(), '-', '_');
  return icu::Locale(id.c_str()).isRightToLeft();
}
