// A group of activity types (a "categories" row with is_group 1). `children` is filled by the
// activity-type service when it builds the tree; the database stores only each child's
// parentGuid.
#pragma once
#include <vector>

#include "Classes/Model/LogCategory.h"

class CategoryGroup : public LogCategory {
 public:
  ModelKind kind() const override { return ModelKind::CategoryGroup; }

  // The LogCategory copy plus a new children list holding the same child objects.
  Ref<LogCategory> clone() const override;

  std::vector<Ref<LogCategory>> children;
};
