/*
 * Reads, writes and prints the optional fields of a date by unit, with no calendar arithmetic or
 * range checks. One switch maps a unit to its field, and both the getter and the setter go through
 * it. The printer walks a fixed table and reads through the getter, so unset fields leave no
 * trace.
 */
#include "platform/foundation/DateComponents.h"

#include <array>
#include <utility>

namespace {
// Being a template, it returns a pointer to const for the getter and a writable one for the
// setter. A value that is not exactly one listed unit, such as year and month combined (4 | 8 =
// 12), gives null.
template <class Components>
auto fieldFor(Components& c, CalendarUnit unit) -> decltype(&c.year) {
  switch (unit) {
    case CalendarUnitEra:
      return &c.era;
    case CalendarUnitYear:
      return &c.year;
    case CalendarUnitMonth:
      return &c.month;
    case CalendarUnitDay:
      return &c.day;
    case CalendarUnitHour:
      return &c.hour;
    case CalendarUnitMinute:
      return &c.minute;
    case CalendarUnitSecond:
      return &c.second;
    case CalendarUnitNanosecond:
      return &c.nanosecond;
    case CalendarUnitWeekday:
      return &c.weekday;
    case CalendarUnitWeekdayOrdinal:
      return &c.weekdayOrdinal;
    case CalendarUnitQuarter:
      return &c.quarter;
    case CalendarUnitWeekOfMonth:
      return &c.weekOfMonth;
    case CalendarUnitWeekOfYear:
      return &c.weekOfYear;
    case CalendarUnitYearForWeekOfYear:
      return &c.yearForWeekOfYear;
  }
  return nullptr;
}
}  // namespace

std::optional<long> DateComponents::valueForComponent(CalendarUnit unit) const {
  auto* field = fieldFor(*this, unit);
  return field ? *field : std::nullopt;
}

// An empty value clears the field; a unit without a field changes nothing.
void DateComponents::setValue(std::optional<long> value, CalendarUnit unit) {
  if (auto* field = fieldFor(*this, unit)) *field = value;
}

std::string DateComponents::description() const {
  // Row order is the order of the text. A new unit needs a row here and a case in fieldFor.
  static constexpr std::array<std::pair<CalendarUnit, const char*>, 14> kNames{{
      {CalendarUnitEra, "era"},
      {CalendarUnitYear, "year"},
      {CalendarUnitMonth, "month"},
      {CalendarUnitDay, "day"},
      {CalendarUnitHour, "hour"},
      {CalendarUnitMinute, "minute"},
      {CalendarUnitSecond, "second"},
      {CalendarUnitNanosecond, "nanosecond"},
      {CalendarUnitWeekday, "weekday"},
      {CalendarUnitWeekdayOrdinal, "weekdayOrdinal"},
      {CalendarUnitQuarter, "quarter"},
      {CalendarUnitWeekOfMonth, "weekOfMonth"},
      {CalendarUnitWeekOfYear, "weekOfYear"},
      {CalendarUnitYearForWeekOfYear, "yearForWeekOfYear"},
  }};
  std::string out;
  for (const auto& [unit, name] : kNames) {
    if (auto v = valueForComponent(unit)) {
      if (!out.empty()) out += ' ';
      out += std::string(name) + "=" + std::to_string(*v);
    }
  }
  return out;
}
