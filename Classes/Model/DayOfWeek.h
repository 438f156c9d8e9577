// Weekday values of the first-day-of-week setting: the calendar's numbers 1 Sunday, 2 Monday,
// ... 7 Saturday, with their localised names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class DayOfWeek {
 public:
  static constexpr int32_t kSunday = 1;
  static constexpr int32_t kMonday = 2;
  static constexpr int32_t kTuesday = 3;
  static constexpr int32_t kWednesday = 4;
  static constexpr int32_t kThursday = 5;
  static constexpr int32_t kFriday = 6;
  static constexpr int32_t kSaturday = 7;

  // 1 ... 7 in that order.
  static const std::vector<int32_t>& values();
  // The localised weekday name ("Sunday" ... "Saturday"), or "Unknown" outside 1 ... 7.
  static std::string descriptionForType(int32_t type);
  // The seven names of values(), in order.
  static std::vector<std::string> descriptionsForTypes();
};
