// One activity type as the extensions see it (a group is a WidgetGroup). Read from the shared
// database by WidgetDAO; the tree fields are set by WidgetManager. Not thread-safe.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/WidgetModel.h"
#include "platform/foundation/Ref.h"

class ResultSet;

class WidgetType : public WidgetModel {
 public:
  Kind kind() const override { return Kind::Type; }
  // Exactly a plain type with equal guid, name, imageGuid, color, order and parent (an absent
  // parent taken as ""); absent guid, name or imageGuid never compare equal.
  bool isEqual(const WidgetModel& other) const override;

  // The row's type or group ("is_group" decides), without children.
  static Ref<WidgetType> typeFromResultSet(const ResultSet& rs);
  // One shared type with no fields set, made on first use and kept for the process: the
  // "go back" tile shown inside a group.
  static Ref<WidgetType> upType();

  std::optional<std::string> name;
  std::optional<std::string> imageGuid;   // resource icon name or custom icon GUID
  std::optional<std::string> parentGuid;  // absent at top level
  int32_t nestingLevel = 0;               // set by WidgetManager::flatten
  uint64_t color = 0;                     // 0xRRGGBB
  uint64_t order = 0;                     // order_num
};
