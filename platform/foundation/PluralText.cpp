#include "platform/foundation/PluralText.h"

#include "platform/foundation/Localization.h"

namespace {

// The plural category of a whole number in a language; "" for "other".
const char* pluralCategory(const std::string& language, long long count) {
  const long long n = count < 0 ? -count : count;
  const std::string base = language.substr(0, language.find_first_of("-_"));
  if (base == "ja" || base == "zh") return "";
  if (base == "ru") {
    if (n % 10 == 1 && n % 100 != 11) return "one";
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return "few";
    return "many";
  }
  if (base == "ar") {
    if (n == 0) return "zero";
    if (n == 1) return "one";
    if (n == 2) return "two";
    if (n % 100 >= 3 && n % 100 <= 10) return "few";
    if (n % 100 >= 11) return "many";
    return "";
  }
  return n == 1 ? "one" : "";  // English, Spanish, Italian
}

}  // namespace

std::string LCount(std::string_view key, long long count) {
  std::string text;
  if (const std::string category = pluralCategory(Localization::language(), count);
      !category.empty()) {
    const std::string form = std::string(key) + "|" + category;
    text = Localization::localizedString(form);
    if (text == form) text.clear();
  }
  if (text.empty()) text = Localization::localizedString(key);
  for (const char* placeholder : {"%1$d", "%d", "%i"}) {
    if (const size_t at = text.find(placeholder); at != std::string::npos) {
      text.replace(at, std::string_view(placeholder).size(), std::to_string(count));
      break;
    }
  }
  return text;
}
