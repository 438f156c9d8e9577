// The parts of a date in a calendar (year, month, day, ... ), each one absent until set.
// Plain value; ordered and comparable so that a year-month-day set can key a map.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

// Calendar units, combinable with | to ask for several components at once.
enum CalendarUnit : uint32_t {
  CalendarUnitEra = 1u << 1,
  CalendarUnitYear = 1u << 2,
  CalendarUnitMonth = 1u << 3,
  CalendarUnitDay = 1u << 4,
  CalendarUnitHour = 1u << 5,
  CalendarUnitMinute = 1u << 6,
  CalendarUnitSecond = 1u << 7,
  CalendarUnitWeekday = 1u << 9,
  CalendarUnitWeekdayOrdinal = 1u << 10,
  CalendarUnitQuarter = 1u << 11,
  CalendarUnitWeekOfMonth = 1u << 12,
  CalendarUnitWeekOfYear = 1u << 13,
  CalendarUnitYearForWeekOfYear = 1u << 14,
  CalendarUnitNanosecond = 1u << 15,
};
using CalendarUnits = uint32_t;

struct DateComponents {
  std::optional<long> era;
  std::optional<long> year;
  std::optional<long> month;  // 1...12
  std::optional<long> day;    // 1...31
  std::optional<long> hour;
  std::optional<long> minute;
  std::optional<long> second;
  std::optional<long> nanosecond;
  std::optional<long> weekday;  // 1 Sunday ... 7 Saturday
  std::optional<long> weekdayOrdinal;
  std::optional<long> quarter;
  std::optional<long> weekOfMonth;
  std::optional<long> weekOfYear;
  std::optional<long> yearForWeekOfYear;

  static DateComponents ymd(long year, long month, long day) {
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return c;
  }

  // The value of one unit; empty when unset.
  std::optional<long> valueForComponent(CalendarUnit unit) const;
  void setValue(std::optional<long> value, CalendarUnit unit);

  // "year=2026 month=3 day=2" (set fields only), for test failures and logs.
  std::string description() const;

  auto operator<=>(const DateComponents&) const = default;
  bool operator==(const DateComponents&) const = default;
};
