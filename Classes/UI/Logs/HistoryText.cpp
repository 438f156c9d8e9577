#include "Classes/UI/Logs/HistoryText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/foundation/Localization.h"

namespace {

icu::Locale currentLocale() { return icu::Locale(Localization::language().c_str()); }

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

std::string HistoryText::upperCased(const std::string& text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  s.toUpper(currentLocale());
  return toUtf8(s);
}

namespace {

// Building a word iterator loads and compiles its rules; every day header of the History screen
// capitalises, so each thread keeps one per language and reuses it.
icu::BreakIterator* wordIterator(const icu::Locale& locale) {
  thread_local std::string language;
  thread_local std::unique_ptr<icu::BreakIterator> words;
  if (!words || language != locale.getName()) {
    UErrorCode status = U_ZERO_ERROR;
    words.reset(icu::BreakIterator::createWordInstance(locale, status));
    if (U_FAILURE(status)) words.reset();
    language = locale.getName();
  }
  return words.get();
}

}  // namespace

std::string HistoryText::capitalized(const std::string& text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  const icu::Locale locale = currentLocale();
  s.toTitle(wordIterator(locale), locale);
  return toUtf8(s);
}
