/*
 * Compares, copies and builds activity types. merge() adds its own field checks to the base
 * identity rule, while clone() makes a fresh object and leaves the field list to copyInto(). The
 * pseudo types are built field by field from fixed guids and localised names.
 */
#include "Classes/Model/LogCategory.h"

#include "Classes/Model/ModelEquality.h"
#include "Classes/Model/ModelLookup.h"
#include "platform/foundation/Localization.h"

bool LogCategory::merge(const SyncObject& other) const {
  // Both kinds pass because CategoryGroup derives from LogCategory, which makes the cast below
  // valid.
  if (other.kind() != ModelKind::LogCategory && other.kind() != ModelKind::CategoryGroup)
    return false;
  const auto& o = static_cast<const LogCategory&>(other);
  return SyncObject::merge(other) && model::presentAndEqual(name, o.name) && color == o.color &&
         model::equalOrBothAbsent(imageGuid, o.imageGuid);
}

void LogCategory::copyInto(LogCategory& to) const {
  to.guid = guid;
  to.name = name;
  to.color = color;
  to.imageGuid = imageGuid;
  to.order = order;
  to.parentGuid = parentGuid;
  to.archived = archived;
}

Ref<LogCategory> LogCategory::clone() const {
  auto c = std::make_shared<LogCategory>();
  copyInto(*c);
  return c;
}

Ref<LogCategory> LogCategory::unloggedCategory() {
  auto c = std::make_shared<LogCategory>();
  c->guid = kUnloggedGuid;
  c->name = Localization::localizedString("Untracked time");
  // The theme is read once, so an object kept across a theme change holds the old colour.
  c->color = ModelLookup::themeIsBlackNew() ? kUnloggedDarkColor : kUnloggedLightColor;
  return c;
}

Ref<LogCategory> LogCategory::otherCategory() {
  auto c = std::make_shared<LogCategory>();
  c->guid = kOtherGuid;
  c->name = Localization::localizedString("Other");
  c->color = 0;
  return c;
}
