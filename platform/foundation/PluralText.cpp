/*
 * Turns a key and a number into localised text: the current language picks a plural category, the
 * category picks a table entry, and the number replaces a placeholder in it. LCount asks
 * pluralCategory first, which keeps ICU's rules in a map that its callers share behind a mutex.
 */
#include "platform/foundation/PluralText.h"

#include "platform/foundation/Localization.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The plural category ICU's rules for a language give a whole number; "" for "other". The rules
// are made once per language; `select` is const and safe from any thread.
std::string pluralCategory(const std::string& language, long long count) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<icu::PluralRules>> rulesByLanguage;
  const std::string base = language.substr(0, language.find_first_of("-_"));
  const icu::PluralRules* rules = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<icu::PluralRules>& slot = rulesByLanguage[base];
    // A language whose rules ICU fails to make keeps a null slot, so the next call tries again.
    if (!slot) {
      UErrorCode status = U_ZERO_ERROR;
      slot.reset(icu::PluralRules::forLocale(icu::Locale(base.c_str()), status));
      if (U_FAILURE(status)) slot.reset();
    }
    // Usable after the lock is released: map entries stay put, and rules once made are not
    // replaced.
    rules = slot.get();
  }
  if (!rules) return "";
  const long long n = count < 0 ? -count : count;
  std::string category;
  (n <= INT32_MAX ? rules->select(static_cast<int32_t>(n)) : rules->select(static_cast<double>(n)))
      .toUTF8String(category);
  return category == "other" ? "" : category;
}

}  // namespace

std::string LCount(std::string_view key, long long count) {
  std::string text;
  if (const std::string category = pluralCategory(Localization::language(), count);
      !category.empty()) {
    const std::string form = std::string(key) + "|" + category;
    text = Localization::localizedString(form);
    // Getting the key itself back counts as a missing form.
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
