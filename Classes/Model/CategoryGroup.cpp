/*
 * Duplicates a group: copyInto fills the inherited part, children is assigned separately.
 */
#include "Classes/Model/CategoryGroup.h"

Ref<LogCategory> CategoryGroup::clone() const {
  auto g = std::make_shared<CategoryGroup>();
  copyInto(*g);
  g->children = children;
  return g;
}
