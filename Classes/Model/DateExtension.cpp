/*
 * Does the model's day and minute arithmetic by splitting a date into calendar components and
 * rebuilding it from the units that are kept, so that zone rules are applied by the calendar and
 * not by fixed 86400-second days. The helpers share one function-local static calendar. Two
 * results take a shortcut: cutting seconds uses plain arithmetic away from zone changes, and the
 * 24-hour test keeps its answer in an atomic until a reset clears it.
 */
#include "Classes/Model/DateExtension.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "Classes/Model/InputRange.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/SharedInstances.h"

namespace DateExtension {

namespace {
constexpr CalendarUnits kDayUnits = CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay;

// -1 not computed yet, else 0 or 1.
std::atomic<int> g24Hour{-1};
}  // namespace

const Calendar& sharedAutoupdatingCalendar() {
  static const Calendar calendar = Calendar::autoupdatingCurrentCalendar();
  return calendar;
}

Date day(Date date) {
  const Calendar& cal = sharedAutoupdatingCalendar();
  return cal.dateFromComponents(cal.components(kDayUnits, date));
}

Date dayStart(Date date) { return day(date); }

Date earliestEditableDate() { return Date(0); }

Date latestEditableDate() { return Date(double(InputRange::kLatestTime)); }

// Both limits are themselves allowed, since the comparisons are strict; a fraction past the last
// second is already refused.
const char* uneditableDateReason(Date date) {
  if (date < earliestEditableDate()) return "Dates before 1970 cannot be saved";
  if (date > latestEditableDate()) return "Dates after 9999 cannot be saved";
  return nullptr;
}

Date dayFinish(Date date) {
  const Calendar& cal = sharedAutoupdatingCalendar();
  DateComponents c = cal.components(kDayUnits, date);
  // Sets the clock fields and does not add 86399 seconds to midnight, which would miss 23:59:59 on
  // a day of 23 or 25 hours.
  c.hour = 23;
  c.minute = 59;
  c.second = 59;
  return cal.dateFromComponents(c);
}

DateComponents dayComponent(Date date) {
  return sharedAutoupdatingCalendar().components(kDayUnits, date);
}

DateComponents dayTimeComponent(Date date) {
  return sharedAutoupdatingCalendar().components(
      kDayUnits | CalendarUnitHour | CalendarUnitMinute | CalendarUnitSecond, date);
}

DateComponents weekdayTimeComponents(Date date) {
  return sharedAutoupdatingCalendar().components(CalendarUnitWeekday | CalendarUnitHour, date);
}

bool isTheSameDayWithDate(Date date, std::optional<Date> other) {
  if (!other) return false;
  return dayComponent(date) == dayComponent(*other);
}

Date dateByAddingDays(Date date, int64_t days) {
  if (days == 0) return date;
  return sharedAutoupdatingCalendar().dateByAddingUnit(CalendarUnitDay, static_cast<long>(days),
                                                       date);
}

Date dateWithZeroSeconds(Date date) {
  const Calendar& cal = sharedAutoupdatingCalendar();
  // A whole second far from any change of the zone's offset: the wall clock runs in step with
  // GMT there, so cutting its seconds is arithmetic. Near a change (a repeated or skipped
  // minute) and for fractions of a second the calendar decides.
  constexpr double kFarFromChange = 3 * 86400.0;
  // Below this bound a double holds each whole second exactly and the cast to int64_t cannot
  // overflow. Infinity fails this test and NaN the floor comparison, so both go to the calendar.
  constexpr double kWholeSecondsLimit = 1e15;
  const double seconds = date.timeIntervalSince1970();
  if (seconds == std::floor(seconds) && std::fabs(seconds) < kWholeSecondsLimit) {
    const TimeZone zone = cal.timeZone();
    if (!zone.hasTransitionBetween(date.dateByAddingTimeInterval(-kFarFromChange),
                                   date.dateByAddingTimeInterval(kFarFromChange))) {
      const int64_t offset = zone.secondsFromGMTForDate(date);
      const int64_t wall = static_cast<int64_t>(seconds) + offset;
      // In C++ the remainder of a negative number is negative, so 60 is added and the remainder
      // taken again. Wall second -30 gives 30 and is cut back to -60, not forward to 0.
      const int64_t intoMinute = ((wall % 60) + 60) % 60;
      // The offset is taken off again to return to GMT: 125 with offset 3600 is wall 3725, 5
      // seconds into its minute, so the result is 120.
      return Date(static_cast<double>(wall - intoMinute - offset));
    }
  }
  return cal.dateFromComponents(
      cal.components(kDayUnits | CalendarUnitHour | CalendarUnitMinute, date));
}

Date dateFromComponents(const DateComponents& components) {
  return sharedAutoupdatingCalendar().dateFromComponents(components);
}

int64_t daysBetweenDate1(Date a, Date b) { return sharedAutoupdatingCalendar().daysBetween(a, b); }

bool currentLocaleTimeIs24HourFormat() {
  static std::once_flag registered;
  // Registered once, however often the function runs, so that reset callbacks do not pile up.
  std::call_once(registered, [] { SharedInstances::registerReset([] { g24Hour = -1; }); });
  int cached = g24Hour.load();
  if (cached < 0) {
    cached = Locale::currentLocale().timeIs24HourFormat() ? 1 : 0;
    g24Hour = cached;
  }
  return cached == 1;
}

}  // namespace DateExtension
