/*
 * Maps weekday numbers to localised names. The value list is built once and shared by reference,
 * and descriptionsForTypes() walks it through descriptionForType(), so numbers and names stay in
 * the same order.
 */
#include "Classes/Model/DayOfWeek.h"

#include "platform/foundation/Localization.h"

const std::vector<int32_t>& DayOfWeek::values() {
  static const std::vector<int32_t> kValues{kSunday,   kMonday, kTuesday, kWednesday,
                                            kThursday, kFriday, kSaturday};
  return kValues;
}

std::string DayOfWeek::descriptionForType(int32_t type) {
  static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
  // Must precede the lookup: type - 1 is the index, so 1 reads entry 0, 7 reads entry 6, and 0 or
  // 8 would fall outside.
  if (type < kSunday || type > kSaturday) return Localization::localizedString("Unknown");
  return Localization::localizedString(kNames[type - 1]);
}

std::vector<std::string> DayOfWeek::descriptionsForTypes() {
  std::vector<std::string> out;
  for (int32_t v : values()) out.push_back(descriptionForType(v));
  return out;
}
