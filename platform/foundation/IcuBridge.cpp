/*
 * Converts an ICU string by appending its UTF-8 form to an empty string.
 */
#include "platform/foundation/IcuBridge.h"

namespace icubridge {
std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}
}  // namespace icubridge
