/*
 * Equality, hash and printable form of one statistics node, drawn from its type set and duration
 * alone; level, children and collapsed state play no part.
 */
#include "Classes/Service/CategoryDuration.h"

#include <functional>

bool CategoryDuration::isEqual(const CategoryDuration& other) const {
  return duration == other.duration && categories == other.categories;
}

std::size_t CategoryDuration::hash() const {
  // Order-independent over the members, as a set's hash is.
  std::size_t h = 0;
  for (const auto& guid : categories) h += std::hash<std::string>{}(guid);
  // Unsigned arithmetic, so a large sum wraps instead of overflowing.
  return h + 7 * static_cast<std::size_t>(duration);
}

std::string CategoryDuration::description() const {
  std::string members;
  for (const auto& guid : categories) members += (members.empty() ? "" : ", ") + guid;
  return "_categories: {" + members + "}, _duration: " + std::to_string(duration);
}
