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

std::string HistoryText::capitalized(const std::string& text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(
      icu::BreakIterator::createWordInstance(currentLocale(), status));
  if (U_FAILURE(status)) words.reset();
  s.toTitle(words.get(), currentLocale());
  return toUtf8(s);
}
