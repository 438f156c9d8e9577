// Glue between the foundation's value types and ICU, for the platform's own sources only.
// Widely included headers must not include this (it pulls in ICU).
#pragma once
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

struct TimeZone::Impl {
  std::string name;
  // Const ICU zones are safe to read from several threads; users clone before adopting.
  std::unique_ptr<const icu::TimeZone> zone;
};

namespace icubridge {
std::string toUtf8(const icu::UnicodeString& s);
inline icu::UnicodeString fromUtf8(const std::string& s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}
inline UDate toUDate(Date d) { return d.timeIntervalSince1970() * 1000.0; }
inline Date fromUDate(UDate u) { return Date(u / 1000.0); }
inline icu::Locale toIcu(const Locale& l) { return icu::Locale(l.localeIdentifier().c_str()); }
}  // namespace icubridge
