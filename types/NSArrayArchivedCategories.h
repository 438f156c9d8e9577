// Filtering a list of activity types by a test (typically "archived" or "not archived"). The
// screens that list types for new work drop archived ones with it; the archived list keeps only
// them. No state; any thread.
#pragma once
#include <functional>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "platform/foundation/Ref.h"

// A new list of the items the test accepts, in their order; the input is not changed.
template <class T>
std::vector<Ref<T>> filter(const std::vector<Ref<T>>& items,
                           const std::function<bool(const Ref<T>&)>& accept) {
  std::vector<Ref<T>> out;
  for (const auto& item : items) {
    if (accept(item)) out.push_back(item);
  }
  return out;
}

inline std::vector<Ref<LogCategory>> withoutArchived(const std::vector<Ref<LogCategory>>& items) {
  return filter<LogCategory>(items, [](const Ref<LogCategory>& c) { return c && !c->archived; });
}

inline std::vector<Ref<LogCategory>> onlyArchived(const std::vector<Ref<LogCategory>>& items) {
  return filter<LogCategory>(items, [](const Ref<LogCategory>& c) { return c && c->archived; });
}

// Exactly a group / exactly a plain type (the class, not a flag).
inline bool isGroup(const Ref<LogCategory>& c) {
  return c && c->kind() == ModelKind::CategoryGroup;
}
inline bool isPlainType(const Ref<LogCategory>& c) {
  return c && c->kind() == ModelKind::LogCategory;
}
