// The Gregorian calendar in a time zone: splits dates into components and does calendar
// arithmetic (start of day/week/month/year, adding days or months keeping the wall-clock time,
// day counts across daylight-saving changes).
//
// A Calendar is a copyable value. Const members may be called from several threads at once;
// setters must not race with other calls on the same object. `currentCalendar()` takes the
// default zone and current locale when made; `autoupdatingCurrentCalendar()` reads them at every
// call, so it follows later changes.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

class Calendar {
 public:
  Calendar();  // Gregorian, default zone and current locale as of now
  ~Calendar();
  Calendar(const Calendar& other);
  Calendar& operator=(const Calendar& other);
  Calendar(Calendar&&) noexcept;
  Calendar& operator=(Calendar&&) noexcept;

  static Calendar currentCalendar();
  static Calendar autoupdatingCurrentCalendar();

  // An explicitly set zone or locale stops the calendar from following the defaults.
  TimeZone timeZone() const;
  void setTimeZone(const TimeZone& zone);
  Locale locale() const;
  void setLocale(const Locale& locale);
  // 1 Sunday ... 7 Saturday; by default the locale's (Sunday for en_US, Monday for de_DE).
  int firstWeekday() const;
  void setFirstWeekday(int weekday);
  int minimumDaysInFirstWeek() const;
  void setMinimumDaysInFirstWeek(int days);

  // The asked-for components of `date`; the other fields stay absent.
  DateComponents components(CalendarUnits units, Date date) const;
  // The difference from `from` to `to` in the asked-for units (largest unit first).
  DateComponents components(CalendarUnits units, Date from, Date to) const;
  long component(CalendarUnit unit, Date date) const;

  // The first instant matching the set components (absent ones take their smallest value:
  // year 1, month 1, day 1, 00:00:00). Out-of-range values roll over (month 13 is January of
  // the next year). A wall-clock time skipped by a daylight-saving change moves forward.
  Date dateFromComponents(const DateComponents& components) const;
  Date dateWithEra(long era, long year, long month, long day, long hour, long minute,
                   long second) const;
  // Adds each set component, largest unit first. Days, weeks, months and years keep the
  // wall-clock time; months and years clamp the day to the target month's length
  // (31 January + 1 month = 28 or 29 February).
  Date dateByAddingComponents(const DateComponents& components, Date date) const;
  Date dateByAddingUnit(CalendarUnit unit, long value, Date date) const;
  // The same day at the given wall-clock time.
  Date dateBySettingHour(long hour, long minute, long second, Date date) const;

  Date startOfDayForDate(Date date) const;
  // The period of `unit` (Day, WeekOfYear/WeekOfMonth, Month, Year, Hour, ...) containing
  // `date`: its first instant and its length in seconds. Weeks start on firstWeekday().
  bool rangeOfUnit(CalendarUnit unit, Date* startDate, double* interval, Date date) const;
  Date startOfUnit(CalendarUnit unit, Date date) const;
  // The range of `smaller` inside the `larger` containing `date`, e.g. the days of a month:
  // {location 1, length 31}.
  struct Range {
    long location = 0;
    long length = 0;
  };
  Range rangeOfUnit(CalendarUnit smaller, CalendarUnit larger, Date date) const;

  // Calendar days from the start of a's day to the start of b's day (negative when b is
  // earlier); a day of 23 or 25 hours counts as one.
  long daysBetween(Date a, Date b) const;
  bool isDate(Date a, Date inSameDayAsDate) const;
  bool isDateInToday(Date date) const;  // "today" is Clock's now
  bool isDateInYesterday(Date date) const;
  bool isDateInTomorrow(Date date) const;

  // Names in the calendar's locale; index 0 is January / Sunday.
  std::vector<std::string> monthSymbols() const;
  std::vector<std::string> shortMonthSymbols() const;
  std::vector<std::string> standaloneMonthSymbols() const;
  std::vector<std::string> weekdaySymbols() const;
  std::vector<std::string> shortWeekdaySymbols() const;
  std::vector<std::string> veryShortWeekdaySymbols() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
