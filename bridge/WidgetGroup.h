// A group of activity types; its children are attached by WidgetManager::findAllTypes in the
// order they were loaded. Not thread-safe.
#pragma once
#include <optional>
#include <vector>

#include "bridge/WidgetType.h"

class WidgetGroup : public WidgetType {
 public:
  Kind kind() const override { return Kind::Group; }
  // Exactly a group whose children are pairwise equal; no other field is compared.
  bool isEqual(const WidgetModel& other) const override;

  // Absent for a group without children.
  std::optional<std::vector<Ref<WidgetType>>> children;
};
