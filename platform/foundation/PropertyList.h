// Reads and writes property lists (the XML form; binary property lists are read too) as Values.
// Stateless and thread-safe.
//
// What the XML form cannot carry: null (writing a Value with a null anywhere fails), dates finer
// than a whole second (they are written rounded down to the second), and in strings NUL (it ends
// the string) and other control characters than tab, line feed and carriage return (dropped).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class PropertyList {
 public:
  static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
  static constexpr long kReadCorruptError = 3840;
  static constexpr long kWriteInvalidError = 3851;
  // Larger buffers are refused unread (the largest documents we read are legacy backups, capped
  // well below this by their reader).
  static constexpr size_t kMaxInputSize = size_t{512} << 20;

  // The XML text of `value`; "" and *error when the value cannot be written.
  static std::string writeXML(const Value& value, Error* error = nullptr);
  // Parses an XML or binary property list into *out; false and *error (out untouched) on failure.
  // The buffer is checked before the parser sees it: at most kMaxInputSize bytes, nesting no
  // deeper than 512 levels, a bounded number of elements, and no NUL inside a string or key.
  static bool readXML(std::string_view data, Value* out, Error* error = nullptr);

  // "2026-03-02T09:00:00Z" in UTC, with milliseconds (".250") only when the date has a fraction.
  // Any year from -9999 to 9999.
  static std::string iso8601(Date date);
  // Reads the form above (year of 1 to 6 digits, fraction optional, any number of digits; "Z" or
  // "+hh:mm" / "-hh:mm").
  static bool parseISO8601(std::string_view text, Date* out);
};
