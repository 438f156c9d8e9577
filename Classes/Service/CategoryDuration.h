// One node of a statistics tree: the seconds during which exactly the types of `categories` ran
// together, or, for a group node, the sum of its children. Level 0 is the top; a node of level L
// has one parent of level L-1 whose set names the enclosing groups of the node's deepest types.
// Made by StatisticsService; a plain value shared by the lists that show it. One thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Classes/Service/ZNRTree.h"
#include "platform/foundation/Ref.h"

class CategoryDuration {
 public:
  // Equal durations and the same members.
  bool isEqual(const CategoryDuration& other) const;
  // The set's hash plus 7 times the duration.
  std::size_t hash() const;
  // "_categories: {...}, _duration: <seconds>".
  std::string description() const;

  int64_t duration = 0;  // seconds
  int32_t level = -1;
  std::vector<Ref<CategoryDuration>> children;
  bool collapsed = false;
  std::set<std::string> categories;  // activity-type GUIDs
};

static_assert(ZNRTree<CategoryDuration>);
