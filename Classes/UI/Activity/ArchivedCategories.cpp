/*
 * Copies lists of activity types through a predicate, sharing the items themselves and leaving the
 * input as it was.
 */
#include "Classes/UI/Activity/ArchivedCategories.h"

std::vector<Ref<LogCategory>> filter(const std::vector<Ref<LogCategory>>& items,
                                     const std::function<bool(const Ref<LogCategory>&)>& accept) {
  std::vector<Ref<LogCategory>> kept;
  for (const auto& item : items)
    if (accept(item)) kept.push_back(item);
  return kept;
}

std::vector<Ref<LogCategory>> withoutArchived(const std::vector<Ref<LogCategory>>& items) {
  // Null entries are dropped too, so callers get no null from here.
  return filter(items, [](const Ref<LogCategory>& item) { return item && !item->archived; });
}
