/*
 * Folds UTF-8 text through ICU's UTF-16 string and back; malformed bytes come out as U+FFFD.
 */
#include "platform/foundation/CaseFolding.h"

#include <unicode/unistr.h>

std::string caseFolded(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.foldCase();
  std::string out;
  u.toUTF8String(out);
  return out;
}
