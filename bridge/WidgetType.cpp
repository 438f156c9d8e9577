/*
 * Builds type records from result rows and compares them. The is_group column picks the class, and
 * thereby the kind() that must be checked before casting to WidgetGroup.
 */
#include "bridge/WidgetType.h"

#include <mutex>

#include "bridge/WidgetGroup.h"
#include "platform/sqlite/ResultSet.h"

bool WidgetType::isEqual(const WidgetModel& other) const {
  if (this == &other) return true;
  if (other.kind() != Kind::Type) return false;
  const auto& o = static_cast<const WidgetType&>(other);
  // An absent GUID, name or image makes two distinct objects unequal, while an absent parent
  // equals an empty one.
  return equalPresent(guid, o.guid) && equalPresent(name, o.name) &&
         equalPresent(imageGuid, o.imageGuid) && color == o.color && order == o.order &&
         parentGuid.value_or("") == o.parentGuid.value_or("");
}

Ref<WidgetType> WidgetType::typeFromResultSet(const ResultSet& rs) {
  Ref<WidgetType> type =
      rs.boolFor("is_group") ? std::make_shared<WidgetGroup>() : std::make_shared<WidgetType>();
  type->guid = rs.stringFor("guid");
  type->name = rs.stringFor("name");
  type->imageGuid = rs.stringFor("image_guid");
  // Colour and order are stored as 32-bit values.
  type->color = static_cast<uint32_t>(rs.int64For("color"));
  type->order = static_cast<uint32_t>(rs.int64For("order_num"));
  type->parentGuid = rs.stringFor("parent_guid");
  return type;
}

Ref<WidgetType> WidgetType::upType() {
  static std::once_flag once;
  static Ref<WidgetType> up;
  // Concurrent first calls still create one object, and every caller shares it.
  std::call_once(once, [] { up = std::make_shared<WidgetType>(); });
  return up;
}
