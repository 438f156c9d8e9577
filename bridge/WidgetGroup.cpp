/*
 * Compares two groups by their children alone, in order; a group whose list is absent differs from
 * one whose list is present but empty.
 */
#include "bridge/WidgetGroup.h"

bool WidgetGroup::isEqual(const WidgetModel& other) const {
  if (this == &other) return true;
  if (other.kind() != Kind::Group) return false;
  const auto& o = static_cast<const WidgetGroup&>(other);
  if (children.has_value() != o.children.has_value()) return false;
  if (!children) return true;
  if (children->size() != o.children->size()) return false;
  for (size_t i = 0; i < children->size(); ++i) {
    const auto& a = (*children)[i];
    const auto& b = (*o.children)[i];
    if (a == b) continue;
    if (!a || !b || !a->isEqual(*b)) return false;
  }
  return true;
}
