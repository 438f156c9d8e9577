// Converts Values to and from JSON text. Stateless and thread-safe.
//
// JSON has no date or data: a date is written as an ISO 8601 UTC string
// ("2026-03-02T09:00:00Z", milliseconds only when the date has a fraction), data as a standard
// Base64 string with "=" padding. Reading never makes dates or data; such strings stay strings
// (PropertyList::parseISO8601 turns one back into a date where a caller expects one). Integers
// that fit in 64 bits stay integers, larger ones become reals. A real that is not finite is
// written as null.
#pragma once
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class JSON {
 public:
  static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
  static constexpr long kReadCorruptError = 3840;

  // Compact text, or indented by `indent` spaces per level when indent > 0. Dictionary members
  // come in key order.
  static std::string writeJSON(const Value& value, int indent = 0);
  // Parses JSON text into *out; false and *error (out untouched) on malformed text.
  static bool readJSON(std::string_view text, Value* out, Error* error = nullptr);
};
