// Equality of optional values with the record rule that an absent value equals nothing, not even
// another absent value. Used by merge and equality of the records.
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

namespace model {

// Both present and equal.
template <class T>
bool presentAndEqual(const std::optional<T>& a, const std::optional<T>& b) {
  return a.has_value() && b.has_value() && *a == *b;
}

// Equal, or both absent.
template <class T>
bool equalOrBothAbsent(const std::optional<T>& a, const std::optional<T>& b) {
  if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
  return *a == *b;
}

// Present and not empty.
inline bool nonEmpty(const std::optional<std::string>& s) { return s.has_value() && !s->empty(); }

}  // namespace model
